// SPDX-License-Identifier: Apache-2.0
// Micro QR: zint (an independent encoder) module for module per mode,
// symbol and mask; the capacities of ISO/IEC 18004's Table 7; the mask
// evaluation recomputed; bits and symbols never more than zint's over a
// seeded corpus; the refusals; the glyph string.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kavrel/qrcode.hpp"
#include "qrcode/micro_reader.hpp"
#include "qrcode/zint_matrix.hpp"

namespace kavrel {
namespace {

using testing::ReadMicroQr;

Matrix ZintMicro(const std::string& text, int level, int version = 0, int mask = -1) {
  return testing::ZintMatrix(BARCODE_MICROQR, text, {.level = level + 1, .version = version, .mask = mask});
}

const std::string kKanji = "\xE7\x82\xB9\xE8\x8C\x97";  // two Kanji, Shift JIS 935F E4AA

struct Case {
  std::string text;
  int level;          // 0 L, 1 M, 2 Q
  int version;        // the symbol it takes at that level, 1 to 4
  const char* modes;  // its segments
};

// Every mode in every symbol that has it, at every level.
const std::vector<Case> kCases{
    {"12345", 0, 1, "N"},
    {"0", 0, 1, "N"},
    {"ABC12", 0, 2, "A"},
    {"C", 0, 2, "A"},  // one of those zxing-wasm 3.1.8 finds only as a pure picture
    {"1234567890", 0, 2, "N"},
    {"AB1234567", 1, 3, "AN"},
    {"hello", 0, 3, "B"},
    {"Ab1", 1, 3, "B"},
    {kKanji + "12", 0, 3, "KN"},
    {"caf\xC3\xA9", 1, 3, "B"},  // Latin-1, no ECI
    {"HELLO WORLD 12345", 0, 4, "AN"},
    {"https://ex.co", 0, 4, "B"},
    {"mixed 0123456", 0, 4, "BN"},
    {kKanji + kKanji, 2, 4, "K"},
    {"123456789012345678901", 2, 4, "N"},
};

TEST(MicroQr, ModuleForModuleWithZintInEverySymbolAndMask) {
  for (const Case& c : kCases) {
    const std::string what = c.text + " at " + "LMQ"[c.level];
    const QrSymbol s = EncodeMicroQr(c.text, {.level = static_cast<QrLevel>(c.level)});
    ASSERT_TRUE(s.ok()) << what << ": " << s.reason;
    EXPECT_TRUE(s.micro);
    EXPECT_EQ(s.version, c.version) << what;
    std::string modes;
    for (const QrSegment& seg : s.segments) modes += "NABK"[static_cast<int>(seg.mode)];
    EXPECT_EQ(modes, c.modes) << what;
    // The mask of the best evaluation is zint's choice too.
    EXPECT_TRUE(s.matrix == ZintMicro(c.text, c.level)) << what;
    for (int mask = 0; mask < 4; ++mask) {
      const QrSymbol m = EncodeMicroQr(c.text, {.level = static_cast<QrLevel>(c.level), .mask = mask});
      ASSERT_TRUE(m.ok()) << what;
      EXPECT_EQ(m.matrix.width(), static_cast<std::size_t>(MicroQrSize(c.version)));
      EXPECT_TRUE(m.matrix == ZintMicro(c.text, c.level, c.version, mask)) << what << " under mask " << mask;
      const auto r = ReadMicroQr(m.matrix);
      ASSERT_TRUE(r) << what;
      EXPECT_EQ(r->mask, mask);
      EXPECT_EQ(r->data_bits, m.data_bits);
    }
  }
}

TEST(MicroQr, CapacitiesOfEverySymbolAndLevel) {
  // ISO/IEC 18004 Table 7: the characters each symbol holds per mode.
  struct Capacity {
    int version, level, numeric, alphanumeric, bytes, kanji;
  };
  const Capacity kTable[] = {{1, 0, 5, 0, 0, 0},   {2, 0, 10, 6, 0, 0},   {2, 1, 8, 5, 0, 0},    {3, 0, 23, 14, 9, 6},
                             {3, 1, 18, 11, 7, 4}, {4, 0, 35, 21, 15, 9}, {4, 1, 30, 18, 13, 8}, {4, 2, 21, 13, 9, 5}};
  const auto repeat = [](const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  };
  for (const Capacity& c : kTable) {
    const std::string units[] = {"7", "Z", "z", "\xE7\x82\xB9"};
    const int most[] = {c.numeric, c.alphanumeric, c.bytes, c.kanji};
    for (int mode = 0; mode < 4; ++mode) {
      const MicroQrOptions o{.level = static_cast<QrLevel>(c.level), .version = c.version};
      const std::string what = "M" + std::to_string(c.version) + "-" + "LMQ"[c.level] + " mode " + "NABK"[mode];
      if (most[mode] > 0) {
        const QrSymbol full = EncodeMicroQr(repeat(units[mode], most[mode]), o);
        ASSERT_TRUE(full.ok()) << what << ": " << full.reason;
        const auto r = ReadMicroQr(full.matrix);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->modes, std::string(1, "NABK"[mode])) << what;
      }
      const QrSymbol over = EncodeMicroQr(repeat(units[mode], most[mode] + 1), o);
      EXPECT_FALSE(over.ok()) << what;
      EXPECT_EQ(over.refusal, most[mode] > 0 ? QrRefusal::kTooLong : QrRefusal::kCharset) << what;
    }
  }
}

TEST(MicroQr, TheBestEvaluationMaskRecomputed) {
  // Each mask's evaluation, counted module by module on the symbol it
  // makes: the dark modules of the right column and the bottom row (the
  // timing pattern's ends left out), the smaller sum times 16 plus the
  // larger; the highest wins, the lowest mask on a tie.
  std::mt19937 rng(97);
  for (int i = 0; i < 200; ++i) {
    std::string text;
    for (int n = 1 + static_cast<int>(rng() % 12); n > 0; --n) text += static_cast<char>('0' + rng() % 43);
    const int level = static_cast<int>(rng() % 3);
    const QrSymbol s = EncodeMicroQr(text, {.level = static_cast<QrLevel>(level)});
    if (!s.ok()) continue;
    unsigned best = 0;
    int best_mask = -1;
    for (int mask = 0; mask < 4; ++mask) {
      const Matrix m = EncodeMicroQr(text, {.level = s.level, .version = s.version, .mask = mask}).matrix;
      const std::size_t n = m.width();
      unsigned right = 0, bottom = 0;
      for (std::size_t k = 1; k < n; ++k) right += m.dark(n - 1, k), bottom += m.dark(k, n - 1);
      const unsigned score = right <= bottom ? right * 16 + bottom : bottom * 16 + right;
      EXPECT_EQ(s.penalties[mask], score) << text;
      EXPECT_EQ(MicroQrEvaluation(m), score);
      if (best_mask < 0 || score > best) best = score, best_mask = mask;
    }
    EXPECT_EQ(s.mask, best_mask) << text;
  }
}

TEST(MicroQr, OptionsAndRefusals) {
  struct Refusal {
    std::string text;
    MicroQrOptions options;
    QrRefusal refusal;
    const char* reason;  // a part of the reason
  };
  const std::vector<Refusal> kRefusals{
      {std::string(36, '1'), {.level = QrLevel::kL}, QrRefusal::kTooLong, "35 characters"},
      {std::string(22, '1'), {.level = QrLevel::kQ}, QrRefusal::kTooLong, "M4-Q holds 80"},
      {"12345", {.level = QrLevel::kH}, QrRefusal::kOption, "no level H"},
      {"12345", {.version = 1}, QrRefusal::kOption, "M1 has no level M"},  // M by default
      {"12345", {.level = QrLevel::kQ, .version = 3}, QrRefusal::kOption, "M3 has no level Q"},
      {"A", {.level = QrLevel::kL, .version = 1}, QrRefusal::kCharset, "digits only"},
      {"a", {.version = 2}, QrRefusal::kCharset, "alphanumeric"},
      {kKanji, {.version = 2}, QrRefusal::kCharset, "alphanumeric"},
      {"123456", {.level = QrLevel::kL, .version = 1}, QrRefusal::kTooLong, "M1 holds 20"},
      {"\xE2\x82\xAC", {}, QrRefusal::kCharset, "no ECI"},  // neither Latin-1 nor Shift JIS
      {"\xC3\xA9", {.charset = QrCharset::kUtf8}, QrRefusal::kCharset, "no ECI"},
      {"(01)09501101530003", {.gs1 = true}, QrRefusal::kGs1, "no FNC1"},
      {"12", {.append = QrAppend{}}, QrRefusal::kOption, "no Structured Append"},
      {"12", {.version = 5}, QrRefusal::kOption, "M1 to M4"},
      {"12", {.mask = 4}, QrRefusal::kOption, "0 to 3"},
      {"", {}, QrRefusal::kNoData, "empty"},
  };
  for (const Refusal& r : kRefusals) {
    const QrSymbol s = EncodeMicroQr(r.text, r.options);
    EXPECT_EQ(s.refusal, r.refusal) << r.text << ": " << s.reason;
    EXPECT_NE(s.reason.find(r.reason), std::string::npos) << r.text << ": " << s.reason;
    EXPECT_TRUE(s.matrix.empty());
  }
  // A forced symbol larger than needed, the level raised as far as it holds
  // the data, the bytes of a text that is no UTF-8 as they are.
  const QrSymbol m2 = EncodeMicroQr("12345");  // M by default: M2-M, not M1
  EXPECT_EQ(m2.version, 2);
  EXPECT_EQ(m2.level, QrLevel::kM);
  const QrSymbol m4 = EncodeMicroQr("123", {.version = 4});
  ASSERT_TRUE(m4.ok());
  EXPECT_EQ(m4.version, 4);
  EXPECT_EQ(m4.level, QrLevel::kM);
  const QrSymbol boosted = EncodeMicroQr("123", {.level = QrLevel::kL, .version = 4, .boost_ecc = true});
  EXPECT_EQ(boosted.level, QrLevel::kQ);
  EXPECT_EQ(EncodeMicroQr("1234567890", {.level = QrLevel::kL, .version = 2, .boost_ecc = true}).level,
            QrLevel::kL);                                                                   // M2-M holds 8 digits
  EXPECT_EQ(EncodeMicroQr("12345", {.level = QrLevel::kL, .boost_ecc = true}).version, 1);  // M1 has no other level
  const QrSymbol raw = EncodeMicroQr("\xFF\xFE", {});
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(ReadMicroQr(raw.matrix)->bytes, "\xFF\xFE");
}

TEST(MicroQr, GlyphStringsForTheMatrixFont) {
  EXPECT_EQ(LayOutMatrixGlyphs(17, 17, kMicroQrQuiet)->glyphs, kMicroQrMaxGlyphs);
  for (const auto& [text, level] :
       std::vector<std::pair<std::string, int>>{{"12345", 0}, {"HELLO WORLD 12345", 0}, {"ABC", 1}, {kKanji, 2}}) {
    const QrSymbol s = EncodeMicroQr(text, {.level = static_cast<QrLevel>(level)});
    const std::string glyphs = MicroQrCode(text, level);
    ASSERT_FALSE(glyphs.empty()) << text;
    EXPECT_LE(glyphs.size(), kMicroQrMaxGlyphs);
    const std::optional<Matrix> drawn = MatrixFromGlyphs(glyphs);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->width(), s.matrix.width() + 4);
    // The quiet zone above is a whole line of glyphs, four modules.
    EXPECT_TRUE(Crop(*drawn, 2, 4, s.matrix.width(), s.matrix.height()) == s.matrix) << text;
  }
  EXPECT_EQ(MicroQrCode(std::string(36, '1'), 0), "");
  EXPECT_EQ(MicroQrCode("1", 3), "");
  EXPECT_EQ(MicroQrCode("1", -1), "");
}

