// SPDX-License-Identifier: Apache-2.0
// QR Code: the standard's worked example, the segments chosen per mode, the
// masks against a penalty recomputed here, the capacities, the refusals,
// and zint (an independent encoder) module for module and bit for bit.
#include "kavrel/qrcode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "qrcode/qr_reader.hpp"
#include "qrcode/zint_matrix.hpp"

namespace kavrel {
namespace {

using testing::ReadQr;

// ------------------------------------------------------------------ zint

using testing::ZintOptions;

// zint's QR symbol of the text as a Matrix, or an empty one.
Matrix ZintQr(const std::string& text, const ZintOptions& o) { return testing::ZintMatrix(BARCODE_QRCODE, text, o); }

// ------------------------------------------------------ penalty, recomputed

// The four rules of ISO/IEC 18004 7.8.3, module by module, the quiet zone light.
unsigned ReferencePenalty(const Matrix& m) {
  // Only the width is read, so the matrix has to be square, and it must not be empty because n * n
  // is a divisor in the last rule.
  const int n = static_cast<int>(m.width());
  // A coordinate outside the symbol reads as light, which is how the quiet zone enters the finder
  // rule below. The bounds are tested before the casts, so a negative coordinate never becomes a
  // huge index.
  const auto at = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < n && y < n && m.dark(static_cast<std::size_t>(x), static_cast<std::size_t>(y));
  };
  unsigned score = 0;
  // Rules 1 and 3 apply to rows and columns alike: pass 0 walks the rows and pass 1 the columns,
  // with only get swapping the coordinates.
  for (int pass = 0; pass < 2; ++pass) {
    const auto get = [&](int line, int k) { return pass == 0 ? at(k, line) : at(line, k); };
    for (int line = 0; line < n; ++line) {
      int run = 1;
      // k runs one step past the last module so that a run touching the far edge is also closed
      // and scored. At k == n the first half of the test fails, so the quiet zone never lengthens
      // a run.
      for (int k = 1; k <= n; ++k) {
        if (k < n && get(line, k) == get(line, k - 1)) {
          ++run;
          continue;
        }
        // Five modules of one colour cost 3 and each further one costs 1 more, so a run of 7
        // scores 3 + 2 = 5.
        if (run >= 5) score += 3 + (run - 5);
        run = 1;
      }
      // The dark and light sequence 1:1:3:1:1 through the middle of a finder.
      static constexpr bool kFinder[7] = {true, false, true, true, true, false, true};
      // The pattern begins and ends dark, so a position that reaches over an edge cannot match.
      // Only the light modules beside the pattern may lie in the quiet zone.
      for (int k = -4; k < n + 4; ++k) {
        bool core = true;
        for (int i = 0; i < 7; ++i) core = core && get(line, k + i) == kFinder[i];
        if (!core) continue;
        bool before = true, after = true;
        // The pattern covers k to k + 6, so the four modules before it are k - 4 to k - 1 and the
        // four after it k + 7 to k + 10.
        for (int i = 1; i <= 4; ++i) before = before && !get(line, k - i), after = after && !get(line, k + 6 + i);
        // Each light side counts by itself, so a pattern with four light modules on both sides
        // scores 80 and one without either scores nothing.
        score += 40 * (before + after);
      }
    }
  }
  int dark = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      dark += at(x, y);
      // Blocks of 2x2 may overlap, and each is counted at its top left module: a 3x3 area of one
      // colour holds four of them and scores 12. The bounds keep the quiet zone from forming
      // blocks.
      if (x + 1 < n && y + 1 < n && at(x, y) == at(x + 1, y) && at(x, y) == at(x, y + 1) &&
          at(x, y) == at(x + 1, y + 1))
        score += 3;
    }
  // The share of dark modules costs 10 for each full 5 percent away from one half. With n = 21 and
  // 250 dark modules this is |5000 - 4410| / 441 = 1, so 10; with 200 it is 410 / 441 = 0. The
  // absolute value comes before the division, so both directions round alike.
  score += 10 * static_cast<unsigned>(std::abs(dark * 20 - n * n * 10) / (n * n));
  return score;
}

// ---------------------------------------------------------------- the tests

