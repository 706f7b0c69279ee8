// SPDX-License-Identifier: Apache-2.0
#include "upcean/upcean_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

using namespace std::string_view_literals;
using namespace kavrel::upcean;

// Appends the glyphs in digit order, so the index in the returned string is the digit drawn. The
// tests below can then compare a whole set with one literal, where a swapped or shifted digit
// shows at its place.
std::string DigitGlyphs(UpcEanGlyphSet set) {
  std::string glyphs;
  for (int d = 0; d < 10; ++d) glyphs += UpcEanDigitGlyph(set, d);
  return glyphs;
}

TEST(UpcEanGlyphSets, TheThreeDigitSets) {
  EXPECT_EQ(DigitGlyphs(UpcEanGlyphSet::LeftOdd), "0123456789");
  EXPECT_EQ(DigitGlyphs(UpcEanGlyphSet::LeftEven), "DEFGHIJKLM");
  EXPECT_EQ(DigitGlyphs(UpcEanGlyphSet::Right), ":;<=>?@ABC");
}

// Guards and digit sets together fill the codes 45 to 77, each code once.
TEST(UpcEanGlyphSets, GuardsAndDigitsFillCodes45To77) {
  // A multiset keeps duplicates and iterates in ascending order. Two glyphs sharing a code would
  // still count as two here, and show up below as a break in the run of codes. The size to expect
  // is 3 guards plus 3 sets of 10 digits, 33.
  std::multiset<int> codes = {kUpcEEndGuard, kNormalGuard, kCentreGuard};
  for (auto set : {UpcEanGlyphSet::LeftOdd, UpcEanGlyphSet::LeftEven, UpcEanGlyphSet::Right})
    for (char g : DigitGlyphs(set)) codes.insert(g);
  ASSERT_EQ(codes.size(), 33u);
  // The sorted codes must match a counter that rises by one from 45, so a gap or a repeated code
  // fails at the place where it occurs. The 33rd code is compared with 77.
  int expected = 45;
  for (int code : codes) EXPECT_EQ(code, expected++);
}

TEST(UpcEanGlyphSets, DigitOutsideZeroToNineHasNoGlyph) {
  EXPECT_EQ(UpcEanDigitGlyph(UpcEanGlyphSet::LeftOdd, -1), 0);
  EXPECT_EQ(UpcEanDigitGlyph(UpcEanGlyphSet::Right, 10), 0);
  // The digit 0 is valid here, so only the set value can be the reason for the 0 result.
  EXPECT_EQ(UpcEanDigitGlyph(static_cast<UpcEanGlyphSet>(3), 0), 0);
}

// A reader recovers the carried digit from the pattern, so the ten patterns of
// a table differ; every one has three even places, except the EAN-13 pattern
// of 0, which is all odd, and every EAN-13 pattern starts odd.
TEST(UpcEanParity, PatternsAreDistinctWithThreeEvenPlaces) {
  for (const ParityTable* table : {&Ean13ParityPatterns, &UpcEParityPatterns}) {
    // string_view compares by content, so two equal patterns would collapse into one element and
    // the size would fall below 10.
    EXPECT_EQ(std::set<std::string_view>(table->begin(), table->end()).size(), 10u);
    for (std::size_t i = table == &Ean13ParityPatterns ? 1 : 0; i < 10; ++i)
      EXPECT_EQ(std::count((*table)[i].begin(), (*table)[i].end(), 'E'), 3) << (*table)[i];
  }
  for (ParityPattern p : Ean13ParityPatterns) EXPECT_EQ(p[0], 'O') << p;
}

TEST(UpcEanParity, NoPatternOutsideZeroToNine) {
  // -1 and 10 lie just outside the valid range, while -128 and 127 are the extremes of a signed
  // 8-bit value.
  for (int index : {-128, -1, 10, 11, 127}) {
    EXPECT_TRUE(ParityPatternAt(Ean13ParityPatterns, index).empty()) << index;
    EXPECT_TRUE(ParityPatternAt(UpcEParityPatterns, index).empty()) << index;
  }
  for (int index = 0; index < 10; ++index)
    EXPECT_EQ(ParityPatternAt(UpcEParityPatterns, index), UpcEParityPatterns[index]);
}

TEST(UpcEanParity, LetterChoosesTheLeftHalfSet) {
  // The position counts from 0: in "OEOOEE" place 0 is 'O', place 1 is 'E' and place 5, the last,
  // is 'E'.
  EXPECT_EQ(ParityGlyphSet("OEOOEE", 0), UpcEanGlyphSet::LeftOdd);
  EXPECT_EQ(ParityGlyphSet("OEOOEE", 1), UpcEanGlyphSet::LeftEven);
  EXPECT_EQ(ParityGlyphSet("OEOOEE", 5), UpcEanGlyphSet::LeftEven);
}

// Positions count from 1, so the first character is odd. For "03600029145" the odd positions add
// up to 14 and the even ones to 16: 3 * 14 + 16 = 58, and 2 more reaches 60.
constexpr auto kOdd = WeightThreeOn::OddPositions;
constexpr auto kEven = WeightThreeOn::EvenPositions;

