// SPDX-License-Identifier: Apache-2.0
// The matrix fonts as FreeType reads them: every glyph a column of four
// module cells, CR and LF of no advance, lines that stack at the em, and the
// print variant's bleed.
#include <gtest/gtest.h>

#include "font/freetype.hpp"  // first: ft2build.h names the headers below
#include FT_TRUETYPE_TABLES_H

#include <ZXing/ReadBarcode.h>

#include <random>
#include <string>

#include "kavrel/font.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/qrcode.hpp"
#include "support/matrix.hpp"

namespace {

using kavrel::Matrix;
using kavrel::font::BuildFont;
using kavrel::font::Family;
using kavrel::font_test::FreeTypeFace;

const Family& Exact() { return *kavrel::font::FindFamily("matrix"); }
const Family& Print() { return *kavrel::font::FindFamily("Kavrel Matrix Print"); }

// The lines of a glyph string set in the face at `ppem` pixels to the em,
// one line under the other at the pitch the font's line metrics give
// (ascender - descender + line gap), each glyph at its exact advance.
kavrel::render::Bitmap SetLines(const FreeTypeFace& face, std::string_view glyphs, int ppem) {
  FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(ppem));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HHEA));
  const double pitch = (hhea->Ascender - hhea->Descender + hhea->Line_Gap) * ppem / double(face->units_per_EM);
  std::vector<std::string_view> lines;
  for (std::size_t at = 0;;) {
    const std::size_t end = glyphs.find('\n', at);
    lines.push_back(glyphs.substr(at, end == std::string_view::npos ? end : end + 1 - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  kavrel::render::Bitmap b;
  b.width = 0;
  for (std::string_view l : lines) {
    const std::size_t glyphs_in_line = l.size() - static_cast<std::size_t>(std::count(l.begin(), l.end(), '\r')) -
                                       static_cast<std::size_t>(std::count(l.begin(), l.end(), '\n'));
    b.width = std::max(b.width, glyphs_in_line * static_cast<std::size_t>(ppem) / 4);  // a glyph is a quarter em
  }
  b.height = static_cast<std::size_t>(std::ceil(pitch * static_cast<double>(lines.size())));
  std::vector<int> ink(b.width * b.height, 0);
  b.pixels.assign(b.width * b.height, 255);
  kavrel::font_test::Canvas canvas{&b, &ink};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    double pen = 0;
    const double baseline = static_cast<double>(b.height) - pitch * static_cast<double>(i + 1);
    for (char ch : lines[i]) {  // the line break glyphs too: they must draw nothing and not advance
      FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), static_cast<unsigned char>(ch)),
                    FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
      FT_Outline* outline = &face->glyph->outline;
      FT_Outline_Translate(outline, std::lround(pen * 64), std::lround(baseline * 64));
      FT_Raster_Params params{};
      params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
      params.gray_spans = kavrel::font_test::AddSpans;
      params.user = &canvas;
      FT_Outline_Render(face->glyph->library, outline, &params);
      pen += face->glyph->linearHoriAdvance / 65536.0;
    }
  }
  for (std::size_t i = 0; i < ink.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(255 - ink[i]);
  return b;
}

using kavrel::testing::RandomMatrix;

// Set by FreeType at 2 and 3 pixels a module, with both line breaks, every
// pixel of every module is the matrix's: the glyphs join without seams and
// the lines stack exactly at the em.
TEST(MatrixFont, SetLinesDrawTheMatrix) {
  const FreeTypeFace face(BuildFont(Exact()));
  const Matrix m = RandomMatrix(23, 21, 7);
  for (kavrel::LineBreak lb : {kavrel::LineBreak::kCrLf, kavrel::LineBreak::kLf}) {
    const std::string glyphs = kavrel::MatrixGlyphs(m, 1, lb);
    const Matrix drawn = *kavrel::MatrixFromGlyphs(glyphs);
    for (int px : {2, 3}) {
      SCOPED_TRACE(px);
      const kavrel::render::Bitmap b = SetLines(face, glyphs, 4 * px);
      ASSERT_EQ(b.width, drawn.width() * static_cast<std::size_t>(px));
      ASSERT_EQ(b.height, drawn.height() * static_cast<std::size_t>(px));
      std::size_t wrong = 0;
      for (std::size_t y = 0; y < b.height; ++y)
        for (std::size_t x = 0; x < b.width; ++x) {
          const bool dark = drawn.dark(x / static_cast<std::size_t>(px), y / static_cast<std::size_t>(px));
          wrong += b.pixels[y * b.width + x] != (dark ? 0 : 255);
        }
      EXPECT_EQ(wrong, 0u);
    }
  }
}