TEST(QrCode, WorkedExampleCodewordForCodeword) {
  // ISO/IEC 18004 Annex I: "01234567" at 1-M.
  const QrSymbol s = EncodeQr("01234567", {.level = QrLevel::kM});
  ASSERT_TRUE(s.ok()) << s.reason;
  EXPECT_EQ(s.version, 1);
  // The count is 4 bits of mode, 10 of character count and 10 + 10 + 7 for the digits 012, 345 and
  // 67. The terminator is not included.
  EXPECT_EQ(s.data_bits, 41u);
  // The 41 bits, the 4 zero bits of the terminator and 3 more zeros fill six codewords; 0xEC and
  // 0x11 then alternate up to the 16 data codewords of 1-M.
  const std::vector<std::uint8_t> data{0x10, 0x20, 0x0C, 0x56, 0x61, 0x80, 0xEC, 0x11,
                                       0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11};
  const std::vector<std::uint8_t> ecc{0xA5, 0x24, 0xD4, 0xC1, 0xED, 0x36, 0xC7, 0x87, 0x2C, 0x55};
  EXPECT_EQ(s.data, data);
  std::vector<std::uint8_t> all = data;
  all.insert(all.end(), ecc.begin(), ecc.end());
  // Version 1-M has a single block, so no interleaving happens and the symbol's codewords are the
  // data followed by the error correction.
  EXPECT_EQ(s.codewords, all);
}

TEST(QrCode, ModuleForModuleWithZintUnderEveryMask) {
  // The same version, level and mask make the same symbol, whoever draws it.
  const std::vector<std::pair<std::string, int>> texts{{"01234567", 1},
                                                       {"HELLO WORLD", 2},
                                                       {"https://example.com/a?b=1", 4},
                                                       {std::string(300, 'x'), 20},
                                                       {std::string(150, '7') + "abc", 9}};
  // Each text has to fit its version even at level H, since the version is fixed while the level
  // goes through all four.
  for (const auto& [text, version] : texts)
    for (int level = 0; level < 4; ++level)
      for (int mask = 0; mask < 8; ++mask) {
        const QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level), .version = version, .mask = mask});
        ASSERT_TRUE(s.ok()) << s.reason;
        // ZintOptions numbers the levels from 1 (L) to 4 (H), one above QrLevel; the version and
        // the mask are passed as they are.
        const Matrix z = ZintQr(text, {.level = level + 1, .version = version, .mask = mask});
        ASSERT_FALSE(z.empty());
        EXPECT_TRUE(s.matrix == z) << text.substr(0, 20) << " " << version << "-"
                                   << "LMQH"[level] << " mask " << mask;
      }
}

// One text with the segmentation expected of it. The bits leave out the terminator and are checked
// against both the encoder's count and the reader's.
struct ModeCase {
  std::string text;
  bool gs1;
  std::string modes;  // as the reader names them
  std::size_t bits;
};

TEST(QrCode, SegmentsForTheFewestBits) {
  // The sums are header plus data for each segment. In versions 1 to 9 a header takes 14 bits for
  // numeric, 13 for alphanumeric and 12 for byte or Kanji. For "a1234567890" a split costs 20 + 48
  // = 68 against 100 in bytes alone; for "a123b" it would cost 20 + 24 + 20 = 64 against 52. In
  // the first GS1 case the digits of (01), its value and the 10 of the next key form one run of 18
  // digits, 14 + 60 = 74 bits.
  const std::vector<ModeCase> cases{
      {"01234567", false, "N", 41},
      {"AC-42", false, "A", 41},
      {"hello", false, "B", 52},
      {"a1234567890", false, "BN", 20 + 48},              // a digit run pays its own header
      {"a123b", false, "B", 12 + 40},                     // a short one does not
      {"HTTPS://EXAMPLE.COM/123", false, "A", 13 + 127},  // digits inside alphanumerics stay there
      {"ABCDEF1234567890123", false, "AN", 13 + 33 + 14 + 44},
      {"caf\xC3\xA9", false, "B", 12 + 32},               // Latin-1, no ECI
      {"\xE2\x82\xACuro", false, "EB", 12 + 12 + 48},     // UTF-8 under ECI 26
      {"\xE7\x82\xB9\xE8\x8C\x97", false, "K", 12 + 26},  // Kanji
      {"\xE7\x82\xB9"
       "123456",
       false, "KN", 12 + 13 + 14 + 20},
      {"(01)09501101530003(10)ABC123", true, "FNA", 4 + 74 + 46},
      {"(10)AB%1(21)X", true, "FA", 4 + 13 + 61},  // "%" doubled, FNC1 as "%"
  };
  for (const ModeCase& c : cases) {
    const QrSymbol s = EncodeQr(c.text, {.level = QrLevel::kL, .gs1 = c.gs1});
    ASSERT_TRUE(s.ok()) << c.text << ": " << s.reason;
    EXPECT_EQ(s.data_bits, c.bits) << c.text;
    // The reader counts the bits from the modules alone, so an encoder that reported one length
    // and drew another would fail here.
    const auto r = ReadQr(s.matrix);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->modes, c.modes) << c.text;
    EXPECT_EQ(r->data_bits, s.data_bits) << c.text;
  }
}

