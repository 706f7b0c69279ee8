// SPDX-License-Identifier: Apache-2.0
// PDF417's codewords: a table of cases per compaction mode, an independent
// decoder of the data codewords written here from ISO/IEC 15438, the
// error-correction codewords checked by their syndromes over GF(929), the
// levels, the sizes, and the number of data codewords against zint's.
#include "kavrel/pdf417.hpp"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zint.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace kavrel {
namespace {

using Codewords = std::vector<std::uint16_t>;

// ------------------------------------------------ an independent decoder

// The bytes the data codewords stand for (ECI 927 n taken as a marker
// "<ECI n>"), or nothing when they are malformed.
std::optional<std::string> Decode(const Codewords& cw) {
  // Values 26 to 29 mostly steer the submode and are handled before the lookup. Thus mixed needs
  // 25 characters, value 25 being its latch to punctuation, and punctuation has 29, with 29 left
  // as its way back to alpha.
  static const char* const kSets[4] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ", "abcdefghijklmnopqrstuvwxyz ",
                                       "0123456789&\r\t,:#-.$/+%*=^", ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'"};
  std::string out;
  std::size_t i = 0;
  // Decoding starts in text compaction, alpha submode, so a sequence without a leading latch is
  // read as text: {1} gives "AB".
  int mode = 900;
  int sub = 0;  // alpha, lower, mixed, punctuation
  while (i < cw.size()) {
    const int c = cw[i];
    if (c >= 900) {
      ++i;
      // The codeword after 927 is a number, not data in the current mode. It is consumed here, and
      // both mode and submode stay as they were.
      if (c == 927) {
        if (i >= cw.size()) return std::nullopt;
        out += "<ECI " + std::to_string(cw[i++]) + ">";
        continue;
      }
      // A shift for one byte, accepted from text mode alone. As sub is kept, {1, 913, 0x80, 63}
      // reads as "AB", the byte 0x80, then "CD" still in alpha.
      if (c == 913) {
        if (mode != 900 || i >= cw.size() || cw[i] > 255) return std::nullopt;
        out += static_cast<char>(cw[i++]);
        continue;
      }
      if (c != 900 && c != 901 && c != 902 && c != 924) return std::nullopt;
      mode = c;
      // A latch to text returns to alpha even if text mode was already active, so an earlier lower
      // or mixed latch does not survive it.
      if (c == 900) sub = 0;
      continue;
    }
    // The run ends before the next codeword of 900 or more. Each branch below decodes one such
    // run, so groups of codewords do not reach across a latch or a shift.
    std::size_t end = i;
    while (end < cw.size() && cw[end] < 900) ++end;
    if (mode == 900) {
      std::vector<int> v;
      // A text codeword packs two values in base 30: 63 is 2 * 30 + 3, the values 2 and 3, or "CD"
      // in alpha.
      for (; i < end; ++i) v.push_back(cw[i] / 30), v.push_back(cw[i] % 30);
      int shift = -1;  // the submode of a one-character shift
      for (std::size_t k = 0; k < v.size(); ++k) {
        const int x = v[k];
        // A pending shift governs this one value and is cleared at once, while sub keeps the
        // latched submode to fall back to.
        const int s = shift >= 0 ? shift : sub;
        shift = -1;
        // Punctuation is tested first because 29 means a latch to alpha here, but a shift to
        // punctuation in the other three submodes.
        if (s == 3) {
          if (x == 29)
            sub = 0;
          else
            out += kSets[3][x];
          continue;
        }
        if (x == 29) {
          // "ABC" becomes the values 0, 1, 2, 29. The last 29 has nothing after it to shift, so it
          // only fills the second half of the codeword.
          if (k + 1 < v.size()) shift = 3;  // a trailing 29 pads
          continue;
        }
        if (x == 26) {
          out += ' ';
          continue;
        }
        if (s == 0) {
          if (x < 26)
            out += kSets[0][x];
          else if (x == 27)
            sub = 1;
          else
            sub = 2;
        } else if (s == 1) {
          // From lower, 27 is a shift to alpha for one character, not a latch: "abCd" is 27, 0, 1,
          // 27, 2, 3, and the final 3 is "d" again.
          if (x < 26)
            out += kSets[1][x];
          else if (x == 27)
            shift = 0;
          else
            sub = 2;
        } else {
          if (x < 25)
            out += kSets[2][x];
          else if (x == 25)
            sub = 3;
          else if (x == 27)
            sub = 1;
          else
            sub = 0;
        }
      }
    } else if (mode == 901 || mode == 924) {
      std::size_t k = i;
      // Five codewords carry six bytes. Under 924 the whole run is made of such groups. Under 901
      // the last one to five codewords are single bytes: a run of six gives one group and one
      // byte, a run of five gives five bytes and no group.
      const std::size_t groups = mode == 924 ? (end - i) / 5 * 5 : (end - i) < 5 ? 0 : (end - i - 1) / 5 * 5;
      for (; k < i + groups; k += 5) {
        // 900^5 is larger than 256^6, so five base-900 digits can hold any six bytes. The number
        // is built from the most significant codeword down, and its bytes leave in the same order.
        unsigned __int128 value = 0;
        for (int j = 0; j < 5; ++j) value = value * 900 + cw[k + j];
        for (int j = 5; j >= 0; --j) out += static_cast<char>(static_cast<unsigned>(value >> (8 * j)) & 0xFF);
      }
      // A 924 run whose length is not a multiple of five is malformed, since that mode has no
      // single-byte tail.
      if (mode == 924 && k != end) return std::nullopt;
      for (; k < end; ++k) {
        if (cw[k] > 255) return std::nullopt;
        out += static_cast<char>(cw[k]);
      }
      i = end;
    } else {  // numeric: groups of 15 codewords
      for (; i < end;) {
        const std::size_t g = std::min<std::size_t>(15, end - i);
        // The value in base 10, as a string of digits: multiply and add.
        std::vector<int> dec{0};
        // dec holds the decimal digits with the least significant first. For the group {17}, the
        // carry leaves 7 in the first place and pushes a 1 after it.
        for (std::size_t j = 0; j < g; ++j) {
          int carry = cw[i + j];
          for (int& d : dec) {
            const int t = d * 900 + carry;
            d = t % 10;
            carry = t / 10;
          }
          while (carry > 0) dec.push_back(carry % 10), carry /= 10;
        }
        // The encoder puts a 1 before the digits so that leading zeros survive. It must be the top
        // digit here, and the loop below skips it: 17 gives "7", and 1007 would give "007".
        if (dec.back() != 1) return std::nullopt;
        for (std::size_t j = dec.size() - 1; j-- > 0;) out += static_cast<char>('0' + dec[j]);
        i += g;
      }
    }
    i = end;
  }
  return out;
}

// ------------------------------------------------ syndromes over GF(929)

int PowMod(int b, int e) {
  // Square and multiply. Factors stay below 929, so a product stays below 929 * 929 and cannot
  // overflow.
  long long r = 1, x = b;
  for (; e > 0; e >>= 1, x = x * x % 929)
    if (e & 1) r = r * x % 929;
  return static_cast<int>(r);
}

// The received polynomial (the first codeword the highest power) at 3^1 ..
// 3^k: all zero for a codeword of the generator with those roots.
bool SyndromesZero(const Codewords& all, int k) {
  for (int i = 1; i <= k; ++i) {
    const long long a = PowMod(3, i);
    // Horner's rule evaluates the polynomial without computing powers of a: each step multiplies
    // the sum so far by a and adds the next codeword.
    long long s = 0;
    for (std::uint16_t c : all) s = (s * a + c) % 929;
    if (s != 0) return false;
  }
  return true;
}

// ------------------------------------------------------------ the cases

struct Case {
  const char* name;
  std::string text;
  // Need not match the encoder's output exactly: the test uses it as an upper bound on the length
  // and, at equal length, as a second input to the decoder.
  Codewords data;  // the data codewords, worked out by hand
};

// Converts one group and does not split longer input, so the caller divides digits into groups of
// at most 44. Numeric("7") divides 17 by 900 and gives {17}.
Codewords Numeric(const std::string& digits) {
  // "1" and the digits in base 900, by long division of the decimal digits.
  std::vector<int> dec{1};
  for (char c : digits) dec.push_back(c - '0');
  Codewords out;
  // Each pass divides the whole number by 900. The remainder is the next base-900 digit from the
  // right, hence the insertion at the front, and the loop ends when the quotient has no digits
  // left.
  while (!dec.empty()) {
    std::vector<int> q;
    int rem = 0;
    for (int d : dec) {
      rem = rem * 10 + d;
      // Leading zeros of the quotient are dropped. Without this dec would never become empty and
      // the loop would not end.
      if (!q.empty() || rem / 900 > 0) q.push_back(rem / 900);
      rem %= 900;
    }
    out.insert(out.begin(), static_cast<std::uint16_t>(rem));
    dec = q;
  }
  return out;
}

Codewords Join(std::initializer_list<Codewords> parts) {
  Codewords out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(Pdf417, CompactionCases) {
  // Text codewords are written as high * 30 + low to show their two values. The five zeros in the
  // two cases of six and seven bytes are placeholders, filled in below.
  const std::vector<Case> cases = {
      {"alpha pairs", "AB", {0 * 30 + 1}},
      {"alpha padded", "ABC", {0 * 30 + 1, 2 * 30 + 29}},
      {"space in alpha", "A B", {0 * 30 + 26, 1 * 30 + 29}},
      {"latch lower", "ab", {27 * 30 + 0, 1 * 30 + 29}},
      {"shift to alpha in lower", "abCd", {27 * 30 + 0, 1 * 30 + 27, 2 * 30 + 3}},
      {"latch mixed", "A#", {0 * 30 + 28, 15 * 30 + 29}},
      {"shift punctuation", "A;B", {0 * 30 + 29, 0 * 30 + 1}},
      {"latch punctuation", "A;<>@", {0 * 30 + 28, 25 * 30 + 0, 1 * 30 + 2, 3 * 30 + 29}},
      {"back to alpha from punctuation", "@@@A", {28 * 30 + 25, 3 * 30 + 3, 3 * 30 + 29, 0 * 30 + 29}},
      {"numeric", "12345678901234", Join({{902}, Numeric("12345678901234")})},
      {"numeric 44 and 1", std::string(45, '7'), Join({{902}, Numeric(std::string(44, '7')), Numeric("7")})},
      {"bytes of six", "\x80\x81\x82\x83\x84\x85", {924, 0, 0, 0, 0, 0}},
      {"bytes of seven", "\x80\x81\x82\x83\x84\x85\x86", {901, 0, 0, 0, 0, 0, 0x86}},
      {"byte shift",
       "AB\x80"
       "CD",
       {0 * 30 + 1, 913, 0x80, 2 * 30 + 3}},
      {"UTF-8 under ECI 26", "\xC3\xA9", {927, 26, 901, 0xC3, 0xA9}},
  };
  // The exact groups of six bytes: 0x808182838485 in base 900.
  Codewords six;
  unsigned long long v = 0x808182838485ULL;
  for (int k = 0; k < 5; ++k) six.insert(six.begin(), static_cast<std::uint16_t>(v % 900)), v /= 900;
  for (Case c : cases) {
    // The zero in second place picks out the two cases with placeholders. Five codewords are
    // overwritten, so the final 0x86 of the seven-byte case stays. The loop takes each case by
    // value to allow this.
    if (c.data.size() > 1 && (c.data[0] == 924 || c.data[0] == 901) && c.data[1] == 0)
      std::copy(six.begin(), six.end(), c.data.begin() + 1);
    const Codewords got = Pdf417Compact(c.text);
    const std::optional<std::string> back = Decode(got);
    ASSERT_TRUE(back) << c.name;
    std::string want = c.text;
    if (c.data.size() > 1 && c.data[0] == 927) want = "<ECI 26>" + want;
    EXPECT_EQ(*back, want) << c.name;
    // The hand-made sequence is one of the shortest: no more codewords than it.
    EXPECT_LE(got.size(), c.data.size()) << c.name;
    // Several shortest sequences may exist, so the encoder's choice is not compared codeword by
    // codeword. At equal length the hand-made one must decode to the same text, which checks the
    // table itself.
    if (got.size() == c.data.size()) {
      EXPECT_EQ(Decode(c.data), want) << c.name << ": the case's own codewords";
    }
  }
}

// Random texts of every character class and their mixtures come back
// through the independent decoder.
TEST(Pdf417, RandomTextsDecode) {
  const std::vector<std::string> classes = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ",  "abcdefghijklmnopqrstuvwxyz ",        "0123456789",
      "0123456789&\r\t,:#-.$/+%*=^ ", ";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'",
  };
  // A fixed seed makes the texts the same on each run, so the index t printed on failure
  // identifies one.
  std::mt19937 rng(417);
  for (int t = 0; t < 3000; ++t) {
    const int len = static_cast<int>(rng() % 60);
    std::string text;
    // 0 to 4 draw from a single class, 5 draws arbitrary bytes, and 6 changes class at each
    // character with about a quarter arbitrary bytes, which forces many mode changes.
    const int mix = static_cast<int>(rng() % 7);
    for (int i = 0; i < len; ++i) {
      if (mix == 5 || (mix == 6 && rng() % 4 == 0)) {
        text += static_cast<char>(rng() % 256);
      } else {
        const std::string& set = classes[mix == 6 ? rng() % 5 : mix];
        text += set[rng() % set.size()];
      }
    }
    const Codewords cw = Pdf417Compact(text);
    const std::optional<std::string> back = Decode(cw);
    ASSERT_TRUE(back) << t;
    std::string want = text;
    // Whether an ECI is announced is the encoder's choice. The expectation follows its first
    // codeword, and the bytes must come back unchanged either way.
    if (cw.size() >= 2 && cw[0] == 927) want = "<ECI 26>" + text;
    ASSERT_EQ(*back, want) << t;
  }
}

// Every level: 2^(level + 1) error-correction codewords, the received
// polynomial divisible by (x - 3)...(x - 3^k), the length descriptor.
TEST(Pdf417, ErrorCorrectionEveryLevel) {
  for (int level = 0; level <= 8; ++level) {
    for (const std::string text : {"Hello, World", "PDF417 0123456789012345678901234567890", ""}) {
      Pdf417Options o;
      o.level = level;
      const Pdf417Symbol s = EncodePdf417(text, o);
      ASSERT_TRUE(s.ok()) << level;
      // Level 0 gives 2 codewords and level 8 gives 512.
      const int k = 2 << level;
      EXPECT_EQ(static_cast<int>(s.codewords.size()), s.rows * s.columns);
      // The descriptor counts itself, the data and the padding, but not the k codewords of error
      // correction.
      EXPECT_EQ(s.codewords[0], s.rows * s.columns - k) << "length descriptor";
      EXPECT_TRUE(SyndromesZero(s.codewords, k)) << level << " " << text;
      // A codeword changed: some syndrome is not zero.
      Codewords bad = s.codewords;
      // Adding 1 modulo 929 always changes the value. A single changed codeword adds a nonzero
      // multiple of a power of 3 to each syndrome, so even level 0 detects it.
      bad[1] = static_cast<std::uint16_t>((bad[1] + 1) % 929);
      EXPECT_FALSE(SyndromesZero(bad, k));
    }
  }
}

TEST(Pdf417, RecommendedLevelsAndLimits) {
  EXPECT_EQ(Pdf417RecommendedLevel(1), 2);
  EXPECT_EQ(Pdf417RecommendedLevel(40), 2);
  EXPECT_EQ(Pdf417RecommendedLevel(41), 3);
  EXPECT_EQ(Pdf417RecommendedLevel(160), 3);
  EXPECT_EQ(Pdf417RecommendedLevel(161), 4);
  EXPECT_EQ(Pdf417RecommendedLevel(320), 4);
  EXPECT_EQ(Pdf417RecommendedLevel(321), 5);
  // The largest texts: 928 codewords with 2 of error correction at level 0.
  const std::string digits(2710, '1');  // 61 groups of 44 and 26: 61 * 15 + 9 + 1 latch = 925 codewords
  const Pdf417Symbol big = EncodePdf417(digits);
  ASSERT_TRUE(big.ok());
  // More than 320 data codewords recommend level 5, but here the level has to give way for the
  // text to fit: 925 + 1 descriptor + 2 of error correction is exactly 928.
  EXPECT_EQ(big.level, 0);
  EXPECT_LE(big.rows * big.columns, 928);
  // The last group grows from 26 to 27 digits and from 9 to 10 codewords, making 929 in all.
  EXPECT_EQ(EncodePdf417(digits + "1").refusal, Pdf417Refusal::kTooLong);
  Pdf417Options high;
  high.level = 8;
  // 1000 letters take at least 500 codewords at two per codeword, and level 8 adds 512, which is
  // past 928.
  EXPECT_EQ(EncodePdf417(std::string(1000, 'a'), high).refusal, Pdf417Refusal::kTooLong);
  Pdf417Options bad;
  bad.level = 9;
  EXPECT_EQ(EncodePdf417("A", bad).refusal, Pdf417Refusal::kBadLevel);
  // The level is set back from 9 so that the refusals below come from the size and not from the
  // level.
  bad.level = -1;
  bad.columns = 31;
  EXPECT_EQ(EncodePdf417("A", bad).refusal, Pdf417Refusal::kBadSize);
  bad.columns = 1;
  bad.rows = 3;
  // One column by three rows holds three codewords, far fewer than the 50 that 100 letters need.
  EXPECT_EQ(EncodePdf417(std::string(100, 'A'), bad).refusal, Pdf417Refusal::kBadSize);
}

TEST(Pdf417, ColumnsRowsAndRatio) {
  const std::string text(300, 'x');
  for (int columns : {3, 5, 17, 30}) {
    Pdf417Options o;
    o.columns = columns;
    const Pdf417Symbol s = EncodePdf417(text, o);
    ASSERT_TRUE(s.ok()) << columns;
    EXPECT_EQ(s.columns, columns);
    EXPECT_GE(s.rows * s.columns, s.data + 1 + (2 << s.level));
    // Together with the line above, this says the rows are the fewest that hold descriptor, data
    // and error correction. With 151 data codewords at level 3 the total is 168: 34 rows of five
    // hold 170, while 33 hold only 165.
    EXPECT_LT((s.rows - 1) * s.columns, s.data + 1 + (2 << s.level));
    EXPECT_TRUE(SyndromesZero(s.codewords, 2 << s.level));
  }
  Pdf417Options o;
  o.rows = 20;
  const Pdf417Symbol r = EncodePdf417(text, o);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.rows, 20);
  // A wider ratio: more columns.
  o = {};
  o.ratio = 1;
  const int narrow = EncodePdf417(text, o).columns;
  o.ratio = 8;
  const int wide = EncodePdf417(text, o).columns;
  // Only the order is asserted, so the exact choice of columns for a ratio can change without
  // breaking this test.
  EXPECT_LT(narrow, wide);
}

