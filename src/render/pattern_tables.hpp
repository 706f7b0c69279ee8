// The bar-and-space patterns the barcode fonts draw for their glyphs.
#ifndef KAVREL_RENDER_PATTERN_TABLES_HPP
#define KAVREL_RENDER_PATTERN_TABLES_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kavrel/pattern.hpp"

namespace kavrel::render::tables {

// Interleaved 2 of 5 digit patterns (ISO/IEC 16390): five elements, two wide.
inline constexpr std::array<std::string_view, 10> Inter25DigitPatterns = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

inline constexpr unsigned char kInter25Start = 'a';  // narrow bar, space, bar, space
inline constexpr unsigned char kInter25Stop = 'b';   // wide bar, narrow space, narrow bar

// A pair glyph draws five elements: the first glyph (codes 33 to 64) bar 1,
// space 1, bar 2, space 2, bar 3 of the pair; the second (65 to 96) space 3,
// bar 4, space 4, bar 5, space 5. Its code less the base is the five flags,
// the first element the most significant.
inline constexpr unsigned char kInter25FirstBase = 33;
inline constexpr unsigned char kInter25SecondBase = 65;

// The pair glyphs that some digit pair uses: 28 first and 28 second glyphs.
// The four codes of each range left out would need three wide bars or three
// wide spaces in one digit, and the font has no glyph for them.
constexpr std::array<bool, 64> ComputeInter25Used() {
  std::array<bool, 64> used{};
  auto wide = [](std::string_view p, int i) { return p[static_cast<std::size_t>(i)] == '1' ? 1 : 0; };
  for (int a = 0; a < 10; ++a) {
    for (int b = 0; b < 10; ++b) {
      const std::string_view bars = Inter25DigitPatterns[static_cast<std::size_t>(a)];
      const std::string_view spaces = Inter25DigitPatterns[static_cast<std::size_t>(b)];
      // Drawing order: b1 s1 b2 s2 b3 | s3 b4 s4 b5 s5.
      const int first = wide(bars, 0) << 4 | wide(spaces, 0) << 3 | wide(bars, 1) << 2 | wide(spaces, 1) << 1 |
                        wide(bars, 2);
      const int second = wide(spaces, 2) << 4 | wide(bars, 3) << 3 | wide(spaces, 3) << 2 | wide(bars, 4) << 1 |
                         wide(spaces, 4);
      used[static_cast<std::size_t>(first)] = true;
      used[static_cast<std::size_t>(32 + second)] = true;
    }
  }
  return used;
}
inline constexpr std::array<bool, 64> Inter25UsedGlyphs = ComputeInter25Used();

struct Inter25Half {
  Ink first;                    // the ink of the first of the five elements
  std::array<char, 6> flags;    // five wide/narrow flags and a terminating zero
};

constexpr std::optional<Inter25Half> Inter25GlyphHalf(unsigned char glyph) noexcept {
  if (glyph < kInter25FirstBase || glyph >= kInter25FirstBase + 64) return std::nullopt;
  const int index = glyph - kInter25FirstBase;
  if (!Inter25UsedGlyphs[static_cast<std::size_t>(index)]) return std::nullopt;
  const int bits = index % 32;
  Inter25Half half{index < 32 ? Ink::kBar : Ink::kSpace, {}};
  for (int i = 0; i < 5; ++i) half.flags[static_cast<std::size_t>(i)] = (bits >> (4 - i)) & 1 ? '1' : '0';
  return half;
}

// Code 128: each glyph draws one bar of 1 to 4 modules and the space after
// it, at code 32 + 4 (bar - 1) + space; bar 2, space 2 is drawn by "f"
// instead of code 38. Bar 3 or 4 with space 4 occur in no symbol and have no
// glyph. The stop pattern's last glyph "1" draws its final bar of 2 modules.
struct Code128Pair {
  std::uint8_t bar;    // 0: no glyph
  std::uint8_t space;
};
inline constexpr unsigned char kCode128FinalBar = '1';
inline constexpr unsigned char kCode128TwoTwo = 'f';

constexpr std::array<Code128Pair, 256> ComputeCode128Pairs() {
  std::array<Code128Pair, 256> pairs{};
  for (int bar = 1; bar <= 4; ++bar) {
    for (int space = 1; space <= 4; ++space) {
      if (bar >= 3 && space == 4) continue;
      const int code = bar == 2 && space == 2 ? kCode128TwoTwo : 32 + 4 * (bar - 1) + space;
      pairs[static_cast<std::size_t>(code)] = {static_cast<std::uint8_t>(bar), static_cast<std::uint8_t>(space)};
    }
  }
  return pairs;
}
inline constexpr std::array<Code128Pair, 256> Code128GlyphPairs = ComputeCode128Pairs();

// UPC/EAN number set A (ISO/IEC 15420), one flag per module, space first; the
// font draws it at "0" to "9" (left half, odd parity).
inline constexpr std::array<std::string_view, 10> UpcEanSetA = {
    "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011",
};

// Set C (right half, ":" to "C") is set A with bars and spaces exchanged; set
// B (left half, even parity, "D" to "M") is set C read backwards.
struct UpcEanSets {
  std::array<std::array<char, 8>, 10> b{};
  std::array<std::array<char, 8>, 10> c{};
};
constexpr UpcEanSets ComputeUpcEanSets() {
  UpcEanSets sets;
  for (std::size_t d = 0; d < 10; ++d) {
    for (std::size_t m = 0; m < 7; ++m) {
      const char inverse = UpcEanSetA[d][m] == '1' ? '0' : '1';
      sets.c[d][m] = inverse;
      sets.b[d][6 - m] = inverse;
    }
  }
  return sets;
}
inline constexpr UpcEanSets UpcEanDerivedSets = ComputeUpcEanSets();

inline constexpr std::string_view kUpcEanNormalGuard = "101";     // "."
inline constexpr std::string_view kUpcEanCentreGuard = "01010";   // "/"
inline constexpr std::string_view kUpcEEndGuard = "010101";       // "-"

// The modules a UPC/EAN glyph draws; empty when the font has no such glyph.
constexpr std::string_view UpcEanGlyphModules(unsigned char glyph) noexcept {
  if (glyph == '.') return kUpcEanNormalGuard;
  if (glyph == '/') return kUpcEanCentreGuard;
  if (glyph == '-') return kUpcEEndGuard;
  if (glyph >= '0' && glyph <= '9') return UpcEanSetA[glyph - '0'];
  if (glyph >= ':' && glyph <= 'C') return {UpcEanDerivedSets.c[glyph - ':'].data(), 7};
  if (glyph >= 'D' && glyph <= 'M') return {UpcEanDerivedSets.b[glyph - 'D'].data(), 7};
  return {};
}

}  // namespace kavrel::render::tables

#endif  // KAVREL_RENDER_PATTERN_TABLES_HPP