TEST(QrCode, ReadsBackTheBytesOfEveryCharacterSet) {
  // The bytes are what the reader returns, thus after any conversion of the character set, and eci
  // is 0 when the symbol has no ECI header.
  struct Case {
    std::string text;
    QrOptions options;
    std::string bytes;
    int eci;
  };
  // The first Kanji shows the conversion: its 13 bits hold 3487, which is 18 * 192 + 31, so
  // 0x121F, and adding 0x8140 gives 0x935F. In the GS1 case the value of (10) has no fixed length
  // and needs the 0x1D before (17), while (01) has a fixed length and needs none.
  const std::vector<Case> cases{
      {"caf\xC3\xA9", {}, "caf\xE9", 0},
      {"caf\xC3\xA9", {.charset = QrCharset::kUtf8}, "caf\xC3\xA9", 26},
      {"\xFF\xFE not UTF-8", {}, "\xFF\xFE not UTF-8", 0},
      {"\xE7\x82\xB9\xE8\x8C\x97", {}, "\x93\x5F\xE4\xAA", 0},
      {"\xE7\x82\xB9\\", {}, "\xE7\x82\xB9\\", 26},  // a backslash is no Shift JIS character
      {"(01)09501101530003(10)ABC123(17)270101",
       {.gs1 = true},
       "0109501101530003"
       "10ABC123\x1D"
       "17270101",
       0},
  };
  for (const Case& c : cases) {
    const QrSymbol s = EncodeQr(c.text, c.options);
    ASSERT_TRUE(s.ok()) << s.reason;
    const auto r = ReadQr(s.matrix);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->bytes, c.bytes) << c.text;
    EXPECT_EQ(r->eci, c.eci) << c.text;
    EXPECT_EQ(s.eci, c.eci) << c.text;
  }
}

TEST(QrCode, TheLowestPenaltyMaskRecomputed) {
  std::mt19937 rng(23);
  const std::vector<std::string> texts{"01234567", "https://example.com/a?b=1", std::string(200, 'A'),
                                       std::string(1000, '0'), "Kavrel QR Code with a mixed 12345 text"};
  for (const std::string& text : texts)
    for (int level = 0; level < 4; ++level) {
      // No mask is given, so the encoder chooses one; its penalties are then compared with those
      // of symbols drawn under each forced mask.
      const QrSymbol chosen = EncodeQr(text, {.level = static_cast<QrLevel>(level)});
      ASSERT_TRUE(chosen.ok());
      unsigned lowest = ~0u;
      for (int mask = 0; mask < 8; ++mask) {
        const QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level), .mask = mask});
        const unsigned ref = ReferencePenalty(s.matrix);
        // The reference score must equal both QrPenalty of the finished symbol and the figure the
        // encoder stored while choosing. The second comparison holds only if the stored figures
        // cover the complete symbol, format information included.
        EXPECT_EQ(ref, QrPenalty(s.matrix)) << text.substr(0, 20) << " mask " << mask;
        EXPECT_EQ(ref, chosen.penalties[mask]) << text.substr(0, 20) << " mask " << mask;
        EXPECT_EQ(ReadQr(s.matrix)->mask, mask);
        lowest = std::min(lowest, ref);
      }
      // The scores are compared and not the mask numbers, so two masks that tie for the lowest
      // penalty are both accepted.
      EXPECT_EQ(ReferencePenalty(chosen.matrix), lowest) << text.substr(0, 20);
    }
}

