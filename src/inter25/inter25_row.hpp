// SPDX-License-Identifier: Apache-2.0
// What the row of Interleaved 2 of 5 in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_INTER25_INTER25_ROW_HPP
#define KAVREL_INTER25_INTER25_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::inter25 {

// EncodeInter25 with named options, with notices of an encoding cut short at
// a non-digit and of a symbol without any digit of the text.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// Start and stop; a pair glyph its five elements, read back from its code by
// the rule the pair table is built with.
bool DrawInter25Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::inter25

#endif  // KAVREL_INTER25_INTER25_ROW_HPP
