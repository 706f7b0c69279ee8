// SPDX-License-Identifier: Apache-2.0
// The USPS Intelligent Mail barcode (IMb, USPS-B-3200): a 20-digit tracking
// code and a routing code of 0, 5, 9 or 11 digits in 65 bars of four states.
//
// The glyph string is one glyph a bar, left to right, the letters USPS's own
// documents use for the states: "F" full (ascender and descender), "A"
// ascender, "D" descender, "T" tracker (the middle part only). Set in the
// "Kavrel IMb" font it draws the symbol; the renderer draws it to the USPS
// dimensions. POSTNET, which IMb replaced, is in kavrel/postnet.hpp.
#ifndef KAVREL_IMB_HPP
#define KAVREL_IMB_HPP

#include <cstddef>
#include <optional>
#include <string_view>

#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/postnet.hpp"

namespace kavrel {

inline constexpr std::size_t kImbBars = 65;

// The USPS dimensions of an IMb in units of 1/12000 inch, the units of the
// POSTNET geometry: bars 0.020 inch wide at 22 to the inch (a bar and the
// space after it 545 units, 22.02 to the inch), full bars 0.145 inch,
// trackers 0.048 inch centred between them, ascenders and descenders from the
// tracker to the full bar's top or bottom (0.0965 inch); quiet zones of
// 0.125 inch left and right and 0.028 inch above and below.
inline constexpr PostNetGeometry kImbGeometry{
    .bar = 240, .pitch = 545, .full = 1740, .half = 1158, .quiet = 1500, .tracker = 576, .quiet_vertical = 336};

// The text: the 20 digits of the tracking code (barcode identifier, service
// type, mailer id and serial number; the second digit 0 to 4), then the 0, 5,
// 9 or 11 digits of the routing code (ZIP Code, ZIP+4, ZIP+4 and delivery
// point). A single hyphen or space may stand between any two digits, so
// "01234567094987654321-01234567891", "01234567094987654321 01234-5678-91"
// and the 31 digits run together are the same code. Anything else is
// refused: a character that is not a digit (its position counted from 1), a
// hyphen or space that does not stand between two digits, a number of digits
// that is not 20, 25, 29 or 31, a second digit above 4.
//
// The glyphs, or the refusal; `digits` holds the 20 to 31 digits drawn.
EncodeResult Imb(std::string_view text);
// The same from the two parts apart, each of them with hyphens and spaces
// between its digits as above; an empty routing code is none.
EncodeResult Imb(std::string_view tracking, std::string_view routing);

// Writes the 65 glyphs of an accepted text into `out`, and nothing for a
// refused one; says whether it was accepted. Allocates nothing.
bool EncodeImb(std::string_view text, GlyphSink& out) noexcept;

// Always 65.
std::optional<std::size_t> ImbMaxGlyphs(std::size_t n) noexcept;

}  // namespace kavrel

#endif  // KAVREL_IMB_HPP
