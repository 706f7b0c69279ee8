// SPDX-License-Identifier: Apache-2.0
// A two-dimensional symbol as its grid of modules: what the matrix and stacked
// encoders (Data Matrix, QR Code, PDF417) give, before any quiet zone, font or
// picture. The linear symbols' counterpart is the Pattern of pattern.hpp.
//
// Part of the core: it needs no renderer, and keeps no state beyond its grid.
//
// The glyph-string form of a matrix is what the font "Kavrel Matrix" draws
// (docs/matrix.md): each glyph is one module wide and four tall, the 16
// glyphs 'A' to 'P' the values 0 to 15 of the four modules' bits, top to
// bottom, the most significant first ('A' blank, 'P' all dark). A symbol is
// its lines of glyphs, top to bottom, joined by CR LF (or LF), with no
// separator after the last; its quiet zone is blank glyphs on the left and
// right and blank modules above and below, rounded up to whole lines.
#ifndef KAVREL_MATRIX_HPP
#define KAVREL_MATRIX_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

class Matrix {
 public:
  Matrix() = default;
  // A light grid of `width` columns by `height` rows. Throws
  // std::length_error when width * height does not fit in a size_t.
  Matrix(std::size_t width, std::size_t height) : width_(width), height_(height) {
    if (width != 0 && height > SIZE_MAX / width) throw std::length_error("kavrel::Matrix: too many modules");
    modules_.assign(width * height, 0);
  }

  std::size_t width() const noexcept { return width_; }    // columns, modules
  std::size_t height() const noexcept { return height_; }  // rows, modules
  bool empty() const noexcept { return modules_.empty(); }

  // The module at column x, row y (0, 0 is the top left); x < width, y < height.
  bool dark(std::size_t x, std::size_t y) const noexcept { return modules_[y * width_ + x] != 0; }
  void set(std::size_t x, std::size_t y, bool dark) noexcept { modules_[y * width_ + x] = dark ? 1 : 0; }

  // One byte a module, row by row: 1 dark, 0 light.
  const std::vector<std::uint8_t>& modules() const noexcept { return modules_; }

  friend bool operator==(const Matrix&, const Matrix&) = default;

 private:
  std::size_t width_ = 0;
  std::size_t height_ = 0;
  std::vector<std::uint8_t> modules_;
};

// What joins the glyph lines of a matrix.
enum class LineBreak : std::uint8_t {
  kCrLf,  // CR LF: what Windows hosts, Excel and Calc cells take
  kLf,    // LF alone
};

// Modules of a glyph column, and the glyph of blank modules.
inline constexpr std::size_t kMatrixGlyphModules = 4;
inline constexpr char kMatrixBlankGlyph = 'A';
// The widest quiet zone the glyph string takes, in modules.
inline constexpr int kMaxMatrixQuiet = 1000;

// How the glyph string of a matrix of width x height modules with a quiet
// zone of `quiet` modules (0 to kMaxMatrixQuiet) lies: `lines` lines of
// `columns` glyphs, the first of the symbol's rows on line `first_line`.
struct MatrixGlyphLayout {
  std::size_t columns = 0;     // glyphs a line: quiet + width + quiet
  std::size_t lines = 0;       // top quiet lines, the symbol's lines, bottom quiet lines
  std::size_t first_line = 0;  // blank lines above the symbol: ceil(quiet / 4)
  std::size_t glyphs = 0;      // bytes of the whole string, line breaks included
};

// The layout; nothing when its size does not fit in a size_t, or for a quiet
// zone out of range. An empty matrix (no modules) has an empty glyph string.
std::optional<MatrixGlyphLayout> LayOutMatrixGlyphs(std::size_t width, std::size_t height, int quiet,
                                                    LineBreak line_break = LineBreak::kCrLf) noexcept;

// Writes the glyph string of the matrix into `out`, which LayOutMatrixGlyphs
// sized. A string that does not fit whole, or a quiet zone out of range,
// writes nothing and marks the sink overflowed: a symbol is never cut short.
void WriteMatrixGlyphs(const Matrix& matrix, int quiet, LineBreak line_break, GlyphSink& out) noexcept;

// The glyph string as a string. Throws std::length_error when it cannot be
// sized, std::invalid_argument for a quiet zone out of range.
std::string MatrixGlyphs(const Matrix& matrix, int quiet, LineBreak line_break = LineBreak::kCrLf);

// The reverse, for tests and pictures: the grid a glyph string draws, quiet
// zone and all (4 rows a line, one column a glyph). Lines may be joined by CR
// LF or LF; nothing when a line holds another byte, when the lines differ in
// length or when a CR stands alone.
std::optional<Matrix> MatrixFromGlyphs(std::string_view glyphs);

// The part of a matrix from column x, row y, width x height modules; the
// modules outside the matrix are light.
Matrix Crop(const Matrix& matrix, std::size_t x, std::size_t y, std::size_t width, std::size_t height);

}  // namespace kavrel

#endif  // KAVREL_MATRIX_HPP
