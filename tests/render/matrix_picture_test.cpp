// SPDX-License-Identifier: Apache-2.0
// Pictures of two-dimensional symbols: every module where the matrix puts
// it, the quiet zone round it, both polarities, and the size checks.
#include <gtest/gtest.h>

#include <random>

#include "kavrel/render.hpp"
#include "support/matrix.hpp"

namespace {

using kavrel::Matrix;
namespace r = kavrel::render;

using kavrel::testing::RandomMatrix;

TEST(MatrixPicture, EveryModuleInPlaceInBothPolarities) {
  const Matrix m = RandomMatrix(18, 8, 5);
  for (bool inverted : {false, true}) {
    for (int px : {1, 3}) {
      SCOPED_TRACE(px);
      const r::Bitmap b =
          r::RenderBitmap(kavrel::Symbology::kCode128, m, {.module_px = px, .quiet = 2, .light_on_dark = inverted});
      // Two quiet modules on each side add 4 both ways, so at 3 pixels a module the bitmap is 66
      // by 36.
      ASSERT_EQ(b.width, (18u + 4) * static_cast<unsigned>(px));
      ASSERT_EQ(b.height, (8u + 4) * static_cast<unsigned>(px));
      const std::uint8_t ink = inverted ? 255 : 0;
      for (std::size_t y = 0; y < b.height; ++y)
        for (std::size_t x = 0; x < b.width; ++x) {
          // Whole division maps a pixel to its module, quiet zone included: at 3 pixels a module,
          // x = 7 falls in module 2, the matrix's column 0.
          const std::size_t mx = x / static_cast<std::size_t>(px), my = y / static_cast<std::size_t>(px);
          // The lower bounds come first because mx - 2 and my - 2 are unsigned and would wrap in
          // the quiet zone; 20 is 2 + 18 and 10 is 2 + 8.
          const bool dark = mx >= 2 && my >= 2 && mx < 20 && my < 10 && m.dark(mx - 2, my - 2);
          ASSERT_EQ(b.pixels[y * b.width + x], dark ? ink : 255 - ink) << x << "," << y;
        }
    }
  }
}

TEST(MatrixPicture, SvgRunsAndSize) {
  Matrix m(3, 2);
  m.set(0, 0, true), m.set(1, 0, true), m.set(2, 1, true);
  const std::string svg = r::RenderSvg(kavrel::Symbology::kCode128, m, {.module_px = 3, .quiet = 1, .dpi = 300});
  EXPECT_NE(svg.find("viewBox=\"0 0 5 4\""), std::string::npos) << svg;
  // Dark neighbours in a row merge into one box, and the quiet zone shifts each by 1: (0,0) and
  // (1,0) become M1 1h2, (2,1) becomes M3 2h1.
  EXPECT_NE(svg.find("d=\"M1 1h2v1h-2zM3 2h1v1h-1z\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("width=\"1.2700mm\""), std::string::npos) << svg;  // 5 modules of 0.254 mm
  const std::string inverted = r::RenderSvg(kavrel::Symbology::kCode128, m, {.quiet = 1, .light_on_dark = true});
  EXPECT_NE(inverted.find("fill=\"#000\"/>"), std::string::npos);
  EXPECT_NE(inverted.find("<path fill=\"#fff\""), std::string::npos);
}

TEST(MatrixPicture, RefusesWhatCannotBeDrawn) {
  // A drawable matrix, so that only the option at fault can cause the refusals below.
  const Matrix m = RandomMatrix(4, 4, 1);
  EXPECT_THROW(r::RenderBitmap(kavrel::Symbology::kCode128, Matrix(), {.quiet = 1}), std::invalid_argument);
  EXPECT_THROW(r::RenderBitmap(kavrel::Symbology::kCode128, m, {.module_px = 0}), std::invalid_argument);
  EXPECT_THROW(r::RenderBitmap(kavrel::Symbology::kCode128, m, {.quiet = -2}), std::invalid_argument);
  EXPECT_THROW(r::RenderSvg(kavrel::Symbology::kCode128, m, {.dpi = 0}), std::invalid_argument);
  // The size is refused, not an option: 7000 by 2001 modules at 100 pixels each is about 140
  // billion pixels.
  EXPECT_THROW(r::RenderBitmap(kavrel::Symbology::kCode128, Matrix(5000, 1), {.module_px = 100, .quiet = 1000}),
               std::length_error);
}

}  // namespace
