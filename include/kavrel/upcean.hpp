// SPDX-License-Identifier: Apache-2.0
// UPC-A, UPC-E, EAN-13 and EAN-8, each given without its check digit.
#ifndef KAVREL_UPCEAN_HPP
#define KAVREL_UPCEAN_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// The most glyphs a text of n bytes gives: n + 4, and never more than 15 (two
// guards, twelve digits and the centre guard of UPC-A and EAN-13); a text of
// a length no encoder takes gives none.
std::optional<std::size_t> UpcEanMaxGlyphs(std::size_t n) noexcept;

// Each text is given without its check digit, which is computed. A text of
// the wrong length is rejected: nothing is written, and the glyph string is
// empty. UPC-A takes 11 characters, UPC-E 6, EAN-13 12, EAN-8 7; an EAN-13
// text whose first character is not a digit is rejected too, since only a
// digit chooses a parity pattern. Any other character that is not a digit is
// left out of the drawing but keeps its place (the half it falls in, the
// centre guard, its parity letter) and counts in the check digit by its code
// minus 48, bytes 128 to 255 as negative codes. The glyph string holds at most
// 15 glyphs.
void EncodeUpcA(std::string_view text, GlyphSink& out) noexcept;
void EncodeUpcE(std::string_view text, GlyphSink& out) noexcept;
void EncodeEan13(std::string_view text, GlyphSink& out) noexcept;
void EncodeEan8(std::string_view text, GlyphSink& out) noexcept;

std::string UpcA(std::string_view text);
std::string UpcE(std::string_view text);
std::string Ean13(std::string_view text);
std::string Ean8(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_UPCEAN_HPP
