// SPDX-License-Identifier: Apache-2.0
// What the row of POSTNET in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_POSTNET_POSTNET_ROW_HPP
#define KAVREL_POSTNET_POSTNET_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::postnet {

// EncodePostNet, with notices of the characters left out and of a symbol
// without a digit.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The frame glyph one full bar, a digit glyph its five bars; each bar is
// followed by its space.
bool DrawPostNetGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::postnet

#endif  // KAVREL_POSTNET_POSTNET_ROW_HPP
