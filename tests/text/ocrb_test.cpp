// SPDX-License-Identifier: Apache-2.0
// The OCR-B table against the font it was written from: FreeType fills each
// glyph of OCRB.otf (its cubic CFF outline) and the table's quadratic outline
// at the same scale, and the two pictures must agree to the pixel's edge.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "text/ocrb.hpp"

namespace kavrel::text {
namespace {

// 1000 face units to 250 pixels: a pixel is 4 units, so a misplaced point
// (a unit or more off) or a contour filled the wrong way shows plainly.
constexpr int kPixelsPerEm = 250;
constexpr int kSize = 300;  // the picture, with room below the baseline

using Picture = std::vector<unsigned char>;

void Spans(int y, int count, const FT_Span* spans, void* user) {
  auto* picture = static_cast<Picture*>(user);
  for (int i = 0; i < count; ++i) {
    for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x) {
      if (x >= 0 && x < kSize && y >= 0 && y < kSize) (*picture)[y * kSize + x] = spans[i].coverage;
    }
  }
}

// Fills an outline in 26.6 pixels, the baseline 50 pixels up.
Picture Fill(FT_Library library, FT_Outline* outline) {
  Picture picture(kSize * kSize, 0);
  FT_Outline_Translate(outline, 0, 50 * 64);
  FT_Raster_Params params{};
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = Spans;
  params.user = &picture;
  params.clip_box = {0, 0, kSize, kSize};
  EXPECT_EQ(FT_Outline_Render(library, outline, &params), 0);
  return picture;
}

// The table's glyph as a FreeType outline in 26.6 pixels: the points as they
// are, on-curve or conic.
struct TableOutline {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
  FT_Outline outline{};
  explicit TableOutline(const OcrbGlyph& glyph) {
    for (const OutlinePoint& p : glyph.points) {
      points.push_back({p.x * 64 * kPixelsPerEm / 1000, p.y * 64 * kPixelsPerEm / 1000});
      tags.push_back(p.on_curve ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CONIC);
    }
    for (std::uint16_t e : glyph.contour_ends) ends.push_back(static_cast<short>(e));
    outline.n_points = static_cast<short>(points.size());
    outline.n_contours = static_cast<short>(ends.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = ends.data();
    outline.flags = FT_OUTLINE_NONE;
  }
};

// The part of the ink of either picture where the two disagree.
double Mismatch(const Picture& a, const Picture& b) {
  double differ = 0, ink = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    differ += std::abs(a[i] - b[i]);
    ink += std::max(a[i], b[i]);
  }
  return ink == 0 ? 0 : differ / ink;
}

class OcrbTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    ASSERT_EQ(FT_New_Face(library_, KAVREL_OCRB_FONT, 0, &face_), 0) << KAVREL_OCRB_FONT;
  }
  void TearDown() override {
    if (face_ != nullptr) FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(OcrbTable, EveryGlyphFillsAsTheFontsOwn) {
  ASSERT_EQ(Ocrb().units_per_em, static_cast<int>(face_->units_per_EM));
  ASSERT_EQ(FT_Set_Pixel_Sizes(face_, kPixelsPerEm, kPixelsPerEm), 0);
  for (char32_t c = 0x20; c <= 0x7E; ++c) {
    SCOPED_TRACE(static_cast<char>(c));
    const OcrbGlyph* glyph = OcrbGlyphOf(c);
    ASSERT_NE(glyph, nullptr);
    ASSERT_EQ(glyph->code, c);
    ASSERT_EQ(FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
    EXPECT_EQ(glyph->advance * kPixelsPerEm * 64 / 1000, face_->glyph->advance.x);
    const Picture font = Fill(library_, &face_->glyph->outline);
    TableOutline table(*glyph);
    if (c == ' ') {
      EXPECT_TRUE(glyph->points.empty());
      continue;
    }
    // Outer contours clockwise, as TrueType and the text fonts have them.
    EXPECT_EQ(FT_Outline_Get_Orientation(&table.outline), FT_ORIENTATION_TRUETYPE);
    const Picture ours = Fill(library_, &table.outline);
    // cu2qu's 1 unit and the rounding to whole units are a quarter pixel at
    // most: a thin fringe of grey, never a lost stroke or a filled hole.
    EXPECT_LT(Mismatch(font, ours), 0.02);
    // The box holds every point.
    for (const OutlinePoint& p : glyph->points) {
      EXPECT_TRUE(p.x >= glyph->box.x0 && p.x <= glyph->box.x1 && p.y >= glyph->box.y0 && p.y <= glyph->box.y1);
    }
  }
}

TEST_F(OcrbTable, FaceMetricsAreTheFonts) {
  const OcrbFace& f = Ocrb();
  EXPECT_EQ(f.ascender, face_->ascender);
  EXPECT_EQ(f.descender, face_->descender);
  // The digits stand on the baseline (their round parts a little below) and
  // reach to about the capitals' height.
  EXPECT_LT(f.digit_bottom, 0);
  EXPECT_GT(f.digit_bottom, -50);
  EXPECT_GT(f.digit_top, f.cap_height);
  EXPECT_LT(f.digit_top, f.ascender);
}

// Records a walk as text, coordinates in face units.
struct Recorder {
  std::string out;
  void Add(char op, std::initializer_list<double> xy) {
    out += op;
    for (double v : xy) out += " " + std::to_string(static_cast<int>(std::lround(v * 2))) + "/2";
    out += ';';
  }
  void MoveTo(double x, double y) { Add('M', {x, y}); }
  void LineTo(double x, double y) { Add('L', {x, y}); }
  void QuadTo(double cx, double cy, double x, double y) { Add('Q', {cx, cy, x, y}); }
  void Close() { out += "Z;"; }
};

TEST(OcrbWalk, ImpliedPointsAreMadeExplicit) {
  struct Case {
    const char* name;
    std::vector<OutlinePoint> points;
    std::vector<std::uint16_t> ends;
    const char* walk;
  };
  const Case cases[] = {
      {"a square of lines",
       {{0, 0, true}, {0, 10, true}, {10, 10, true}, {10, 0, true}},
       {3},
       "M 0/2 0/2;L 0/2 20/2;L 20/2 20/2;L 20/2 0/2;L 0/2 0/2;Z;"},
      {"a control point between two on-curve points, the ring starting off the curve",
       {{5, 10, false}, {10, 0, true}, {0, 0, true}},
       {2},
       "M 20/2 0/2;L 0/2 0/2;Q 10/2 20/2 20/2 0/2;Z;"},
      {"two control points in a row imply the point between them",
       {{0, 0, true}, {0, 10, false}, {10, 10, false}, {10, 0, true}},
       {3},
       "M 0/2 0/2;Q 0/2 20/2 10/2 20/2;Q 20/2 20/2 20/2 0/2;L 0/2 0/2;Z;"},
      {"a ring of control points alone starts halfway between the first two",
       {{0, 5, false}, {5, 10, false}, {10, 5, false}, {5, 0, false}},
       {3},
       "M 5/2 15/2;Q 10/2 20/2 15/2 15/2;Q 20/2 10/2 15/2 5/2;Q 10/2 0/2 5/2 5/2;Q 0/2 10/2 5/2 15/2;Z;"},
      {"two contours",
       {{0, 0, true}, {0, 1, true}, {1, 0, true}, {3, 3, true}, {3, 4, true}, {4, 3, true}},
       {2, 5},
       "M 0/2 0/2;L 0/2 2/2;L 2/2 0/2;L 0/2 0/2;Z;M 6/2 6/2;L 6/2 8/2;L 8/2 6/2;L 6/2 6/2;Z;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OcrbGlyph glyph{.code = 'x', .advance = 0, .box = {}, .points = c.points, .contour_ends = c.ends};
    Recorder r;
    WalkOutline(glyph, r);
    EXPECT_EQ(r.out, c.walk);
  }
}

TEST(OcrbWidth, SumsTheAdvancesAndRefusesWhatTheFaceLacks) {
  const int digit = OcrbGlyphOf('0')->advance;
  EXPECT_EQ(OcrbWidth(""), 0);
  EXPECT_EQ(OcrbWidth("4 006381 333931"), 15 * digit);
  EXPECT_EQ(OcrbWidth("ISBN 978-0-201-37962-4"), 22 * digit);
  EXPECT_EQ(OcrbWidth("12\t3"), -1);
  EXPECT_EQ(OcrbWidth("\xC3\xA9"), -1);
  EXPECT_EQ(OcrbGlyphOf(0x1F), nullptr);
  EXPECT_EQ(OcrbGlyphOf(0x7F), nullptr);
  EXPECT_EQ(OcrbGlyphOf(U'\u00E9'), nullptr);
}

}  // namespace
}  // namespace kavrel::text
