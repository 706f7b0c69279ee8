// SPDX-License-Identifier: Apache-2.0
// The rows of Data Matrix and GS1 DataMatrix in the table of symbologies:
// their matrix encoders and their glyph strings for "Kavrel Matrix".
#ifndef KAVREL_DATAMATRIX_ROW_HPP
#define KAVREL_DATAMATRIX_ROW_HPP

#include <cstddef>
#include <optional>
#include <string_view>

#include "kavrel/datamatrix.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"

namespace kavrel::datamatrix {

// The module grids, without the quiet zone; a refused text leaves `out`
// empty and says why in the report (when there is one).
void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);
void EncodeGs1MatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);

// Their glyph strings: the grid with a quiet zone of kDataMatrixQuiet,
// options.line_break between the lines. GS1 DataMatrix's with
// human_readable gives the element strings' human-readable line (GS1-128's),
// which --text prints.
void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);
void EncodeGs1Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The longest glyph string, 144 x 144's (no rectangle or DMRE size is wider,
// and the human-readable line is far shorter), whatever the text.
std::optional<std::size_t> MaxGlyphs(std::size_t n) noexcept;

}  // namespace kavrel::datamatrix

#endif  // KAVREL_DATAMATRIX_ROW_HPP
