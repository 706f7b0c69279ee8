// The rows of Data Matrix and GS1 DataMatrix in the symbology table.
#ifndef KAVREL_DATAMATRIX_ROW_HPP
#define KAVREL_DATAMATRIX_ROW_HPP

#include <string_view>

#include "kavrel/datamatrix.hpp"
#include "kavrel/symbology.hpp"
#include "symbology/matrix_row.hpp"

namespace kavrel::datamatrix {

void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);
void EncodeGs1MatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report);

// GS1 DataMatrix's `encode`: the glyph string, or with human_readable the
// element strings' human-readable line (GS1-128's), which --text prints.
void EncodeGs1Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report);

// The largest symbol, 144 x 144: no rectangle or DMRE size is wider (and
// GS1-128's human-readable line is far shorter).
inline constexpr auto kMaxGlyphs = MatrixRowMaxGlyphs<144, 144, kDataMatrixQuiet>;

}  // namespace kavrel::datamatrix

#endif  // KAVREL_DATAMATRIX_ROW_HPP
