// SPDX-License-Identifier: Apache-2.0
// POSTNET: the digits of a postal code framed by "*", with the correction digit.
#ifndef KAVREL_POSTNET_HPP
#define KAVREL_POSTNET_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// The USPS geometry of a POSTNET symbol, in units of 1/12000 inch (the units
// of Kavrel's POSTNET font at 12 pt): bars 0.020 inch wide at 22 to the inch
// (a bar and the space after it 1/22 inch), full bars 0.125 inch and half bars
// 0.050 inch tall, quiet zones of 1/8 inch. The renderer draws a POSTNET
// picture in these proportions, a module being the width of a bar.
//
// The Intelligent Mail barcode (kavrel/imb.hpp) has its own geometry of the
// same kind, with a tracker and vertical quiet zones: there `half` is the
// height of an ascender or descender, and its bars of four states stand
// round the tracker, centred in the full bar.
struct PostNetGeometry {
  int bar = 240;
  int pitch = 545;
  int full = 1500;
  int half = 600;
  int quiet = 1500;
  int tracker = 0;         // four-state symbols: the tracker's height; 0: two-state (POSTNET)
  int quiet_vertical = 0;  // above and below the bars; 0: the picture's margin alone
};
inline constexpr PostNetGeometry kPostNetGeometry{};

// The most glyphs a text of n bytes gives: n + 3 (its digits, the correction
// digit and the two frames); nothing when that overflows.
std::optional<std::size_t> PostNetMaxGlyphs(std::size_t n) noexcept;

// Every character that is not a digit is left out.
void EncodePostNet(std::string_view text, GlyphSink& out) noexcept;
std::string PostNet(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_POSTNET_HPP
