// POSTNET: the digits of a postal code framed by "*", with the correction digit.
#ifndef KAVREL_POSTNET_HPP
#define KAVREL_POSTNET_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Scratch units (16-bit) the export asks for a text of n bytes: n + 4.
std::optional<std::size_t> PostNetScratchUnits(std::size_t n) noexcept;

void EncodePostNet(std::string_view text, GlyphSink& out) noexcept;

std::string PostNet(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_POSTNET_HPP
