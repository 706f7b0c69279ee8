// SPDX-License-Identifier: Apache-2.0
// What the row of the Intelligent Mail barcode in the table of symbologies
// holds from this folder: its encoder with its report, and what each glyph of
// its font draws.
#ifndef KAVREL_IMB_IMB_ROW_HPP
#define KAVREL_IMB_IMB_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::imb {

// Imb: the 65 glyphs, or the refusal naming the fault; with options.routing
// the text is the tracking code and the two parts are read apart. No
// notices: a code is drawn whole or refused. Without a report it allocates
// nothing.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// "F", "A", "D" and "T": one bar of its state, 1 module wide, and the space
// after it.
bool DrawImbGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::imb

#endif  // KAVREL_IMB_IMB_ROW_HPP
