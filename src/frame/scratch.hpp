// SPDX-License-Identifier: Apache-2.0
// The scratch buffer each export asks for, in 16-bit units (two bytes each),
// for a text of n bytes: each export's descriptor writes its formula, and
// frame/export_table.hpp holds them as ScratchOf_<export>. These sizes are
// part of how the exports behave (a size that cannot be had gives a null
// result), so they stay as they are, above each encoder's own bound on its
// glyph string. Nothing when the size overflows. The helpers of the formulas:
#ifndef KAVREL_FRAME_SCRATCH_HPP
#define KAVREL_FRAME_SCRATCH_HPP

#include <cstddef>
#include <optional>

#include "kavrel/glyph_sink.hpp"

namespace kavrel::frame {

// Half of a byte count, rounded down, in units: Code 128's 9n + 10 glyphs
// held by (9n + 11) / 2 units.
constexpr std::optional<std::size_t> Halved(std::optional<std::size_t> bytes) noexcept {
  if (!bytes) return std::nullopt;
  return *bytes / 2;
}

}  // namespace kavrel::frame

#endif  // KAVREL_FRAME_SCRATCH_HPP
