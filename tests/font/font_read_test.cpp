// SPDX-License-Identifier: Apache-2.0
// A glyph string of every symbology set in its font by FreeType, unhinted, at
// fractional pen positions and 2 to 4 pixels a module, and read back by
// zxing-cpp and zbar (POSTNET by the test's own pixel reader).
#include <gtest/gtest.h>

#include "font/freetype.hpp"
#include "font/read.hpp"
#include "font/samples.hpp"

namespace {

using namespace kavrel::font_test;

TEST(FontRead, FreeTypeSetsEverySampleReadably) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const kavrel::font::Family& f = FamilyOf(s);
    const FreeTypeFace face(kavrel::font::BuildFont(f));
    for (double module_px : {2.0, 2.5, 3.0, 3.3, 4.0}) {
      for (double start : {0.0, 0.37, 0.71}) {
        SCOPED_TRACE(testing::Message() << module_px << " px a module, pen from " << start);
        const double ppem = module_px * kavrel::font::kUnitsPerEm / f.bar_units;
        const Reading r = Read(s, SetText(face, Typed(s), ppem, start));
        EXPECT_EQ(r.zbar, s.zbar);
        // zxing-cpp's Codabar reader fails at fractional module widths even
        // on clean pictures: Codabar is judged by zbar there.
        const bool whole = module_px == static_cast<int>(module_px);
        if (!s.zxing.empty() && (s.reader != Reader::kCodabar || whole)) {
          EXPECT_EQ(r.zxing, s.zxing);
        }
      }
    }
  }
}

// The options that printers need still read: narrower bars for ink spread,
// shorter bars, the other wide-to-narrow ratios.
TEST(FontRead, ReducedAndShortenedFontsRead) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.name);
    const kavrel::font::Family& f = FamilyOf(s);
    const bool wide = s.reader == Reader::kCode39 || s.reader == Reader::kCodabar || s.reader == Reader::kItf;
    for (kavrel::font::FontOptions o :
         {kavrel::font::FontOptions{.wide_halves = wide ? 4 : 6},
          kavrel::font::FontOptions{.wide_halves = wide ? 5 : 6}, kavrel::font::FontOptions{.reduce_percent = 1},
          kavrel::font::FontOptions{.reduce_percent = 15}, kavrel::font::FontOptions{.reduce_percent = 30}}) {
      SCOPED_TRACE(testing::Message() << o.reduce_percent << " %, wide " << o.wide_halves << " halves");
      const FreeTypeFace face(kavrel::font::BuildFont(f, o));
      // 3 pixels a module: the em is 50 modules (62.5 for EAN/UPC) whatever its units.
      const Reading r = Read(s, SetText(face, Typed(s), 3.0 * kavrel::font::kUnitsPerEm / f.bar_units, 0.5));
      EXPECT_EQ(r.zbar, s.zbar);
      if (!s.zxing.empty() && s.reader != Reader::kCodabar) {
        EXPECT_EQ(r.zxing, s.zxing);
      }
    }
  }
}

}  // namespace