TEST(QrCode, CapacitiesAtTheEdges) {
  // Table 7's largest texts of each mode at 40-L and 1-M, and one more.
  struct Case {
    std::string text;
    QrLevel level;
    int version;
  };
  // At 1-M there are 128 bits. 34 digits take 14 + 110 + 4 = 128 and leave no room for a
  // terminator, while 35 take 131 and move up to version 2. 14 bytes take 12 + 112 = 124.
  const std::vector<Case> fits{{std::string(7089, '1'), QrLevel::kL, 40}, {std::string(4296, 'A'), QrLevel::kL, 40},
                               {std::string(2953, 'a'), QrLevel::kL, 40}, {std::string(34, '1'), QrLevel::kM, 1},
                               {std::string(35, '1'), QrLevel::kM, 2},    {std::string(14, 'a'), QrLevel::kM, 1},
                               {std::string(1273, 'a'), QrLevel::kH, 40}};
  for (const Case& c : fits) {
    const QrSymbol s = EncodeQr(c.text, {.level = c.level});
    ASSERT_TRUE(s.ok()) << c.text.size() << ": " << s.reason;
    EXPECT_EQ(s.version, c.version) << c.text.size();
    EXPECT_EQ(ReadQr(s.matrix)->bytes, c.text);
  }
  // One character above the limit in each mode at the largest version, where no bigger symbol is
  // left to choose.
  for (const std::string& text : {std::string(7090, '1'), std::string(4297, 'A'), std::string(2954, 'a')}) {
    const QrSymbol s = EncodeQr(text, {.level = QrLevel::kL});
    EXPECT_EQ(s.refusal, QrRefusal::kTooLong) << text.size();
    EXPECT_TRUE(s.matrix.empty());
  }
}

TEST(QrCode, VersionBoostAndMaskOptions) {
  // The text would fit version 1, so this shows that a given version is kept and not reduced; the
  // width is 4 * 5 + 17 = 37.
  QrSymbol s = EncodeQr("hello", {.version = 5});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.version, 5);
  EXPECT_EQ(s.matrix.width(), 37u);
  // The boost raises the level only as far as the version already needed allows, so the symbol
  // does not grow.
  s = EncodeQr("hello", {.level = QrLevel::kL, .boost_ecc = true});
  EXPECT_EQ(s.version, 1);
  EXPECT_EQ(s.level, QrLevel::kH);  // 5 bytes fit 1-H
  // 17 bytes need 12 + 136 = 148 of the 152 bits of 1-L, and 1-M has only 128, so the level stays.
  s = EncodeQr(std::string(17, 'a'), {.level = QrLevel::kL, .boost_ecc = true});
  EXPECT_EQ(s.version, 1);
  EXPECT_EQ(s.level, QrLevel::kL);  // 17 bytes fill 1-L
  s = EncodeQr("hello", {.mask = 6});
  EXPECT_EQ(s.mask, 6);
  EXPECT_EQ(ReadQr(s.matrix)->mask, 6);
  // A given version does not grow to fit the text: 30 bytes need 252 bits, more than version 1
  // holds at any level.
  EXPECT_EQ(EncodeQr(std::string(30, 'a'), {.version = 1}).refusal, QrRefusal::kTooLong);
  EXPECT_EQ(EncodeQr("a", {.version = 41}).refusal, QrRefusal::kOption);
  EXPECT_EQ(EncodeQr("a", {.mask = 8}).refusal, QrRefusal::kOption);
  // The index counts from 0, so with a count of 2 the last valid index is 1.
  EXPECT_EQ(EncodeQr("a", {.append = QrAppend{.index = 2, .count = 2}}).refusal, QrRefusal::kOption);
  EXPECT_EQ(EncodeQr("").refusal, QrRefusal::kNoData);
  // The first 13 digits call for the check digit 1, not 4.
  EXPECT_EQ(EncodeQr("(01)12345678901234", {.gs1 = true}).refusal, QrRefusal::kGs1);  // wrong check digit
  // Structured Append: the header first, then the data.
  s = EncodeQr("part one", {.append = QrAppend{.index = 0, .count = 3, .parity = QrParity("part one, two")}});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(ReadQr(s.matrix)->modes.substr(0, 1), "S");
  EXPECT_EQ(s.data[0], 0x30);  // 0011 then index 0
  // The count is stored less one, so 3 is written as 2 in the high half; the low half takes the
  // upper 4 bits of the parity, whose lower 4 bits begin the third codeword.
  EXPECT_EQ(s.data[1], 0x2 << 4 | (QrParity("part one, two") >> 4));
}

