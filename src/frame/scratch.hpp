// The scratch buffer each export asks for, in 16-bit units (two bytes each),
// for a text of n bytes. These sizes are part of how the exports behave (a
// size that cannot be had gives a null result), so they stay as they are,
// above each encoder's own bound on its glyph string. Nothing when the size
// overflows.
#ifndef KAVREL_FRAME_SCRATCH_HPP
#define KAVREL_FRAME_SCRATCH_HPP

#include <cstddef>
#include <optional>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/imb.hpp"

namespace kavrel::frame {

// Code 39: 2n + 3 units, twice its 2n + 3 glyphs.
constexpr std::optional<std::size_t> Code39ScratchUnits(std::size_t n) noexcept { return CheckedLinear(2, n, 3); }

// Code 128: its 9n + 10 glyphs held by (9n + 11) / 2 units.
constexpr std::optional<std::size_t> Code128ScratchUnits(std::size_t n) noexcept {
  const std::optional<std::size_t> glyphs = CheckedLinear(9, n, 11);
  if (!glyphs) return std::nullopt;
  return *glyphs / 2;
}

// The Code 128 probe: 3n + 40 units for its four glyphs at most.
constexpr std::optional<std::size_t> C128TestScratchUnits(std::size_t n) noexcept { return CheckedLinear(3, n, 40); }

// Interleaved 2 of 5, POSTNET, Codabar and UPC/EAN: n + 4 units.
constexpr std::optional<std::size_t> LinearScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

// GS1-128 and its line: a fixed size, for their fixed bounds.
constexpr std::optional<std::size_t> Gs1128ScratchUnits(std::size_t) noexcept { return (kGs1128MaxGlyphs + 1) / 2; }
constexpr std::optional<std::size_t> Gs1128TextScratchUnits(std::size_t) noexcept {
  return (kGs1128MaxTextLength + 1) / 2;
}

// The Intelligent Mail barcode: 33 units, 66 bytes, for its 65 glyphs.
constexpr std::optional<std::size_t> ImbScratchUnits(std::size_t) noexcept { return (kImbBars + 1) / 2; }

}  // namespace kavrel::frame

#endif  // KAVREL_FRAME_SCRATCH_HPP
