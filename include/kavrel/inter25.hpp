// Interleaved 2 of 5 with the optional modulo-10 check digit.
#ifndef KAVREL_INTER25_HPP
#define KAVREL_INTER25_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Scratch units (16-bit) the export asks for a text of n bytes: n + 4.
std::optional<std::size_t> Inter25ScratchUnits(std::size_t n) noexcept;

// Start "a", the digit pairs, stop "b". check 0: no check digit; any other
// value adds it. Stops early, without "b", at a pair holding a non-digit.
void EncodeInter25(std::string_view text, std::int16_t check, GlyphSink& out) noexcept;

std::string Inter25(std::string_view text, std::int16_t check = 1);

}  // namespace kavrel

#endif  // KAVREL_INTER25_HPP
