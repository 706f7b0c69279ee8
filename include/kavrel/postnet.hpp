// POSTNET: the digits of a postal code framed by "*", with the correction digit.
#ifndef KAVREL_POSTNET_HPP
#define KAVREL_POSTNET_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// The most glyphs a text of n bytes gives: n + 3 (its digits, the correction
// digit and the two frames); nothing when that overflows.
std::optional<std::size_t> PostNetMaxGlyphs(std::size_t n) noexcept;

// Every character that is not a digit is left out.
void EncodePostNet(std::string_view text, GlyphSink& out) noexcept;
std::string PostNet(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_POSTNET_HPP
