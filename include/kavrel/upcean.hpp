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

// The same symbols for the font "Kavrel EAN UPC Text", in the GS1 layout:
// quiet zones included, since the digits outside the bars stand in them
// (EAN-13's leading digit, UPC-A's and UPC-E's number system and check
// digit), so the glyph string needs no spaces around it. EAN-13 and UPC-A
// give 17 glyphs, UPC-E 10 (at most kTextFontMaxGlyphs). The text as above;
// one the plain encoder cannot draw whole (of the wrong length, or with a
// character that is not a digit) gives nothing. EAN-8 needs no glyph string
// of its own: Ean8's is the text font's too, its quiet zones the spaces.
inline constexpr std::size_t kTextFontMaxGlyphs = 17;
void EncodeUpcAText(std::string_view text, GlyphSink& out) noexcept;
void EncodeUpcEText(std::string_view text, GlyphSink& out) noexcept;
void EncodeEan13Text(std::string_view text, GlyphSink& out) noexcept;

std::string UpcAText(std::string_view text);
std::string UpcEText(std::string_view text);
std::string Ean13Text(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_UPCEAN_HPP
