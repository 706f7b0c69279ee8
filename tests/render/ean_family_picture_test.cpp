// SPDX-License-Identifier: Apache-2.0
// Pictures of ITF-14 and of add-ons: patterns in finer units, bearer bars
// and their frame, the add-on's lower bars; read back pixel by pixel.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kavrel/ean_family.hpp"
#include "kavrel/render.hpp"
#include "kavrel/upcean.hpp"

namespace {

namespace r = kavrel::render;
using kavrel::DrawPattern;
using kavrel::DrawPatternInUnits;
using kavrel::Symbology;

// At narrow 1 a pattern in units is the pattern at that wide width, for every
// font, merged neighbours included (UPC/EAN runs of several modules, Code 39
// gaps next to narrow spaces).
TEST(PatternInUnits, AtNarrowOneIsThePatternAtThatWidth) {
  struct Font {
    Symbology symbology;
    std::string glyphs;
  };
  const Font fonts[] = {
      {Symbology::kInter25, kavrel::Itf14("1540014128876").glyphs},
      {Symbology::kCode39, "*CODE39*"},
      {Symbology::kCodabar, "A1239B"},
      {Symbology::kEan13, kavrel::Ean13("978020137962") + kavrel::Ean5("51999").glyphs},
      {Symbology::kCode128, "%\"$!#'!)-!f*#!'!-#')!1"},
      {Symbology::kPostNet, "*123455*"},
  };
  for (const Font& f : fonts) {
    SCOPED_TRACE(f.glyphs);
    for (std::uint32_t wide : {2u, 3u}) {
      EXPECT_EQ(DrawPatternInUnits(f.symbology, f.glyphs, 1, wide).pattern,
                DrawPattern(f.symbology, f.glyphs, {.wide = static_cast<int>(wide)}).pattern);
    }
    // In quarters, every element is a whole number of narrow and wide ones.
    const kavrel::PatternResult q = DrawPatternInUnits(f.symbology, f.glyphs, 4, 10);
    const kavrel::PatternResult m = DrawPattern(f.symbology, f.glyphs, {.wide = 3});
    ASSERT_EQ(q.pattern.elements.size(), m.pattern.elements.size());
  }
  EXPECT_FALSE(DrawPatternInUnits(Symbology::kInter25, "a3x", 2, 5).ok());
  EXPECT_EQ(DrawPatternInUnits(Symbology::kInter25, "a3x", 2, 5).error->position, 2u);
  EXPECT_THROW(DrawPatternInUnits(Symbology::kInter25, "ab", 0, 5), std::invalid_argument);
  EXPECT_THROW(DrawPatternInUnits(Symbology::kInter25, "ab", 3, 2), std::invalid_argument);
  EXPECT_THROW(DrawPatternInUnits(Symbology::kInter25, "ab", 1, 1001), std::invalid_argument);
}

// The widths of an ITF-14 at 2.5: narrow elements 2 half modules, wide 5.
TEST(PatternInUnits, Itf14AtTwoAndAHalf) {
  const std::string glyphs = kavrel::Itf14("1540014128876").glyphs;
  const kavrel::Pattern half = DrawPatternInUnits(Symbology::kInter25, glyphs, 2, 5).pattern;
  const kavrel::Pattern whole = DrawPattern(Symbology::kInter25, glyphs, {.wide = 3}).pattern;
  ASSERT_EQ(half.elements.size(), whole.elements.size());
  for (std::size_t i = 0; i < half.elements.size(); ++i)
    EXPECT_EQ(half.elements[i].modules, whole.elements[i].modules == 3 ? 5u : 2u) << i;
  // Start (4 narrow), 14 digits of 2 wide and 3 narrow, stop (wide, 2 narrow):
  // 4 + 14 x (2 x 2.5 + 3) + 4.5 = 120.5 modules.
  EXPECT_EQ(half.modules(), 241u);
}

struct Picture {
  r::Bitmap b;
  bool Black(std::size_t x, std::size_t y) const { return b.pixels[y * b.width + x] == 0; }
  bool RowAllBlack(std::size_t y, std::size_t x0, std::size_t x1) const {
    for (std::size_t x = x0; x < x1; ++x)
      if (!Black(x, y)) return false;
    return true;
  }
};

TEST(BearerBars, AboveAndBelowTheBarsAcrossTheQuietZones) {
  const std::string glyphs = kavrel::Itf14("1540014128876").glyphs;
  const kavrel::Pattern p = DrawPatternInUnits(Symbology::kInter25, glyphs, 2, 5).pattern;
  for (bool frame : {false, true}) {
    SCOPED_TRACE(frame ? "frame" : "top and bottom");
    const int px = 2, bearer = 3, height = 20, margin = 2, quiet = 10;
    const Picture pic{r::RenderBitmap(Symbology::kInter25, p,
                                      {.module_px = px,
                                       .height = height,
                                       .quiet = quiet,
                                       .margin = margin,
                                       .units_per_module = 2,
                                       .bearer = bearer,
                                       .bearer_frame = frame})};
    const std::size_t side = frame ? bearer : 0;
    // 120.5 modules at 2 pixels a module.
    EXPECT_EQ(pic.b.width, static_cast<std::size_t>(241 + (2 * quiet + 2 * side) * px));
    EXPECT_EQ(pic.b.height, static_cast<std::size_t>((height + 2 * bearer + 2 * margin) * px));
    const std::size_t top = (margin + bearer) * px, bottom = top + height * px;
    for (std::size_t y = margin * px; y < top; ++y) EXPECT_TRUE(pic.RowAllBlack(y, 0, pic.b.width)) << y;
    for (std::size_t y = bottom; y < bottom + bearer * px; ++y) EXPECT_TRUE(pic.RowAllBlack(y, 0, pic.b.width)) << y;
    EXPECT_FALSE(pic.Black(0, margin * px - 1));
    EXPECT_FALSE(pic.Black(0, bottom + bearer * px));
    for (std::size_t y = top; y < bottom; ++y) {
      // The frame's sides, then the quiet zone, white; the first bar after it.
      EXPECT_EQ(pic.Black(0, y), frame);
      EXPECT_EQ(pic.Black(side * px - (frame ? 1 : 0), y), frame);
      EXPECT_FALSE(pic.Black((side + quiet) * px - 1, y));
      EXPECT_TRUE(pic.Black((side + quiet) * px, y));
      EXPECT_EQ(pic.Black(pic.b.width - 1, y), frame);
    }
  }
}

// Whole units of several pixels: every narrow bar module_px wide, every wide
// one the same number of pixels; a unit of a fraction of a pixel rounds each
// edge to the nearest pixel.
TEST(BearerBars, UnitsToPixels) {
  const std::string glyphs = kavrel::Itf14("1540014128876").glyphs;
  auto bar_widths = [&](const r::Bitmap& b, std::size_t y) {
    std::vector<std::size_t> widths;
    std::size_t run = 0;
    for (std::size_t x = 0; x < b.width; ++x) {
      if (b.pixels[y * b.width + x] == 0) {
        ++run;
      } else if (run > 0) {
        widths.push_back(run);
        run = 0;
      }
    }
    return widths;
  };
  // 3 pixels a module, wide 8 pixels: units of one pixel.
  const r::Bitmap exact =
      r::RenderBitmap(Symbology::kInter25, DrawPatternInUnits(Symbology::kInter25, glyphs, 3, 8).pattern,
                      {.module_px = 3, .height = 4, .margin = 0, .units_per_module = 3});
  for (std::size_t w : bar_widths(exact, 6)) EXPECT_TRUE(w == 3 || w == 8) << w;
  // 3 pixels a module, wide 2.5 modules: narrow bars stay 3 pixels, wide ones
  // 7 or 8.
  const r::Bitmap rounded =
      r::RenderBitmap(Symbology::kInter25, DrawPatternInUnits(Symbology::kInter25, glyphs, 2, 5).pattern,
                      {.module_px = 3, .height = 4, .margin = 0, .units_per_module = 2});
  for (std::size_t w : bar_widths(rounded, 6)) EXPECT_TRUE(w == 3 || w == 7 || w == 8) << w;
  EXPECT_THROW(
      r::RenderBitmap(Symbology::kInter25, DrawPattern(Symbology::kInter25, glyphs).pattern, {.units_per_module = 0}),
      std::invalid_argument);
}

// An add-on's bars start lower than the main symbol's, and end with them;
// its digits stand above it, and only there.
TEST(AddOnPicture, LowerBarsAndDigitsAbove) {
  const std::string main = kavrel::Ean13("978020137962");
  const kavrel::Pattern whole = DrawPattern(Symbology::kEan13, main + kavrel::Ean5("51999").glyphs).pattern;
  const std::size_t from = DrawPattern(Symbology::kEan13, main).pattern.modules() + 9;
  const int height = 30;  // the add-on drops a third: 10 modules
  const Picture pic{
      r::RenderBitmap(Symbology::kEan13, whole, {.module_px = 1, .height = height, .margin = 0, .addon_from = from})};
  const std::size_t quiet = 11;
  // The add-on guard's first bar, and the main symbol's last bar.
  const std::size_t guard = quiet + from, last_main = quiet + from - 10;
  EXPECT_FALSE(pic.Black(guard, 9));
  EXPECT_TRUE(pic.Black(guard, 10));
  EXPECT_TRUE(pic.Black(guard, height - 1));
  EXPECT_TRUE(pic.Black(last_main, 0));
  for (std::size_t x = last_main + 1; x < guard; ++x) EXPECT_FALSE(pic.Black(x, 15)) << "the gap at " << x;

  const r::Bitmap digits =
      r::RenderBitmap(Symbology::kEan13, whole,
                      {.module_px = 1, .height = height, .margin = 0, .addon_from = from, .addon_text = "51999"});
  ASSERT_EQ(digits.pixels.size(), pic.b.pixels.size());
  std::size_t inked = 0;
  for (std::size_t y = 0; y < digits.height; ++y)
    for (std::size_t x = 0; x < digits.width; ++x) {
      if (digits.pixels[y * digits.width + x] == pic.b.pixels[y * digits.width + x]) continue;
      ++inked;
      EXPECT_TRUE(y < 10 && x >= guard && x < guard + 47) << "ink of the digits at " << x << ", " << y;
    }
  EXPECT_GT(inked, 100u);
  EXPECT_THROW(r::RenderBitmap(Symbology::kEan13, whole, {.addon_from = whole.modules() + 1}), std::invalid_argument);
}

}  // namespace
