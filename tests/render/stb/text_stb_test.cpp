// SPDX-License-Identifier: Apache-2.0
// The Windows build's text rasteriser, stb_truetype's, draws the OCR-B
// outlines as FreeType does: the same glyphs at the same places, within the
// two rasterisers' own anti-aliasing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kavrel/ean_family.hpp"
#include "kavrel/render.hpp"
#include "kavrel/upcean.hpp"
#include "render/layout.hpp"
#include "render/text_raster.hpp"

namespace {

namespace r = kavrel::render;
using kavrel::Symbology;

TEST(TextRasterisers, StbDrawsAsFreeType) {
  struct Case {
    Symbology symbology;
    std::string glyphs;
    r::RenderOptions options;
  };
  const Case cases[] = {
      {Symbology::kEan13, kavrel::Ean13("400638133393"), {.module_px = 3, .text = "4 006381 333931"}},
      {Symbology::kUpcA, kavrel::UpcA("03600029145"), {.module_px = 2, .text = "0 36000 29145 2"}},
      {Symbology::kCode39, "*KAVREL-39*", {.module_px = 1, .text = "KAVREL-39 %+/$"}},
      {Symbology::kIsbn, kavrel::Ean13("978020137962"), {.module_px = 5, .text_above = "ISBN 978-0-201-37962-4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.text + c.options.text_above);
    const kavrel::PatternResult p = kavrel::DrawPattern(c.symbology, c.glyphs);
    ASSERT_TRUE(p.ok());
    const r::Layout l = r::MakeLayout(c.symbology, p.pattern, c.options, static_cast<std::size_t>(c.options.module_px));
    ASSERT_FALSE(l.text.empty());
    r::Bitmap ft{l.width, l.height, std::vector<std::uint8_t>(l.width * l.height, 255)}, stb = ft;
    r::DrawText(l, ft);
    r::DrawTextWithStb(l, stb);
    // The ink of each, and the pixels where they part by more than a quarter.
    long ink_ft = 0, ink_stb = 0, apart = 0;
    for (std::size_t i = 0; i < ft.pixels.size(); ++i) {
      ink_ft += 255 - ft.pixels[i];
      ink_stb += 255 - stb.pixels[i];
      if (std::abs(ft.pixels[i] - stb.pixels[i]) > 64) ++apart;
    }
    ASSERT_GT(ink_ft, 0);
    EXPECT_NEAR(static_cast<double>(ink_stb) / static_cast<double>(ink_ft), 1.0, 0.03);
    EXPECT_LT(static_cast<double>(apart), 0.01 * static_cast<double>(ink_ft) / 255) << apart << " pixels apart";
  }
}

}  // namespace
