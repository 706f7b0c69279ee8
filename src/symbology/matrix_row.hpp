// SPDX-License-Identifier: Apache-2.0
// The glyph string of a two-dimensional row: its matrix encoder, then the
// matrix as glyphs of "Kavrel Matrix" (kavrel/matrix.hpp).
#ifndef KAVREL_SYMBOLOGY_MATRIX_ROW_HPP
#define KAVREL_SYMBOLOGY_MATRIX_ROW_HPP

#include <string_view>

#include "kavrel/matrix.hpp"
#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// A row's `encode` from its `encode_matrix` and its quiet zone.
template <void (*kEncodeMatrix)(std::string_view, const EncodeOptions&, Matrix&, EncodeReport*), int kQuiet>
void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  Matrix matrix;
  kEncodeMatrix(text, options, matrix, report);
  if (matrix.empty()) return;  // refused
  WriteMatrixGlyphs(matrix, kQuiet, options.line_break, out);
}

// A row's `max_glyphs`: the glyph string of the largest symbol, whatever the
// text (a longer text is refused).
template <std::size_t kWidth, std::size_t kHeight, int kQuiet>
std::optional<std::size_t> MatrixRowMaxGlyphs(std::size_t) noexcept {
  const std::optional<MatrixGlyphLayout> l = LayOutMatrixGlyphs(kWidth, kHeight, kQuiet, LineBreak::kCrLf);
  return l ? std::optional<std::size_t>(l->glyphs) : std::nullopt;
}

}  // namespace kavrel

#endif  // KAVREL_SYMBOLOGY_MATRIX_ROW_HPP