TEST(UpcEanCheckValue, TableOfCases) {
  struct Case {
    std::string_view name;
    std::string_view text;
    std::size_t count;
    WeightThreeOn weight;
    int expect;
  };
  // The cases hold string_views, so this string must outlive the table. As a signed char 0xE9 is
  // -23, which counts -23 - 48 = -71; the eleven weights add up to 6 * 3 + 5 = 23, and -71 * 23 =
  // -1633.
  const std::string e9(11, '\xE9');
  const Case cases[] = {
      {.name = "UPC-A, sum 58", .text = "03600029145", .count = 11, .weight = kOdd, .expect = 2},
      {.name = "EAN-8, sum 86", .text = "9638507", .count = 7, .weight = kOdd, .expect = 4},
      {.name = "EAN-13, weight 3 on even positions, sum 89",
       .text = "400638133393",
       .count = 12,
       .weight = kEven,
       .expect = 1},
      {.name = "UPC-E expansion, sum 46", .text = "04210000526", .count = 11, .weight = kOdd, .expect = 4},
      {.name = "multiple of 10 gives 0, never 10", .text = "00000000000", .count = 11, .weight = kOdd, .expect = 0},
      {.name = "sum 120 gives 0", .text = "555555555555", .count = 12, .weight = kEven, .expect = 0},
      {.name = "non-digits count by their code, sum 391",
       .text = "AAAAAAAAAAA",
       .count = 11,
       .weight = kOdd,
       .expect = 9},
      {.name = "space counts -16, at weight 3 -48", .text = " ", .count = 1, .weight = kOdd, .expect = 8},
      {.name = "bytes 0xE9 are negative, sum -1633", .text = e9, .count = 11, .weight = kOdd, .expect = 3},
      {.name = "byte 0x80 counts -176 at weight 1", .text = "0\x80", .count = 2, .weight = kOdd, .expect = 6},
      {.name = "only the first count characters", .text = "0360002914599", .count = 11, .weight = kOdd, .expect = 2},
      {.name = "count past the end sums the text", .text = "9638507", .count = 100, .weight = kOdd, .expect = 4},
      {.name = "empty", .text = "", .count = 0, .weight = kEven, .expect = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpcEanCheckValue(c.text, c.count, c.weight), c.expect);
  }
}

// The check digit of EAN/UPC, as the symbology states it: weights 3 and 1
// alternate from the rightmost data digit, which has weight 3, and the check
// digit makes the total a multiple of 10. Weights 3 and 1 catch every single
// wrong digit.
TEST(UpcEanCheckValue, IsTheSymbologysCheckDigit) {
  // The fixed seed repeats the same numbers on each run, so a failure can be reproduced.
  std::mt19937 rng(20261222);
  std::uniform_int_distribution<int> digit(0, 9);
  for (std::size_t length : {7u, 11u, 12u}) {
    const WeightThreeOn weight = length % 2 == 0 ? kEven : kOdd;  // the last position has weight 3
    for (int round = 0; round < 200; ++round) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + digit(rng));
      const int check = UpcEanCheckValue(text, length, weight);
      int total = check;
      // Recomputes the sum from the right-hand end, without using the weight argument, so a wrong
      // choice of odd or even positions would show. The check digit itself went in with weight 1.
      for (std::size_t i = 0; i < length; ++i) total += (text[length - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
      EXPECT_EQ(total % 10, 0) << text;
      std::string changed = text;
      const std::size_t at = static_cast<std::size_t>(digit(rng)) % length;
      // Adds 1 to 9 modulo 10, so the new digit always differs from the old: 7 plus 9 gives 6.
      // Neither that difference nor three times it is a multiple of 10, so the check value has to
      // change.
      changed[at] = static_cast<char>('0' + (changed[at] - '0' + 1 + digit(rng) % 9) % 10);
      EXPECT_NE(UpcEanCheckValue(changed, length, weight), check) << text << " / " << changed;
    }
  }
}

// The remainder is taken non-negative: for any bytes at all, negative sums
// among them, the value is 0 to 9.
TEST(UpcEanCheckValue, AnyBytesGiveZeroToNine) {
  std::mt19937 rng(7);
  // Drawn as int because the standard distribution is not defined for char types; the cast below
  // turns each number into a byte.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 1000; ++round) {
    std::string text(11, '\0');
    for (char& ch : text) ch = static_cast<char>(byte(rng));
    const int v = UpcEanCheckValue(text, text.size(), kOdd);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 9);
  }
}

TEST(UpcEExpand, TheFourRules) {
  struct Case {
    std::string_view name;
    std::string_view six;
    std::string_view expect;
  };
  // The last character, X6, picks the rule. "425261" ends in 1 and becomes "0", "42", "1", "0000",
  // "526"; "123453" becomes "0", "123", "00000", "45". Each expansion has 11 characters. The
  // literal split after \xE9 keeps the following digits from being read as part of the hex escape.
  const Case cases[] = {
      {.name = "X6 0", .six = "123450", .expect = "01200000345"},
      {.name = "X6 1", .six = "425261", .expect = "04210000526"},
      {.name = "X6 2", .six = "123452", .expect = "01220000345"},
      {.name = "X6 3", .six = "123453", .expect = "01230000045"},
      {.name = "X6 4", .six = "123454", .expect = "01234000005"},
      {.name = "X6 5", .six = "123455", .expect = "01234500005"},
      {.name = "X6 9", .six = "999999", .expect = "09999900009"},
      {.name = "X6 not a digit takes the last rule", .six = "12345X", .expect = "0123450000X"},
      {.name = "non-digits are copied as they are",
       .six = "A\xE9 3!1",
       .expect = "0A\xE9"
                 "10000 3!"},
      {.name = "byte 0x80 sixth", .six = "00000\x80", .expect = "0000000000\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpcEExpansion e = UpcEExpand(c.six);
    EXPECT_EQ(View(e), c.expect);
  }
}

}  // namespace