TEST(Pdf417, RowIndicators) {
  // 12 rows, 5 columns, level 3: (rows - 1) / 3 = 3, level * 3 + (rows - 1) % 3 = 11, columns - 1 = 4.
  const int rows = 12, columns = 5, level = 3;
  // The three values rotate over the rows by row % 3, and the left and right indicators of a row
  // carry different ones.
  EXPECT_EQ(Pdf417RowIndicator(0, true, rows, columns, level), 3);
  EXPECT_EQ(Pdf417RowIndicator(0, false, rows, columns, level), 4);
  EXPECT_EQ(Pdf417RowIndicator(1, true, rows, columns, level), 11);
  EXPECT_EQ(Pdf417RowIndicator(1, false, rows, columns, level), 3);
  EXPECT_EQ(Pdf417RowIndicator(2, true, rows, columns, level), 4);
  EXPECT_EQ(Pdf417RowIndicator(2, false, rows, columns, level), 11);
  // Each block of three rows adds 30: row 11 lies in block 11 / 3 = 3, giving 90, and 11 % 3 = 2
  // selects columns - 1 = 4 on the left.
  EXPECT_EQ(Pdf417RowIndicator(11, true, rows, columns, level), 90 + 4);
}

// ------------------------------------------------------------------ zint

// What zint's debug print (written to the standard output, read back from
// a file here) says of its symbol of the text: the data codewords, the
// level, every codeword; data -1 when it refused.
struct ZintSymbol {
  Codewords data, all;
  int level = -1;
};

