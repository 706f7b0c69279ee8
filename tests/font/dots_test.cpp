// SPDX-License-Identifier: Apache-2.0
// Fonts reduced in whole printer dots, set by FreeType as a printer driver
// sets them: monochrome, unhinted, at the printer's resolution and the size
// the font is made for, every glyph at a whole dot. Each bar must come out
// exactly N dots narrower than in the plain font, on the dot grid, and the
// symbol must still read.
#include <gtest/gtest.h>

#include "font/freetype.hpp"  // first: ft2build.h names the headers below

#include <cmath>
#include <string>
#include <vector>

#include "font/read.hpp"
#include "font/samples.hpp"
#include "kavrel/font.hpp"

namespace {

using kavrel::font::FontOptions;
using namespace kavrel::font_test;

// `text` set at `ppem` pixels to the em, monochrome and unhinted, each glyph
// at the whole pixel where the one before ends (at the sizes of whole dots
// every advance is whole dots), `margin` pixels of white round it.
Picture SetMonochrome(const FreeTypeFace& face, std::string_view text, double ppem, int margin = 12) {
  const double size64 = ppem * 64;
  EXPECT_NEAR(size64, std::round(size64), 1e-6) << "a size FreeType holds exactly";
  if (FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(std::lround(size64)), 72, 72) != 0)
    throw std::runtime_error("FreeType refuses the size");
  constexpr FT_Int32 kLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
  std::vector<long> advances;
  long width = 0;
  for (char ch : text) {
    if (FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), static_cast<unsigned char>(ch)), kLoad) != 0)
      throw std::runtime_error("FreeType cannot load a glyph");
    const double advance = face->glyph->linearHoriAdvance / 65536.0;
    EXPECT_NEAR(advance, std::round(advance), 1e-3) << "an advance of whole dots";
    advances.push_back(std::lround(advance));
    width += advances.back();
  }
  const long ascent = std::lround(face->ascender * ppem / face->units_per_EM);
  Picture p;
  p.width = static_cast<std::size_t>(width + 2 * margin);
  p.height = static_cast<std::size_t>(ascent + 2 * margin);
  p.pixels.assign(p.width * p.height, 255);
  long pen = margin;
  for (std::size_t i = 0; i < text.size(); ++i) {
    FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), static_cast<unsigned char>(text[i])), kLoad);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) throw std::runtime_error("FreeType cannot render");
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned row = 0; row < b.rows; ++row) {
      for (unsigned col = 0; col < b.width; ++col) {
        if ((b.buffer[row * b.pitch + col / 8] & (0x80 >> (col % 8))) == 0) continue;
        const long x = pen + face->glyph->bitmap_left + col;
        const long y = margin + ascent - face->glyph->bitmap_top + row;
        if (x >= 0 && y >= 0 && x < static_cast<long>(p.width) && y < static_cast<long>(p.height))
          p.pixels[static_cast<std::size_t>(y) * p.width + static_cast<std::size_t>(x)] = 0;
      }
    }
    pen += advances[i];
  }
  return p;
}

// The dark runs along one row, as [first, one past the last) pixel.
struct InkRun {
  std::size_t x0, x1;
};
std::vector<InkRun> DarkRuns(const Picture& p, std::size_t y) {
  std::vector<InkRun> runs;
  for (std::size_t x = 0; x < p.width; ++x) {
    if (p.pixels[y * p.width + x] != 0) continue;
    const std::size_t from = x;
    while (x < p.width && p.pixels[y * p.width + x] == 0) ++x;
    runs.push_back({from, x});
  }
  return runs;
}

const Sample& SampleNamed(const std::vector<Sample>& samples, std::string_view name) {
  for (const Sample& s : samples)
    if (s.name == name) return s;
  throw std::logic_error("no such sample");
}

