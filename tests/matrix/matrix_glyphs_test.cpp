// SPDX-License-Identifier: Apache-2.0
// The glyph-string form of a module matrix: the layout of its lines, its
// bound, and the reverse.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kavrel/matrix.hpp"
#include "support/matrix.hpp"

namespace {

using kavrel::LineBreak;
using kavrel::Matrix;
using kavrel::MatrixFromGlyphs;
using kavrel::MatrixGlyphs;

// A matrix from rows of '1' (dark) and '0'.
Matrix FromRows(std::initializer_list<std::string_view> rows) {
  Matrix m(rows.begin()->size(), rows.size());
  std::size_t y = 0;
  for (std::string_view r : rows) {
    for (std::size_t x = 0; x < r.size(); ++x) m.set(x, y, r[x] == '1');
    ++y;
  }
  return m;
}

using kavrel::testing::RandomMatrix;

// Columns are glyphs 'A' + bits, the top module the most significant bit;
// the quiet zone is blank glyphs left and right, whole blank lines above,
// and below as many blank modules as it needs beyond the last line's fill.
TEST(MatrixGlyphs, TheOneByFourScheme) {
  const Matrix m = FromRows({"1000", "0100", "0010", "0001", "1111"});
  EXPECT_EQ(MatrixGlyphs(m, 0), "IECB\r\nIIII");
  EXPECT_EQ(MatrixGlyphs(m, 0, LineBreak::kLf), "IECB\nIIII");
  // One module of quiet zone: a blank line above; the three light rows that
  // fill the last line are quiet enough below.
  EXPECT_EQ(MatrixGlyphs(m, 1), "AAAAAA\r\nAIECBA\r\nAIIIIA");
  // Four rows: a full last line, so a blank line below too.
  const Matrix four = FromRows({"11", "11", "11", "11"});
  EXPECT_EQ(MatrixGlyphs(four, 1, LineBreak::kLf), "AAAA\nAPPA\nAAAA");
  EXPECT_EQ(MatrixGlyphs(four, 5, LineBreak::kLf).size(), 5u * 12 + 4);  // 2 blank lines above and below
  EXPECT_EQ(MatrixGlyphs(Matrix(), 2), "");
  EXPECT_THROW(MatrixGlyphs(m, -1), std::invalid_argument);
  EXPECT_THROW(MatrixGlyphs(m, kavrel::kMaxMatrixQuiet + 1), std::invalid_argument);
}

TEST(MatrixGlyphs, LayoutIsTheGlyphStringsSize) {
  unsigned seed = 21;
  for (int quiet : {0, 1, 2, 3, 4, 5, 8}) {
    for (std::size_t h : {1u, 3u, 4u, 5u, 10u, 12u, 144u}) {
      for (LineBreak lb : {LineBreak::kCrLf, LineBreak::kLf}) {
        const Matrix m = RandomMatrix(h + 3, h, ++seed);
        const auto l = kavrel::LayOutMatrixGlyphs(m.width(), m.height(), quiet, lb);
        ASSERT_TRUE(l);
        const std::string g = MatrixGlyphs(m, quiet, lb);
        EXPECT_EQ(g.size(), l->glyphs);
        EXPECT_EQ(l->columns, m.width() + 2 * static_cast<std::size_t>(quiet));
        // The reverse gives the matrix back at its place, the quiet zone light.
        const std::optional<Matrix> back = MatrixFromGlyphs(g);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width(), l->columns);
        EXPECT_EQ(back->height(), 4 * l->lines);
        const std::size_t top = 4 * l->first_line;
        EXPECT_GE(top, static_cast<std::size_t>(quiet));
        EXPECT_GE(back->height() - top - h, static_cast<std::size_t>(quiet));
        EXPECT_LT(top, static_cast<std::size_t>(quiet) + 4);
        EXPECT_LT(back->height() - top - h, static_cast<std::size_t>(quiet) + 4);
        EXPECT_EQ(kavrel::Crop(*back, static_cast<std::size_t>(quiet), top, m.width(), h), m);
        std::size_t dark = 0, dark_inside = 0;
        for (std::uint8_t v : back->modules()) dark += v;
        for (std::uint8_t v : m.modules()) dark_inside += v;
        EXPECT_EQ(dark, dark_inside) << "the quiet zone is light";
      }
    }
  }
}

// The sink gets the whole symbol or nothing: a cut symbol would scan as
// another one, or not at all.
TEST(MatrixGlyphs, WholeOrNothingIntoTheSink) {
  const Matrix m = FromRows({"101", "010", "101"});
  const std::string whole = MatrixGlyphs(m, 1);
  std::string buffer(whole.size(), '\0');
  kavrel::GlyphSink fits(buffer.data(), buffer.size());
  kavrel::WriteMatrixGlyphs(m, 1, LineBreak::kCrLf, fits);
  EXPECT_EQ(fits.view(), whole);
  EXPECT_FALSE(fits.overflowed());
  kavrel::GlyphSink short_one(buffer.data(), whole.size() - 1);
  kavrel::WriteMatrixGlyphs(m, 1, LineBreak::kCrLf, short_one);
  EXPECT_EQ(short_one.size(), 0u);
  EXPECT_TRUE(short_one.overflowed());
  kavrel::GlyphSink bad_quiet(buffer.data(), buffer.size());
  kavrel::WriteMatrixGlyphs(m, -1, LineBreak::kCrLf, bad_quiet);
  EXPECT_TRUE(bad_quiet.overflowed());
  // Sizes that overflow a size_t have no layout.
  EXPECT_FALSE(kavrel::LayOutMatrixGlyphs(SIZE_MAX, 4, 1));
  EXPECT_FALSE(kavrel::LayOutMatrixGlyphs(SIZE_MAX / 4, SIZE_MAX / 8, 0));
}

TEST(MatrixGlyphs, TheReverseRefusesWhatTheFontDoesNotDraw) {
  for (std::string_view bad : {"AQ", "AB\r\nA", "AB\rAB", "a", "AB\n\nAB", "AB\r\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(MatrixFromGlyphs(bad));
  }
  EXPECT_EQ(MatrixFromGlyphs("PA\nAP")->height(), 8u);
  EXPECT_EQ(*MatrixFromGlyphs("PA\r\nAP"), *MatrixFromGlyphs("PA\nAP"));
  EXPECT_TRUE(MatrixFromGlyphs("")->empty());
}

}  // namespace