// Micro QR glyph strings set by FreeType in "Kavrel Matrix", read back by
// zxing-cpp (zbar reads no Micro QR): every symbol, at whole and fractional
// pixels a module.
TEST(MatrixFont, MicroQrSetByFreeTypeReadsBack) {
  const FreeTypeFace face(BuildFont(Exact()));
  const std::pair<std::string, int> kSymbols[] = {
      {"12345", 0}, {"ABC123", 1}, {"kavrel", 1}, {"\xE7\x82\xB9\xE8\x8C\x97", 0}, {"HTTPS://EX.CO", 2}};
  for (const auto& [text, level] : kSymbols) {
    const std::string glyphs = kavrel::MicroQrCode(text, level);
    ASSERT_FALSE(glyphs.empty()) << text;
    for (int ppem : {8, 10, 12}) {
      const kavrel::render::Bitmap b = SetLines(face, glyphs, ppem);
      const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                                  ZXing::ImageFormat::Lum);
      const ZXing::Result r =
          ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::MicroQRCode));
      EXPECT_TRUE(r.isValid()) << text << " at " << ppem << " ppem";
      EXPECT_EQ(r.text(), text) << text << " at " << ppem << " ppem";
    }
  }
}

TEST(MatrixFont, GlyphsMetricsAndNames) {
  for (const Family* f : {&Exact(), &Print()}) {
    SCOPED_TRACE(f->name);
    const std::vector<std::uint8_t> bytes = BuildFont(*f);
    EXPECT_GE(bytes.size(), 1024u) << "LibreOffice ignores smaller font files";
    const FreeTypeFace face(bytes);
    EXPECT_EQ(face->ascender, 2000);
    EXPECT_EQ(face->descender, 0);
    EXPECT_EQ(face->height, 2000) << "lines step by the em";
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    EXPECT_EQ(os2->fsSelection & 0x80, 0x80) << "USE_TYPO_METRICS";
    for (FT_ULong code : {0x0Aul, 0x0Dul}) {
      ASSERT_NE(FT_Get_Char_Index(face.get(), code), 0u);
      FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), code), FT_LOAD_NO_SCALE);
      EXPECT_EQ(face->glyph->metrics.horiAdvance, 0);
      EXPECT_EQ(face->glyph->outline.n_contours, 0);
    }
    for (char c = 'A'; c <= 'P'; ++c) {
      const int bits = c - 'A';
      FT_Load_Glyph(face.get(), FT_Get_Char_Index(face.get(), static_cast<unsigned char>(c)), FT_LOAD_NO_SCALE);
      const FT_Outline& o = face->glyph->outline;
      EXPECT_EQ(face->glyph->metrics.horiAdvance, 500);
      // Each contour is one run of dark modules: its right edge and, when it
      // reaches the bottom, its lower edge bleed in the print variant.
      int seen = 0;
      for (int k = 0, first = 0; k < o.n_contours; first = o.contours[k] + 1, ++k) {
        FT_Pos x0 = o.points[first].x, x1 = x0, y0 = o.points[first].y, y1 = y0;
        for (int i = first; i <= o.contours[k]; ++i) {
          x0 = std::min(x0, o.points[i].x), x1 = std::max(x1, o.points[i].x);
          y0 = std::min(y0, o.points[i].y), y1 = std::max(y1, o.points[i].y);
        }
        EXPECT_EQ(x0, 0);
        EXPECT_EQ(x1, 500 + f->bleed_units);
        const FT_Pos top_row = (2000 - y1) / 500;
        const FT_Pos rows = (y1 - (y0 == -f->bleed_units ? 0 : y0)) / 500;
        EXPECT_EQ(y0 == -f->bleed_units ? 0 : y0 % 500, 0);
        for (FT_Pos r = top_row; r < top_row + rows; ++r) seen |= 1 << (3 - r);
      }
      EXPECT_EQ(seen, bits) << c;
    }
  }
  EXPECT_EQ(Print().bleed_units, 60) << "60/2000 em, as measured";
  EXPECT_NE(Exact().name, Print().name);
  EXPECT_NE(Exact().file, Print().file);
}

}  // namespace
