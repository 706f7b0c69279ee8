// SPDX-License-Identifier: Apache-2.0
// What the row of Code 128 in the table of symbologies holds from this folder:
// its encoder with its report, and what each glyph of its font draws.
#ifndef KAVREL_CODE128_CODE128_ROW_HPP
#define KAVREL_CODE128_CODE128_ROW_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kavrel/pattern.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::code128 {

// EncodeCode128, refusing a text that holds a zero byte; notices of error
// triples, of a ready-made plan without a start symbol and of a symbol
// without data.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The start-set probe (KV_C128test) as the tool's command c128test, by the
// same contract: it draws nothing and refuses nothing.
void EncodeProbeCommand(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
std::optional<std::size_t> ProbeMaxGlyphs(std::size_t n) noexcept;

// A glyph one bar and the space after it, read back from the glyph rule; the
// final bar glyph the last bar of the stop pattern.
bool DrawCode128Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_CODE128_ROW_HPP
