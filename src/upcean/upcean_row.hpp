// SPDX-License-Identifier: Apache-2.0
// What the row of UPC/EAN in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_UPCEAN_UPCEAN_ROW_HPP
#define KAVREL_UPCEAN_UPCEAN_ROW_HPP

#include <cstdint>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::upcean {

// The four encoders, refusing a text of the wrong length (and an EAN-13 text
// whose first character is not a digit) with the reason; notices of the
// characters that are not digits.
void EncodeUpcARow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeUpcERow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeEan13Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeEan8Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The three guards, the add-on's gap, guard and delineator, and each digit
// glyph the modules of its digit in its set.
// UPC-A, UPC-E, EAN-13 and EAN-8 share this font.
bool DrawUpcEanGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_UPCEAN_ROW_HPP
