// Codabar: start "A", the Codabar characters of the text, the modulo-16 check, stop "B".
#ifndef KAVREL_CODABAR_HPP
#define KAVREL_CODABAR_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Scratch units (16-bit) the export asks for a text of n bytes: n + 4.
std::optional<std::size_t> CodabarScratchUnits(std::size_t n) noexcept;

void EncodeCodabar(std::string_view text, GlyphSink& out) noexcept;

std::string Codabar(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_CODABAR_HPP
