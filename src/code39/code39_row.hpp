// SPDX-License-Identifier: Apache-2.0
// What the row of Code 39 in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_CODE39_CODE39_ROW_HPP
#define KAVREL_CODE39_CODE39_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::code39 {

// EncodeCode39 with named options: refuses a check character without full
// ASCII; notices of the characters left out and of a symbol without data.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// A native glyph's nine elements from its first bar, then the narrow gap; "*"
// draws start and stop.
bool DrawCode39Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::code39

#endif  // KAVREL_CODE39_CODE39_ROW_HPP