TEST(FontDots, BarsNDotsNarrowerAtTheSizeTheFontIsFor) {
  struct Case {
    const char* sample;
    int dpi;
    double module_mm;  // 0: the nominal X-dimension
    int dots;          // taken off each bar
    bool reads;        // both decoders read it (a bar of one dot in a module of two does not always)
  };
  const Case cases[] = {
      {"Code 128", 300, 0, 1, true},         // 3 dots a module, at 36 pt
      {"Code 128", 300, 0, 2, false},        // bars of 1 dot in a module of 3
      {"Code 128", 203, 0, 1, false},        // 2 dots a module, at 35.47 pt
      {"GS1-128", 203, 0.375, 1, true},      // 3 dots
      {"Code 128 digits", 600, 0, 2, true},  // 6 dots, at 36 pt
      {"Code 39", 203, 0.375, 1, true},      // wide bars of 9 dots become 8
      {"ITF-14 with bearer bars", 300, 0, 1, true},
      {"EAN-13", 203, 0, 1, true},  // 3 dots, at 66.5 pt
      {"UPC-A", 300, 0, 1, true},   // 4 dots, at 60 pt
      {"EAN-8", 600, 0, 3, true},   // 8 dots
  };
  const std::vector<Sample> samples = Samples();
  for (const Case& c : cases) {
    const Sample& s = SampleNamed(samples, c.sample);
    SCOPED_TRACE(testing::Message() << s.name << " at " << c.dpi << " dpi, " << c.dots << " dot(s) off");
    const kavrel::font::Family& f = FamilyOf(s);
    const kavrel::font::FontSize size = kavrel::font::SizeFor(f, c.dpi, c.module_mm);
    const double ppem = size.points * c.dpi / 72;
    const FreeTypeFace plain(kavrel::font::BuildFont(f));
    const FreeTypeFace reduced(
        kavrel::font::BuildFont(f, {.reduce_dots = c.dots, .dpi = c.dpi, .module_mm = c.module_mm}));
    const Picture before = SetMonochrome(plain, Typed(s), ppem);
    const Picture after = SetMonochrome(reduced, Typed(s), ppem);
    ASSERT_EQ(before.width, after.width);
    // Across the middle of the bars (ITF-14: between its bearer bars).
    const std::vector<InkRun> wide = DarkRuns(before, before.height / 2);
    const std::vector<InkRun> narrow = DarkRuns(after, after.height / 2);
    ASSERT_EQ(wide.size(), narrow.size());
    ASSERT_GT(wide.size(), 10u);
    for (std::size_t i = 0; i < wide.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "bar " << i);
      EXPECT_EQ((wide[i].x1 - wide[i].x0) % static_cast<std::size_t>(size.dots), 0u)
          << "the plain bar is whole modules";
      EXPECT_EQ(narrow[i].x0, wide[i].x0 + static_cast<std::size_t>(c.dots / 2));
      EXPECT_EQ(narrow[i].x1, wide[i].x1 - static_cast<std::size_t>(c.dots - c.dots / 2));
    }
    if (c.reads) {
      const Reading r = Read(s, after);
      EXPECT_EQ(r.zbar, s.zbar);
      EXPECT_EQ(r.zxing, s.zxing);
    }
  }
}

