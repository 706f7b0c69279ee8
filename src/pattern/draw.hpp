// SPDX-License-Identifier: Apache-2.0
// The building blocks every symbology's drawer writes its glyphs with.
#ifndef KAVREL_PATTERN_DRAW_HPP
#define KAVREL_PATTERN_DRAW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"

namespace kavrel::pattern {

constexpr Ink Other(Ink ink) noexcept { return ink == Ink::kSpace ? Ink::kBar : Ink::kSpace; }

// Alternating bars and spaces, starting with `first`: an element of `wide`
// modules for each `wide_flag` in flags, of 1 module for every other flag.
inline void AddWideNarrow(Pattern& out, std::string_view flags, char wide_flag, Ink first, std::uint32_t wide) {
  Ink ink = first;
  for (char f : flags) {
    out.Add(ink, f == wide_flag ? wide : 1);
    ink = Other(ink);
  }
}

// One module per flag: '1' bar, anything else space.
inline void AddModules(Pattern& out, std::string_view modules) {
  for (char m : modules) out.Add(m == '1' ? Ink::kBar : Ink::kSpace, 1);
}

}  // namespace kavrel::pattern

#endif  // KAVREL_PATTERN_DRAW_HPP