Codewords Numbers(const std::string& line) {
  Codewords out;
  std::istringstream in(line);
  for (int v; in >> v;) out.push_back(static_cast<std::uint16_t>(v));
  return out;
}

// Returns nothing when the temporary directory or file cannot be made, or when zint reports an
// error. Descriptor 1 is redirected for the whole process meanwhile, so no other thread should
// write to the standard output during the call.
std::optional<ZintSymbol> Zint(const std::string& text, int columns = 0) {
  testing::TempDir dir("kavrel-pdf417");
  if (dir.path().empty()) return std::nullopt;
  const std::string file = dir.Path("zint.txt");
  // Flushed before the redirection, or text still buffered from earlier output would land in the
  // file.
  std::fflush(stdout);
  const int saved = dup(1);
  FILE* f = std::fopen(file.c_str(), "w");
  if (f == nullptr) return std::nullopt;
  dup2(fileno(f), 1);
  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_PDF417;
  // Data mode makes zint take the input as raw bytes. The length is passed explicitly below
  // because the random texts can contain zero bytes.
  s->input_mode = DATA_MODE;
  s->option_2 = columns;
  s->debug = ZINT_DEBUG_PRINT;
  const int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  ZBarcode_Delete(s);
  // zint's output may still sit in the stdio buffer. It must be flushed while descriptor 1 still
  // points to the file, before the saved one is put back.
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::fclose(f);
  // Return codes below ZINT_ERROR are warnings, and the symbol is still used.
  if (rc >= ZINT_ERROR) return std::nullopt;
  std::ifstream in(file);
  ZintSymbol z;
  for (std::string line; std::getline(in, line);) {
    // The heading stands on one line and its numbers on the next, so the condition itself reads
    // the following line.
    if (line.rfind("Compressed data stream (", 0) == 0 && std::getline(in, line)) z.data = Numbers(line);
    if (line.rfind("Complete CW string (", 0) == 0 && std::getline(in, line)) z.all = Numbers(line);
    // The level is the number after ", ECC ", whose six characters are skipped before the
    // conversion.
    const std::size_t ecc = line.find(", ECC ");
    if (line.rfind("Total No. of Codewords", 0) == 0 && ecc != std::string::npos)
      z.level = std::stoi(line.substr(ecc + 6));
  }
  return z;
}

