// SPDX-License-Identifier: Apache-2.0
#include "inter25/inter25_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

namespace {

using kavrel::inter25::Inter25CheckDigit;
using kavrel::inter25::Inter25PairGlyphs;

// The pair-glyph table as the font's documentation publishes it, typed in
// from that table independently of the digit patterns: row first digit,
// column second digit, the codes of the first and the second glyph.
constexpr int kPublished[10][10][2] = {
    {{34, 93}, {42, 74}, {36, 74}, {44, 73}, {34, 90}, {42, 89}, {36, 89}, {34, 78}, {42, 77}, {36, 77}},
    {{49, 87}, {57, 68}, {51, 68}, {59, 67}, {49, 84}, {57, 83}, {51, 83}, {49, 72}, {57, 71}, {51, 71}},
    {{37, 87}, {45, 68}, {39, 68}, {47, 67}, {37, 84}, {45, 83}, {39, 83}, {37, 72}, {45, 71}, {39, 71}},
    {{53, 85}, {61, 66}, {55, 66}, {63, 65}, {53, 82}, {61, 81}, {55, 81}, {53, 70}, {61, 69}, {55, 69}},
    {{34, 87}, {42, 68}, {36, 68}, {44, 67}, {34, 84}, {42, 83}, {36, 83}, {34, 72}, {42, 71}, {36, 71}},
    {{50, 85}, {58, 66}, {52, 66}, {60, 65}, {50, 82}, {58, 81}, {52, 81}, {50, 70}, {58, 69}, {52, 69}},
    {{38, 85}, {46, 66}, {40, 66}, {48, 65}, {38, 82}, {46, 81}, {40, 81}, {38, 70}, {46, 69}, {40, 69}},
    {{33, 95}, {41, 76}, {35, 76}, {43, 75}, {33, 92}, {41, 91}, {35, 91}, {33, 80}, {41, 79}, {35, 79}},
    {{49, 93}, {57, 74}, {51, 74}, {59, 73}, {49, 90}, {57, 89}, {51, 89}, {49, 78}, {57, 77}, {51, 77}},
    {{37, 93}, {45, 74}, {39, 74}, {47, 73}, {37, 90}, {45, 89}, {39, 89}, {37, 78}, {45, 77}, {39, 77}},
};

// The table built from the digit patterns agrees with the published one, so a
// mistyped element of a digit pattern cannot go unnoticed.
TEST(Inter25PairGlyphs, MatchesThePublishedTable) {
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      SCOPED_TRACE(::testing::Message() << "pair " << a << b);
      EXPECT_EQ(Inter25PairGlyphs[a][b].first, kPublished[a][b][0]);
      EXPECT_EQ(Inter25PairGlyphs[a][b].second, kPublished[a][b][1]);
    }
  }
}

// Every pair has its own glyph pair, and each glyph range uses exactly the 28
// codes that need no three wide bars or three wide spaces in one digit.
TEST(Inter25PairGlyphs, GlyphsAreDistinctAndInTheirRanges) {
  std::set<std::pair<char, char>> pairs;
  std::set<int> firsts, seconds;
  for (const auto& row : Inter25PairGlyphs) {
    for (const auto& g : row) {
      pairs.insert({g.first, g.second});
      firsts.insert(g.first);
      seconds.insert(g.second);
    }
  }
  EXPECT_EQ(pairs.size(), 100u);
  std::set<int> expect_firsts, expect_seconds;
  for (int c = 33; c <= 64; ++c)
    if (c != 54 && c != 56 && c != 62 && c != 64) expect_firsts.insert(c);
  for (int c = 65; c <= 96; ++c)
    if (c != 86 && c != 88 && c != 94 && c != 96) expect_seconds.insert(c);
  EXPECT_EQ(firsts, expect_firsts);
  EXPECT_EQ(seconds, expect_seconds);
}

// The check digit as it is usually stated: weight 3 on the last digit of the
// data and on every second one before it, counted from the right.
char CheckDigitFromTheRight(const std::string& digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const bool weight3 = (digits.size() - 1 - i) % 2 == 0;
    sum += (digits[i] - '0') * (weight3 ? 3 : 1);
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

TEST(Inter25CheckDigit, AgreesWithTheWeightsCountedFromTheRight) {
  std::string digits;
  for (int len = 1; len <= 40; ++len) {
    digits += static_cast<char>('0' + (len * 7 + 3) % 10);
    // The leading "0" that makes an odd digit string adds nothing.
    const bool leading_zero = len % 2 == 0;
    EXPECT_EQ(Inter25CheckDigit(digits, leading_zero), CheckDigitFromTheRight(digits)) << digits;
  }
}

// Non-digits count 0: every byte, 128 to 255 included, gives a defined digit.
TEST(Inter25CheckDigit, EveryByteGivesADigit) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const char d = Inter25CheckDigit(all, false);
  EXPECT_EQ(d, Inter25CheckDigit("0123456789", false));  // the same digits at the same positions
  EXPECT_EQ(Inter25CheckDigit("1x2", false), Inter25CheckDigit("102", false));
}

}  // namespace
