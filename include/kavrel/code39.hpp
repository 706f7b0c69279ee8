// Code 39, native and full ASCII, with the optional modulo-43 check character.
#ifndef KAVREL_CODE39_HPP
#define KAVREL_CODE39_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Scratch units (16-bit) the export asks for a text of n bytes: 2n + 3.
std::optional<std::size_t> Code39ScratchUnits(std::size_t n) noexcept;

// Start "*", the data, the check character when mode is 0 and check is 1,
// stop "*". Mode 1 draws native characters only (never a check character);
// every other mode draws full ASCII. Bytes 128 to 255 are left out.
void EncodeCode39(std::string_view text, std::int16_t mode, std::int16_t check, GlyphSink& out) noexcept;

std::string Code39(std::string_view text, std::int16_t mode = 1, std::int16_t check = 0);

}  // namespace kavrel

#endif  // KAVREL_CODE39_HPP