TEST(Pdf417, NeverMoreDataCodewordsThanZint) {
  const std::vector<std::pair<const char*, std::string>> classes = {
      {"upper", "ABCDEFGHIJKLMNOPQRSTUVWXYZ "},
      {"lower", "abcdefghijklmnopqrstuvwxyz "},
      {"digits", "0123456789"},
      {"mixed", "0123456789&\r\t,:#-.$/+%*=^ "},
      {"punctuation", ";<>@[\\]_`~!,:-.$/\"|*()?{}'"},
      {"printable", ""},
      {"bytes", ""},
      {"digits and text", ""},
  };
  std::mt19937 rng(24);
  int fewer = 0, same = 0, identical = 0;
  std::map<std::string, std::pair<long, long>> totals;  // ours, zint's
  for (const auto& [name, set] : classes) {
    for (int t = 0; t < 40; ++t) {
      // The first 30 texts of a class have 1 to 80 characters and the last ten up to 1000, so both
      // short and long symbols occur.
      const int len = 1 + static_cast<int>(rng() % (t < 30 ? 80 : 1000));
      std::string text;
      for (int i = 0; i < len; ++i) {
        // The three classes with an empty set are generated by name here, so the final branch does
        // not take a remainder by zero.
        if (std::string(name) == "printable")
          text += static_cast<char>(32 + rng() % 95);
        else if (std::string(name) == "bytes")
          text += static_cast<char>(rng() % 256);
        else if (std::string(name) == "digits and text")
          text += rng() % 3 == 0 ? static_cast<char>('a' + rng() % 26) : static_cast<char>('0' + rng() % 10);
        else
          text += set[rng() % set.size()];
      }
      const Pdf417Symbol mine = EncodePdf417(text);
      ASSERT_TRUE(mine.ok());
      // zint gets our column count, because the padding and the descriptor depend on the symbol's
      // shape.
      const std::optional<ZintSymbol> z = Zint(text, mine.columns);
      ASSERT_TRUE(z && !z->data.empty()) << name;
      const int theirs = static_cast<int>(z->data.size());
      const int ours = mine.data;
      EXPECT_LE(ours, theirs) << name << ": " << ::testing::PrintToString(text);
      // The same data: the same recommended level, and at the same columns
      // the same length descriptor, padding and error correction.
      if (Codewords(mine.codewords.begin() + 1, mine.codewords.begin() + 1 + mine.data) == z->data) {
        EXPECT_EQ(mine.level, z->level) << name;
        // Different data of equal length is legitimate, so the full comparison is made only where
        // data, level and total size agree.
        if (mine.level == z->level && z->all.size() == mine.codewords.size()) {
          EXPECT_EQ(mine.codewords, z->all) << name;
          ++identical;
        }
      }
      totals[name].first += ours;
      totals[name].second += theirs;
      (ours < theirs ? fewer : same) += 1;
    }
  }
  for (const auto& [name, t] : totals) std::printf("%-16s ours %6ld zint %6ld\n", name.c_str(), t.first, t.second);
  std::printf("fewer %d, as many %d, every codeword identical %d\n", fewer, same, identical);
  // The comparison of whole symbols is conditional. This bound ensures that it took place for more
  // than 50 of the 320 texts.
  EXPECT_GT(identical, 50);
}

}  // namespace
}  // namespace kavrel