// A Structured Append series: the parts joined are the data, each symbol
// carries its place, the count and the parity of the whole, no character is
// cut, and every symbol is zint's for the same part, header and parity.
TEST(QrCode, StructuredAppendSeries) {
  // The seed is fixed and rng() is used without a distribution, because the standard defines the
  // numbers of mt19937 but not those of the distributions. The digits are therefore the same with
  // every library.
  std::mt19937 rng(23);
  std::string digits(9000, '0'), long_text;
  for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
  for (int i = 0; i < 300; ++i) long_text += "Kavrel " + std::to_string(i) + ", ";
  std::string euro;  // UTF-8 under ECI 26: a three-byte character never cut
  for (int i = 0; i < 200; ++i) euro += "\xE2\x82\xAC" + std::to_string(i);
  // A count of 0 leaves the number of symbols to the encoder; otherwise exactly that many are
  // asked for.
  struct Case {
    std::string text;
    QrOptions options;
    int count;
    std::size_t symbols;  // 0: the fewest, which one fewer cannot hold
    int eci;
  };
  const Case cases[] = {
      {digits, {}, 0, 2, 0},                                        // more than 7089 digits: two symbols
      {"HELLO, STRUCTURED APPEND", {}, 3, 3, 0},                    // split on request
      {long_text, {.level = QrLevel::kH, .version = 27}, 0, 0, 0},  // every part of version 27
      {long_text, {.level = QrLevel::kL}, 4, 4, 0},
      {euro, {.level = QrLevel::kQ}, 5, 5, 26},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87", {}, 4, 4, 0},  // Kanji, never cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40) + " count " + std::to_string(c.count));
    const std::vector<QrSymbol> series = EncodeQrStructuredAppend(c.text, c.options, c.count);
    // A refusal also comes back as one element, so series[0] can be read before success is known.
    ASSERT_TRUE(series[0].ok()) << series[0].reason;
    // Without an expected number, asking for one symbol fewer has to fail. The series needs at
    // least three symbols for this, because a count of 1 is refused as kOption and not as
    // kTooLong.
    if (c.symbols > 0) {
      ASSERT_EQ(series.size(), c.symbols);
    } else {
      EXPECT_EQ(EncodeQrStructuredAppend(c.text, c.options, static_cast<int>(series.size()) - 1)[0].refusal,
                QrRefusal::kTooLong);
    }
    std::string joined;
    int parity = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
      const std::optional<testing::QrRead> r = ReadQr(series[i].matrix);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->modes[0], 'S');
      EXPECT_EQ(r->append_index, static_cast<int>(i));
      EXPECT_EQ(r->append_count, static_cast<int>(series.size()));
      // An ECI holds only within its own symbol, so each part has to repeat the header.
      EXPECT_EQ(r->eci, c.eci);
      if (c.options.version > 0) EXPECT_EQ(r->version, c.options.version);
      // The first symbol gives the parity the others must repeat; after the loop it is compared
      // with the one computed from the joined bytes.
      if (i == 0) parity = r->append_parity;
      EXPECT_EQ(r->append_parity, parity);
      // A part in Kanji mode reads as Shift JIS, two bytes a character.
      EXPECT_EQ(r->bytes.size() % (r->modes.find('K') != std::string::npos ? 2 : 1), 0u);
      // UTF-8 continuation bytes have the form 10xxxxxx, so a part must not begin with one. The
      // euro sign is E2 82 AC: a cut after E2 would start the next part with 82, and 0x82 & 0xC0
      // is 0x80.
      if (c.eci == 26 && !r->bytes.empty())
        EXPECT_NE(static_cast<unsigned char>(r->bytes[0]) & 0xC0, 0x80) << "a UTF-8 sequence cut at symbol " << i;
      joined += r->bytes;
      // The bytes read are handed to zint as text, so parts in Shift JIS or under an ECI are left
      // out. ZintOptions counts places from 1, hence the 1 added to the index.
      if (c.eci == 0 && r->modes.find('K') == std::string::npos) {
        // zint's symbol of the same part, place, count and parity, at the
        // same version, level and mask, module for module.
        const Matrix z = ZintQr(r->bytes, {.level = r->level + 1,
                                           .version = r->version,
                                           .mask = r->mask,
                                           .append_index = static_cast<int>(i) + 1,
                                           .append_count = static_cast<int>(series.size()),
                                           .append_parity = parity});
        EXPECT_TRUE(z == series[i].matrix) << "symbol " << i;
      }
    }
    // The bytes as encoded: the text itself, or its Shift JIS.
    if (c.text.starts_with("\xE6\x97\xA5")) {
      EXPECT_EQ(joined, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6");
    } else {
      EXPECT_EQ(joined, c.text);
    }
    // The parity is the XOR of all bytes as encoded, so for Kanji of the Shift JIS bytes and not
    // of the UTF-8 input. XOR does not depend on where the parts were cut; "AB" gives 0x41 ^ 0x42
    // = 0x03.
    int xored = 0;
    for (const char ch : joined) xored ^= static_cast<unsigned char>(ch);
    EXPECT_EQ(parity, xored);
  }
  // A text that fits one symbol makes one, without the header.
  const std::vector<QrSymbol> one = EncodeQrStructuredAppend("HELLO");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(ReadQr(one[0].matrix)->modes, "A");

  struct Refusal {
    std::string text;
    QrOptions options;
    int count;
    QrRefusal refusal;
  };
  // A requested count has to lie between 2 and 16, even for a text that one symbol could hold. A
  // header set by the caller is refused too, since the series writes its own.
  const Refusal refusals[] = {
      {"HELLO", {}, 1, QrRefusal::kOption},
      {"HELLO", {}, 17, QrRefusal::kOption},
      {"AB", {}, 3, QrRefusal::kTooLong},                           // fewer characters than symbols
      {digits, {.version = 1}, 0, QrRefusal::kTooLong},             // more than 16 symbols of version 1
      {long_text, {.level = QrLevel::kH}, 2, QrRefusal::kTooLong},  // 3490 bytes: more than two of 40-H
      {"", {}, 2, QrRefusal::kNoData},
      {"(01)09501101530003", {.gs1 = true}, 2, QrRefusal::kOption},  // GS1 QR is one symbol
      {"HELLO", {.mask = 9}, 2, QrRefusal::kOption},
      {"HELLO", {.append = QrAppend{}}, 2, QrRefusal::kOption},
  };
  for (const Refusal& r : refusals) {
    const std::vector<QrSymbol> s = EncodeQrStructuredAppend(r.text, r.options, r.count);
    // However many symbols were asked for, a refusal is a single element that carries the reason
    // and an empty matrix.
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].refusal, r.refusal) << r.text.substr(0, 20) << " " << r.count << ": " << s[0].reason;
    EXPECT_TRUE(s[0].matrix.empty());
  }
}

