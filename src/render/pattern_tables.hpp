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

}  // namespace kavrel::render::tables

#endif  // KAVREL_RENDER_PATTERN_TABLES_HPP
