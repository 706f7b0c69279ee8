// SPDX-License-Identifier: Apache-2.0
// The human-readable text of a bitmap: each glyph's OCR-B outline rasterised
// by FreeType, anti-aliased, straight from the outline table (no font file).
//
// FreeType is loaded when a picture first has text (libfreetype.so.6): the
// tool, which draws one picture per process, starts without it.
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "render/text_raster.hpp"
#include "text/ocrb.hpp"

namespace kavrel::render {

namespace {

struct FreeType {
  decltype(&FT_Init_FreeType) init = nullptr;
  decltype(&FT_Done_FreeType) done = nullptr;
  decltype(&FT_Outline_Get_Bitmap) get_bitmap = nullptr;
};

// The library's three entry points, found once; nullptr when it is missing.
const FreeType* LoadFreeType() {
  static const FreeType* const loaded = []() -> const FreeType* {
    void* library = nullptr;
    for (const char* name : {"libfreetype.so.6", "libfreetype.so"})
      if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    if (library == nullptr) return nullptr;
    static FreeType ft;
    ft.init = reinterpret_cast<decltype(&FT_Init_FreeType)>(::dlsym(library, "FT_Init_FreeType"));
    ft.done = reinterpret_cast<decltype(&FT_Done_FreeType)>(::dlsym(library, "FT_Done_FreeType"));
    ft.get_bitmap = reinterpret_cast<decltype(&FT_Outline_Get_Bitmap)>(::dlsym(library, "FT_Outline_Get_Bitmap"));
    // The library stays loaded for the process's life.
    return ft.init != nullptr && ft.done != nullptr && ft.get_bitmap != nullptr ? &ft : nullptr;
  }();
  return loaded;
}

// A FreeType library handle for one picture.
class Library {
 public:
  explicit Library(const FreeType& ft) : ft_(ft) {
    if (ft_.init(&library_) != 0) throw std::runtime_error("kavrel: FreeType could not start");
  }
  ~Library() { ft_.done(library_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  FT_Library get() const noexcept { return library_; }

 private:
  const FreeType& ft_;
  FT_Library library_ = nullptr;
};

// Draws one glyph into the bitmap: its coverage, from its own box's bitmap,
// darkens the pixels beneath.
void DrawGlyph(const FreeType& ft, FT_Library library, const PlacedChar& c, Bitmap& b) {
  std::optional<GlyphCell> cell = CellOf(c, b);
  if (!cell) return;
  const text::OcrbGlyph* glyph = cell->glyph;
  const double s = cell->scale;
  const auto x0 = static_cast<double>(cell->x0), y1 = static_cast<double>(cell->y0 + cell->h);

  // The points in FreeType's 26.6 pixels, y upwards from the box's bottom
  // edge. A glyph holds far fewer points than FT_Outline's short counts.
  const std::size_t n = glyph->points.size();
  if (n > static_cast<std::size_t>(std::numeric_limits<short>::max())) return;
  std::vector<FT_Vector> points(n);
  std::vector<char> tags(n);
  std::vector<short> ends(glyph->contour_ends.begin(), glyph->contour_ends.end());
  for (std::size_t i = 0; i < n; ++i) {
    const text::OutlinePoint& p = glyph->points[i];
    points[i].x = std::lround((c.x + p.x * s - x0) * 64);
    points[i].y = std::lround((y1 - (c.baseline - p.y * s)) * 64);
    tags[i] = p.on_curve ? FT_CURVE_TAG_ON : FT_CURVE_TAG_CONIC;
  }
  FT_Outline outline{};
  outline.n_contours = static_cast<short>(ends.size());
  outline.n_points = static_cast<short>(n);
  outline.points = points.data();
  outline.tags = tags.data();
  outline.contours = ends.data();
  outline.flags = FT_OUTLINE_NONE;  // non-zero winding, as the table's contours are drawn

  FT_Bitmap target{};
  target.rows = static_cast<unsigned>(cell->h);
  target.width = static_cast<unsigned>(cell->w);
  target.pitch = static_cast<int>(cell->w);
  target.buffer = cell->coverage.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  if (ft.get_bitmap(library, &outline, &target) != 0)
    throw std::runtime_error("kavrel: FreeType could not draw the text");
  cell->Darken(b);
}

}  // namespace

void DrawText(const Layout& l, Bitmap& b) {
  if (l.text.empty()) return;
  const FreeType* ft = LoadFreeType();
  if (ft == nullptr)
    throw std::runtime_error(
        "kavrel: drawing text in a bitmap needs FreeType (libfreetype.so.6, Debian's libfreetype6)");
  const Library library(*ft);
  for (const PlacedChar& c : l.text) DrawGlyph(*ft, library.get(), c, b);
}

}  // namespace kavrel::render