TEST(QrCode, GlyphStringsForTheMatrixFont) {
  // The glyph string draws the symbol inside its quiet zone of 4 modules.
  for (const std::string& text : {std::string("https://example.com/a?b=1"), std::string(2331, 'a')}) {
    // The default options have to match level 1 of QrCode, because the two results are compared
    // module for module.
    const QrSymbol s = EncodeQr(text);
    const std::string glyphs = QrCode(text, 1);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_LE(glyphs.size(), kQrMaxGlyphs);
    const std::optional<Matrix> drawn = MatrixFromGlyphs(glyphs);
    ASSERT_TRUE(drawn);
    // The crop starts at 4, 4 to drop the quiet zone, which adds 4 modules on each side and so 8
    // to the width.
    EXPECT_TRUE(Crop(*drawn, 4, 4, s.matrix.width(), s.matrix.height()) == s.matrix);
    EXPECT_EQ(drawn->width(), s.matrix.width() + 8);
  }
  // 177 is the width of version 40, 4 * 40 + 17, so kQrMaxGlyphs must be exactly the length of the
  // largest symbol with its quiet zone.
  EXPECT_EQ(LayOutMatrixGlyphs(177, 177, kQrQuiet)->glyphs, kQrMaxGlyphs);
  EXPECT_EQ(QrCode(std::string(2332, 'a'), 1), "");  // more than 40-M holds
  // Levels run from 0 to 3; a value outside them gives an empty string, as a text that is too long
  // does.
  EXPECT_EQ(QrCode("a", 4), "");
  EXPECT_EQ(QrCode("a", -1), "");
  // The Digital Link QR holds the URI.
  const std::string dl = Gs1DigitalLinkQr("(01)09501101530003(10)ABC123");
  const std::optional<Matrix> m = MatrixFromGlyphs(dl);
  ASSERT_TRUE(m);
  const auto r = ReadQr(Crop(*m, 4, 4, m->width() - 8, m->width() - 8));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->bytes, "https://id.gs1.org/01/09501101530003/10/ABC123");
  // A batch (10) only qualifies a GTIN (01), so without one there is no URI to build.
  EXPECT_EQ(Gs1DigitalLinkQr("(10)ABC123"), "");
}

