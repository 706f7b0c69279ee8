// SPDX-License-Identifier: Apache-2.0
// What the row of GS1-128 in the table of symbologies holds from this folder:
// its encoder with its report. It draws with the glyphs of the Code 128 font.
#ifndef KAVREL_GS1_GS1_ROW_HPP
#define KAVREL_GS1_GS1_ROW_HPP

#include <string_view>

#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::gs1 {

// The GS1-128 glyph string, or with options.human_readable its human-readable
// line in its place; the report's caption is the line. A text that breaks
// the GS1 rules is refused with the reason, naming the AI (and the right
// check digit).
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

}  // namespace kavrel::gs1

#endif  // KAVREL_GS1_GS1_ROW_HPP
