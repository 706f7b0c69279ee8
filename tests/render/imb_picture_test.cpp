// SPDX-License-Identifier: Apache-2.0
// Pictures of the Intelligent Mail barcode: to USPS-B-3200's dimensions at
// any resolution, and read back bar by bar by the tests' own reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "kavrel/imb.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/render.hpp"
#include "support/imb_reader.hpp"

namespace {

namespace r = kavrel::render;
using kavrel::Symbology;
using kavrel::testing::ReadImbRaster;
using kavrel::testing::ReadImbStates;

constexpr std::string_view kCode = "01234567094987654321-01234567891";

// At 0.020 inch a module (a bar) in whole pixels, at common printer
// resolutions: the bitmap gives the same 65 states and the same codes, every
// size inside USPS's ranges, the quiet zones at least 1/8 inch left and
// right and 0.028 inch above and below (no margin asked).
TEST(ImbPicture, BitmapsHaveTheUspsDimensionsAndReadBack) {
  const std::string glyphs = kavrel::Imb(kCode).glyphs;
  const kavrel::PatternResult p = kavrel::DrawPattern(Symbology::kImb, glyphs);
  ASSERT_TRUE(p.ok());
  for (int dpi : {150, 203, 300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    const int px = std::max(1, static_cast<int>(std::lround(dpi * 0.020)));
    const r::Bitmap b = r::RenderBitmap(Symbology::kImb, p.pattern, {.module_px = px, .margin = 0, .dpi = dpi});
    const auto raster = ReadImbRaster(b.pixels.data(), b.width, b.height);
    ASSERT_TRUE(raster.has_value());
    EXPECT_EQ(raster->states, glyphs);
    const kavrel::testing::ImbReading back = ReadImbStates(raster->states);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.tracking + "-" + back.routing, kCode);
    EXPECT_EQ(kavrel::testing::OutsideUspsRanges(kavrel::testing::InInches(*raster, dpi)), "");
    // Quiet zones, to the pixel they were rounded to.
    EXPECT_GE(raster->left + 0.5, 0.125 * dpi);
    EXPECT_GE(raster->right + 0.5, 0.125 * dpi);
    EXPECT_GE(raster->above + 0.5, 0.028 * dpi);
    EXPECT_GE(raster->below + 0.5, 0.028 * dpi);
  }
}

// The SVG holds the geometry exactly, in 1/12000 inch at a module of 0.020
// inch: bars 240 wide every 545, full bars 1740, ascenders and descenders
// 1158, trackers 576 in the middle; 1500 of quiet zone on each side, 336
// above and below.
TEST(ImbPicture, SvgIsExact) {
  const std::string glyphs = kavrel::Imb(kCode).glyphs;
  const kavrel::PatternResult p = kavrel::DrawPattern(Symbology::kImb, glyphs);
  const std::string svg = r::RenderSvg(Symbology::kImb, p.pattern, {.module_px = 6, .margin = 0, .dpi = 300});
  const std::regex box(R"re(viewBox="0 0 (\d+) (\d+)")re"), bar(R"(M(\d+) (\d+)h(\d+)v(\d+)h-(\d+)z)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, box));
  EXPECT_EQ(std::stoul(m[1]), 2 * 1500 + 65 * 240 + 64 * 305u);
  EXPECT_EQ(std::stoul(m[2]), 2 * 336 + 1740u);
  EXPECT_NE(svg.find("width=\"80.6873mm\""), std::string::npos) << "0.020 inch a module at 300 dpi";
  std::string states;
  std::size_t i = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it, ++i) {
    const unsigned long x = std::stoul((*it)[1]), y = std::stoul((*it)[2]), w = std::stoul((*it)[3]),
                        h = std::stoul((*it)[4]);
    EXPECT_EQ(x, 1500 + 545 * i);
    EXPECT_EQ(w, 240u);
    const char s = y == 336 && h == 1740   ? 'F'
                   : y == 336 && h == 1158 ? 'A'
                   : y == 918 && h == 1158 ? 'D'
                   : y == 918 && h == 576  ? 'T'
                                           : '?';
    states += s;
  }
  EXPECT_EQ(states, glyphs);
}

// A margin asked for is kept when it is more than the vertical quiet zone,
// and a bar height in modules keeps the tracker in the middle.
TEST(ImbPicture, MarginAndHeightOptions) {
  const kavrel::PatternResult p = kavrel::DrawPattern(Symbology::kImb, kavrel::Imb(kCode).glyphs);
  const r::Bitmap b = r::RenderBitmap(Symbology::kImb, p.pattern, {.module_px = 2, .height = 20, .margin = 5});
  const auto raster = ReadImbRaster(b.pixels.data(), b.width, b.height);
  ASSERT_TRUE(raster.has_value());
  EXPECT_EQ(raster->above, 10u);
  EXPECT_EQ(raster->full, 40);
  EXPECT_TRUE(ReadImbStates(raster->states).ok());
  EXPECT_EQ(raster->states, kavrel::Imb(kCode).glyphs);
}

}  // namespace
