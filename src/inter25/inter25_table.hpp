// SPDX-License-Identifier: Apache-2.0
// The Interleaved 2 of 5 font: the glyph pair that draws each digit pair, and
// the start and stop glyphs.
#ifndef KAVREL_INTER25_INTER25_TABLE_HPP
#define KAVREL_INTER25_INTER25_TABLE_HPP

#include <array>
#include <cstddef>
#include <string_view>

#include "ascii/ascii.hpp"

namespace kavrel::inter25 {

// The five elements of each digit, "W" wide and "N" narrow: the digit patterns
// of Interleaved 2 of 5 (ISO/IEC 16390). The first digit of a pair lends its
// pattern to the five bars, the second to the five spaces between them.
inline constexpr std::array<std::string_view, 10> Inter25DigitPatterns = {
    "NNWWN",  // 0
    "WNNNW",  // 1
    "NWNNW",  // 2
    "WWNNN",  // 3
    "NNWNW",  // 4
    "WNWNN",  // 5
    "NWWNN",  // 6
    "NNNWW",  // 7
    "WNNWN",  // 8
    "NWNWN",  // 9
};

// The two glyphs that draw one digit pair, first glyph then second.
struct PairGlyphs {
  char first;
  char second;
};

using PairGlyphTable = std::array<std::array<PairGlyphs, 10>, 10>;

// The font's rule: the pair's ten elements in drawing order (bar 1 of the first
// digit, space 1 of the second, bar 2, space 2, ... space 5), wide read as 1.
// Elements 1 to 5 are a five-bit number (element 1 the high bit) added to
// kFirstGlyphBase for the first glyph, which draws bar, space, bar, space,
// bar; elements 6 to 10 the same, added to kSecondGlyphBase, for the second,
// which draws space, bar, space, bar, space.
inline constexpr int kFirstGlyphBase = 33;
inline constexpr int kSecondGlyphBase = 65;
inline constexpr int kElementsPerGlyph = 5;

constexpr PairGlyphTable BuildPairGlyphs() {
  PairGlyphTable table{};
  for (std::size_t first = 0; first < 10; ++first) {
    for (std::size_t second = 0; second < 10; ++second) {
      int bits[2] = {0, 0};
      for (std::size_t e = 0; e < 10; ++e) {
        const std::string_view digit = Inter25DigitPatterns[e % 2 == 0 ? first : second];
        const int wide = digit[e / 2] == 'W' ? 1 : 0;
        bits[e / 5] = bits[e / 5] * 2 + wide;
      }
      table[first][second] = {static_cast<char>(kFirstGlyphBase + bits[0]),
                              static_cast<char>(kSecondGlyphBase + bits[1])};
    }
  }
  return table;
}

// Indexed by the first and the second digit of a pair.
inline constexpr PairGlyphTable Inter25PairGlyphs = BuildPairGlyphs();

inline constexpr char kStartGlyph = 'a';
inline constexpr char kStopGlyph = 'b';
// What start and stop draw, from a bar, "W" wide and "N" narrow.
inline constexpr std::string_view kStartElements = "NNNN";
inline constexpr std::string_view kStopElements = "WNN";

// Which codes of the two glyph ranges some digit pair uses, computed from the
// pair table: 28 of the 32 codes of each range. The four left out would need
// three wide bars or three wide spaces in one digit; the font has no glyph
// for them.
struct UsedPairGlyphs {
  std::array<bool, 32> first{};
  std::array<bool, 32> second{};
};
constexpr UsedPairGlyphs ComputeUsedPairGlyphs() {
  UsedPairGlyphs used;
  for (const auto& row : Inter25PairGlyphs) {
    for (const PairGlyphs& g : row) {
      used.first[static_cast<std::size_t>(g.first - kFirstGlyphBase)] = true;
      used.second[static_cast<std::size_t>(g.second - kSecondGlyphBase)] = true;
    }
  }
  return used;
}
inline constexpr UsedPairGlyphs Inter25UsedPairGlyphs = ComputeUsedPairGlyphs();

constexpr bool PatternsHaveTwoWideElements() {
  for (std::string_view p : Inter25DigitPatterns) {
    int wide = 0;
    for (char e : p) {
      if (e != 'W' && e != 'N') return false;
      wide += e == 'W' ? 1 : 0;
    }
    if (p.size() != 5 || wide != 2) return false;
  }
  return true;
}
static_assert(PatternsHaveTwoWideElements());
static_assert(Inter25PairGlyphs[1][2].first == '3' && Inter25PairGlyphs[1][2].second == 'D');
static_assert(Inter25PairGlyphs[7][0].first == '!' && Inter25PairGlyphs[7][0].second == '_');

// The modulo-10 check digit ("0" to "9") of the digit string made of an
// optional leading "0" and the text: weight 3 on its 1st, 3rd, 5th ...
// character, weight 1 on the others. Only digits are ever drawn with their
// check digit; any other character counts 0, so every text has a defined sum.
constexpr char Inter25CheckDigit(std::string_view text, bool leading_zero) noexcept {
  int sum = 0;                                  // kept modulo 10
  std::size_t position = leading_zero ? 1 : 0;  // the leading "0" adds nothing
  for (char ch : text) {
    const int value = ascii::IsDigit(ch) ? ch - '0' : 0;
    sum = (sum + (position % 2 == 0 ? 3 : 1) * value) % 10;
    ++position;
  }
  return static_cast<char>('0' + (10 - sum) % 10);
}

static_assert(Inter25CheckDigit("1234567", false) == '0');
static_assert(Inter25CheckDigit("12345670", true) == '8');

}  // namespace kavrel::inter25

#endif  // KAVREL_INTER25_INTER25_TABLE_HPP