// ------------------------------------------------------- zint's bit counts

struct Corpus {
  std::vector<std::string> texts;
  // Element strings are kept apart because they need the gs1 option here and another input mode in
  // zint.
  std::vector<std::string> gs1;
};

// The texts come from a fixed seed, so each run compares the same ones and a failure can be
// repeated.
Corpus MakeCorpus() {
  Corpus c;
  std::mt19937 rng(2023);
  // In order: digits, the full alphanumeric set, lower case letters and punctuation; the last two
  // can only be encoded as bytes.
  const std::string pools[] = {"0123456789",
                               "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", "abcdefghijklmnopqrstuvwxyz",
                               "!\"#&'()=?@[]^_{|}"};
  // The first 300 texts aim at up to 60 characters and the rest at up to 900, which reaches
  // versions with wider count fields. The last run may overshoot by 11, so the longest possible
  // text has 911 bytes, still within the 1273 of 40-H.
  for (int i = 0; i < 400; ++i) {
    std::string t;
    const int len = 1 + static_cast<int>(rng() % (i < 300 ? 60 : 900));
    // Runs from the pools, of random lengths: every mode mix.
    while (static_cast<int>(t.size()) < len) {
      const std::string& pool = pools[rng() % 4];
      const int run = 1 + static_cast<int>(rng() % 12);
      for (int k = 0; k < run; ++k) t += pool[rng() % pool.size()];
    }
    c.texts.push_back(t);
  }
  for (const char* s :
       {"https://example.com/a?b=1", "HTTPS://EXAMPLE.COM/PRODUCT/12345", "WIFI:S:MyNet;T:WPA;P:secret;;",
        "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John\nTEL:+1-555-0100\nEND:VCARD", "caf\xC3\xA9 cr\xC3\xA8me",
        "\xE7\x82\xB9\xE8\x8C\x97"
        "12345",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99",
        "ABC\xE6\x97\xA5\xE6\x9C\xAC"
        "0123456789"})
    c.texts.push_back(s);
  c.gs1 = {"(01)09501101530003(10)ABC123(17)270101", "(01)09501101530003", "(00)095011015300000010(400)PO-12%34",
           "(01)09501101530003(3103)001234(21)XYZ987654321(10)1234"};
  return c;
}

// zint's GS1 mode takes application identifiers in square brackets. Every parenthesis is replaced,
// so the values themselves must not contain any.
std::string ZintGs1(const std::string& s) {
  std::string t = s;
  std::replace(t.begin(), t.end(), '(', '[');
  std::replace(t.begin(), t.end(), ')', ']');
  return t;
}

TEST(QrCode, NeverMoreBitsNorALargerVersionThanZint) {
  const Corpus corpus = MakeCorpus();
  int smaller = 0, compared = 0;
  // A failed ASSERT returns from this lambda only, so one bad text does not stop the others; that
  // pair is then missing from the count of compared ones.
  const auto compare = [&](const std::string& text, bool gs1, int level) {
    const QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level), .gs1 = gs1});
    ASSERT_TRUE(s.ok()) << s.reason;
    const Matrix z =
        ZintQr(gs1 ? ZintGs1(text) : text, {.level = level + 1, .input_mode = gs1 ? GS1_MODE : UNICODE_MODE});
    ASSERT_FALSE(z.empty()) << text;
    const auto zr = ReadQr(z);
    ASSERT_TRUE(zr);
    // Fewer bits than zint are allowed, since only a longer stream would show that a better
    // segmentation was missed. Each encoder picks its own version here, and the next check
    // compares those.
    EXPECT_LE(s.data_bits, zr->data_bits) << text << " at "
                                          << "LMQH"[level] << ": zint's modes " << zr->modes;
    EXPECT_LE(s.version, zr->version) << text;
    smaller += s.data_bits < zr->data_bits;
    ++compared;
  };
  for (int level = 0; level < 4; ++level) {
    for (const std::string& t : corpus.texts) compare(t, false, level);
    for (const std::string& t : corpus.gs1) compare(t, true, level);
  }
  // These figures go into the test report only; neither of them can make the test fail.
  RecordProperty("fewer_bits_than_zint", smaller);
  RecordProperty("compared", compared);
}

}  // namespace
}  // namespace kavrel
