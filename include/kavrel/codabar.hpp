// SPDX-License-Identifier: Apache-2.0
// Codabar: start "A", the Codabar characters of the text, the modulo-16 check, stop "B".
#ifndef KAVREL_CODABAR_HPP
#define KAVREL_CODABAR_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// The most glyphs a text of n bytes gives: n + 3 (the text, start, check and
// stop); nothing when that overflows.
std::optional<std::size_t> CodabarMaxGlyphs(std::size_t n) noexcept;

// Every character that is not a Codabar character is left out.
void EncodeCodabar(std::string_view text, GlyphSink& out) noexcept;
std::string Codabar(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_CODABAR_HPP
