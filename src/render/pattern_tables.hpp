// The bar-and-space patterns the barcode fonts draw for their glyphs.
#ifndef KAVREL_RENDER_PATTERN_TABLES_HPP
#define KAVREL_RENDER_PATTERN_TABLES_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kavrel/pattern.hpp"

namespace kavrel::render::tables {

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