// ------------------------------------------------------- zint's bit counts

TEST(MicroQr, NeverMoreBitsNorALargerSymbolThanZint) {
  // Seeded random texts of every mode mix, up to the 35 characters M4
  // holds, at every level; zint's symbols read by the test's own reader.
  std::mt19937 rng(2024);
  const std::vector<std::string> pools[] = {
      {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
      {"A", "K", "Z", " ", "$", "%", "*", "+", "-", ".", "/", ":"},
      {"a", "q", "z", "!", "#", "&", "?", "@", "_"},
      {"\xE7\x82\xB9", "\xE8\x8C\x97", "\xE6\x97\xA5", "\xE6\x9C\xAC"},
  };
  int compared = 0, fewer = 0, only_kavrel = 0, zint_kanji_as_bytes = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(rng() % 30);
    for (int chars = 0; chars < length;) {
      const auto& pool = pools[rng() % (i % 5 == 0 ? 4 : 3)];
      for (int run = 1 + static_cast<int>(rng() % 8); run > 0 && chars < length; --run, ++chars)
        text += pool[rng() % pool.size()];
    }
    for (int level = 0; level < 3; ++level) {
      const QrSymbol s = EncodeMicroQr(text, {.level = static_cast<QrLevel>(level)});
      const Matrix z = ZintMicro(text, level);
      if (z.empty()) {
        only_kavrel += s.ok();
        continue;
      }
      const auto zr = ReadMicroQr(z);
      ASSERT_TRUE(zr) << text;
      const bool kanji = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
      if (kanji && zr->high_bytes) {
        // zint puts Shift JIS characters into byte mode where that is
        // shorter, where readers that follow the standard take the bytes
        // for Latin-1; Kavrel keeps every Kanji in Kanji mode.
        ++zint_kanji_as_bytes;
        continue;
      }
      ASSERT_TRUE(s.ok()) << text << " at "
                          << "LMQ"[level] << ": " << s.reason;
      EXPECT_EQ(zr->bytes, ReadMicroQr(s.matrix)->bytes) << text;
      EXPECT_LE(s.version, zr->version) << text << " at "
                                        << "LMQ"[level];
      EXPECT_LE(s.data_bits, zr->data_bits) << text << " at "
                                            << "LMQ"[level] << ": zint's modes " << zr->modes;
      fewer += s.data_bits < zr->data_bits;
      ++compared;
    }
  }
  EXPECT_GT(compared, 1500);
  RecordProperty("compared", compared);
  RecordProperty("fewer_bits_than_zint", fewer);
  RecordProperty("held_where_zint_refused", only_kavrel);
  RecordProperty("zint_kanji_as_bytes", zint_kanji_as_bytes);
}

}  // namespace
}  // namespace kavrel
