// SPDX-License-Identifier: Apache-2.0
// What the row of Codabar in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_CODABAR_CODABAR_ROW_HPP
#define KAVREL_CODABAR_CODABAR_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::codabar {

// EncodeCodabar, with notices of the characters left out, of the start/stop
// letters drawn inside the data, and of a symbol without data.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// A Codabar character's seven elements from its first bar, then the narrow
// gap; every glyph is the character it draws.
bool DrawCodabarGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::codabar

#endif  // KAVREL_CODABAR_CODABAR_ROW_HPP
