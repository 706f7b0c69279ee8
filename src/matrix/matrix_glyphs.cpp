// SPDX-License-Identifier: Apache-2.0
// The glyph-string form of a module matrix, for the font "Kavrel Matrix",
// and its reverse.
#include <algorithm>
#include <array>

#include "kavrel/matrix.hpp"

namespace kavrel {

namespace {

constexpr std::size_t kRows = kMatrixGlyphModules;

std::size_t LinesOf(std::size_t modules) { return (modules + kRows - 1) / kRows; }

// The glyph of column bits, most significant bit the top module.
constexpr std::array<char, 16> kGlyphOfBits = [] {
  std::array<char, 16> g{};
  for (std::size_t v = 0; v < g.size(); ++v) g[v] = static_cast<char>(kMatrixBlankGlyph + v);
  return g;
}();
static_assert(kGlyphOfBits[0] == 'A' && kGlyphOfBits[15] == 'P');

}  // namespace

std::optional<MatrixGlyphLayout> LayOutMatrixGlyphs(std::size_t width, std::size_t height, int quiet,
                                                    LineBreak line_break) noexcept {
  if (quiet < 0 || quiet > kMaxMatrixQuiet) return std::nullopt;
  MatrixGlyphLayout l;
  if (width == 0 || height == 0) return l;
  const auto q = static_cast<std::size_t>(quiet);
  // Above the symbol: the quiet zone in whole blank lines. Below it: the
  // light modules that fill its last line count towards the quiet zone, and
  // whole blank lines make up the rest.
  const std::size_t symbol_lines = LinesOf(height);  // height >= 1: no overflow
  const std::size_t fill = symbol_lines * kRows - height;
  l.first_line = LinesOf(q);
  const std::size_t below = q > fill ? LinesOf(q - fill) : 0;
  const std::optional<std::size_t> columns = CheckedLinear(1, width, 2 * q);
  if (!columns) return std::nullopt;
  l.columns = *columns;
  l.lines = symbol_lines + l.first_line + below;  // each at most height / 4 + 251: no overflow
  const std::size_t separator = line_break == LineBreak::kCrLf ? 2 : 1;
  // lines * columns + (lines - 1) * separator = lines * (columns + separator) - separator
  const std::optional<std::size_t> pitch = CheckedLinear(1, l.columns, separator);
  const std::optional<std::size_t> all = pitch ? CheckedLinear(*pitch, l.lines, 0) : std::nullopt;
  if (!all) return std::nullopt;
  l.glyphs = *all - separator;
  return l;
}

void WriteMatrixGlyphs(const Matrix& matrix, int quiet, LineBreak line_break, GlyphSink& out) noexcept {
  const std::optional<MatrixGlyphLayout> l = LayOutMatrixGlyphs(matrix.width(), matrix.height(), quiet, line_break);
  // A symbol is written whole or not at all: never cut short.
  if (!l || l->glyphs > out.capacity() - out.size()) {
    out.MarkOverflowed();
    return;
  }
  const std::size_t q = static_cast<std::size_t>(quiet);
  const std::size_t w = matrix.width(), h = matrix.height();
  const std::vector<std::uint8_t>& m = matrix.modules();
  GlyphCursor cursor(out);
  for (std::size_t line = 0; line < l->lines; ++line) {
    if (line > 0) {
      if (line_break == LineBreak::kCrLf) cursor.Put('\r');
      cursor.Put('\n');
    }
    for (std::size_t i = 0; i < q; ++i) cursor.Put(kMatrixBlankGlyph);
    const bool symbol = line >= l->first_line && (line - l->first_line) * kRows < h;
    if (!symbol) {
      for (std::size_t x = 0; x < w; ++x) cursor.Put(kMatrixBlankGlyph);
    } else {
      const std::size_t top = (line - l->first_line) * kRows;
      const std::size_t rows = std::min(kRows, h - top);
      for (std::size_t x = 0; x < w; ++x) {
        unsigned bits = 0;
        for (std::size_t k = 0; k < rows; ++k) bits |= (m[(top + k) * w + x] != 0 ? 1u : 0u) << (kRows - 1 - k);
        cursor.Put(kGlyphOfBits[bits]);
      }
    }
    for (std::size_t i = 0; i < q; ++i) cursor.Put(kMatrixBlankGlyph);
  }
}

std::string MatrixGlyphs(const Matrix& matrix, int quiet, LineBreak line_break) {
  if (quiet < 0 || quiet > kMaxMatrixQuiet) throw std::invalid_argument("kavrel: the quiet zone is 0 to 1000 modules");
  const std::optional<MatrixGlyphLayout> l = LayOutMatrixGlyphs(matrix.width(), matrix.height(), quiet, line_break);
  if (!l) throw std::length_error("kavrel: matrix too large");
  return EncodeToString(l->glyphs, [&](GlyphSink& out) { WriteMatrixGlyphs(matrix, quiet, line_break, out); });
}

std::optional<Matrix> MatrixFromGlyphs(std::string_view glyphs) {
  if (glyphs.empty()) return Matrix();
  // The lines, each without its line break.
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = glyphs.find('\n', at);
    std::string_view line = glyphs.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  const std::size_t width = lines.front().size();
  for (std::string_view line : lines) {
    if (line.size() != width) return std::nullopt;
    for (char c : line)
      if (c < kGlyphOfBits.front() || c > kGlyphOfBits.back()) return std::nullopt;  // a lone CR too
  }
  Matrix m(width, lines.size() * kRows);
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (std::size_t x = 0; x < width; ++x) {
      const auto bits = static_cast<unsigned>(lines[l][x] - kMatrixBlankGlyph);
      for (std::size_t k = 0; k < kRows; ++k) m.set(x, l * kRows + k, ((bits >> (kRows - 1 - k)) & 1u) != 0);
    }
  return m;
}

Matrix Crop(const Matrix& matrix, std::size_t x, std::size_t y, std::size_t width, std::size_t height) {
  Matrix out(width, height);
  for (std::size_t r = 0; r < height; ++r)
    for (std::size_t c = 0; c < width; ++c) {
      const bool inside =
          x <= matrix.width() && c < matrix.width() - x && y <= matrix.height() && r < matrix.height() - y;
      if (inside && matrix.dark(x + c, y + r)) out.set(c, r, true);
    }
  return out;
}

}  // namespace kavrel