// Every linear family at every common resolution, with every reduction
// that leaves a bar some width, and the tallest bars: a font whose every bar
// is whole dots less the dots asked, in units TrueType holds.
TEST(FontDots, EveryFamilyResolutionAndReductionMakesAFont) {
  for (const kavrel::font::Family& f : kavrel::font::Families()) {
    if (f.matrix || f.tracker_units != 0) continue;
    for (int dpi : {203, 300, 600, 1200}) {
      const int dots = kavrel::font::SizeFor(f, dpi).dots;
      for (int n = 1; n < dots; ++n) {
        for (int height : {0, 163, 500}) {
          if (height != 0 && f.half_units != 0) continue;  // POSTNET's heights are the USPS's
          SCOPED_TRACE(testing::Message()
                       << f.key << " " << dpi << " dpi, " << n << " of " << dots << " dots, height " << height);
          const FontOptions o{.height_modules = height, .reduce_dots = n, .dpi = dpi};
          std::vector<kavrel::font::FontGlyph> glyphs;
          try {
            glyphs = kavrel::font::FontGlyphs(f, o);
          } catch (const std::invalid_argument& e) {
            // Only bars too tall for any units that make a dot whole.
            EXPECT_NE(height, 0) << e.what();
            continue;
          }
          ASSERT_NO_THROW(kavrel::font::BuildFont(f, o));
          const int em = kavrel::font::UnitsPerEm(f, o);
          EXPECT_LE(em, 16384);
          // A module is dots * per_dot units; every bar is whole dots.
          const int module = em * f.bar_units / kavrel::font::kUnitsPerEm;
          ASSERT_EQ(module % dots, 0);
          const int per_dot = module / dots;
          const std::vector<kavrel::font::FontGlyph> plain = kavrel::font::FontGlyphs(f, {.height_modules = height});
          ASSERT_EQ(plain.size(), glyphs.size());
          for (std::size_t g = 1; g < glyphs.size(); ++g) {  // the missing glyph's box is no bar
            ASSERT_EQ(plain[g].bars.size(), glyphs[g].bars.size());
            for (std::size_t b = 0; b < glyphs[g].bars.size(); ++b) {
              const auto& r = glyphs[g].bars[b];
              const auto& p = plain[g].bars[b];
              if (f.bearer_modules != 0 && (b == 0 || b + 1 == glyphs[g].bars.size())) continue;  // bearer bars
              // The plain font: 2000 units to the em, a module bar_units, `dots` dots.
              const int plain_units = p.x1 - p.x0;
              ASSERT_EQ(plain_units * dots % f.bar_units, 0);
              EXPECT_EQ((r.x1 - r.x0) % per_dot, 0);
              EXPECT_EQ((r.x1 - r.x0) / per_dot, plain_units * dots / f.bar_units - n);
              if (f.half_units == 0)  // POSTNET's spaces are not whole dots
                EXPECT_EQ(r.x0, (p.x0 * dots / f.bar_units + n / 2) * per_dot) << "half the dots off the left edge";
            }
          }
        }
      }
    }
  }
}

TEST(FontDots, RefusedWhereNoDotCanGo) {
  const kavrel::font::Family& code128 = *kavrel::font::FindFamily("code128");
  const kavrel::font::Family& eanupc = *kavrel::font::FindFamily("eanupc");
  struct Case {
    const kavrel::font::Family* family;
    FontOptions options;
    const char* says;
  };
  const Case cases[] = {
      {&code128, {.reduce_dots = 3, .dpi = 300}, "leave it no width; at most 2"},
      {&code128, {.reduce_dots = 2, .dpi = 203}, "at most 1"},
      {&eanupc, {.reduce_dots = 4, .dpi = 300}, "at most 3"},
      {&code128, {.reduce_dots = 1}, "resolution"},
      {&code128, {.dpi = 300}, "for a reduction in dots"},
      {&code128, {.module_mm = 0.33}, "for a reduction in dots"},
      {&code128, {.reduce_percent = 5, .reduce_dots = 1, .dpi = 300}, "not both"},
      {&code128, {.reduce_dots = 1, .dpi = 300, .module_mm = 0.1}, "outside what Code 128 allows"},
      {&code128, {.reduce_dots = 1, .dpi = 20}, "50 to 10000 dpi"},
      {kavrel::font::FindFamily("imb"), {.reduce_dots = 1, .dpi = 300}, "Intelligent Mail"},
      {kavrel::font::FindFamily("matrix"), {.reduce_dots = 1, .dpi = 300}, "square modules"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    try {
      kavrel::font::BuildFont(*c.family, c.options);
      ADD_FAILURE() << "no refusal";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
