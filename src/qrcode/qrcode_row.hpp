// SPDX-License-Identifier: Apache-2.0
// The row of QR Code in the table of symbologies: its matrix encoder and its
// glyph string for "Kavrel Matrix".
#ifndef KAVREL_QRCODE_ROW_HPP
#define KAVREL_QRCODE_ROW_HPP

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/qrcode.hpp"

namespace kavrel::qr {

// The encoder's options from the row's (qr_level, qr_version, boost_ecc,
// qr_mask, gs1); nothing for a level outside 0 to 3.
std::optional<QrOptions> OptionsOf(const EncodeOptions& options) noexcept;

// The data a row's text stands for: the text itself, or with
// options.digital_link the Digital Link URI of its element strings (into
// `uri`); nothing, with the reason in `refusal`, when that is refused.
std::optional<std::string_view> DataOf(std::string_view text, const EncodeOptions& options, std::string& uri,
                                       std::string& refusal);

// The module grid, without the quiet zone; a refused text leaves `out`
// empty and says why in the report (when there is one).
void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);

// The module grids of the text's Structured Append series
// (EncodeQrStructuredAppend): `count` symbols, or with 0 the fewest that
// hold it; a refusal leaves `out` empty.
void EncodeSeriesMatrixRow(std::string_view text, const EncodeOptions& options, int count, std::vector<Matrix>& out,
                           EncodeReport* report);

// Its glyph string: the grid with a quiet zone of kQrQuiet, options.line_break
// between the lines.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The longest glyph string, version 40's, whatever the text.
std::optional<std::size_t> MaxGlyphs(std::size_t n) noexcept;

}  // namespace kavrel::qr

#endif  // KAVREL_QRCODE_ROW_HPP
