// SPDX-License-Identifier: Apache-2.0
// The human-readable text of a bitmap in the Windows build, which has no
// FreeType: each glyph's OCR-B outline rasterised, anti-aliased, by
// stb_truetype's outline rasteriser (Debian's libstb-dev, the header the
// build's PNG writer comes from; public domain or MIT). The native build
// rasterises with FreeType (freetype.cpp); a test holds the two together.
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "render/text_raster.hpp"
#include "text/ocrb.hpp"

// The implementation, private to this file.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kavrel::render {

namespace {

// The outline as stb_truetype's vertices: moves, lines and quadratic curves,
// in half face units (the implied points between two control points fall on
// halves), which a short holds (the face's points lie within +-2000 units).
class Vertices {
 public:
  void MoveTo(double x, double y) { Add(STBTT_vmove, x, y, 0, 0); }
  void LineTo(double x, double y) { Add(STBTT_vline, x, y, 0, 0); }
  void QuadTo(double cx, double cy, double x, double y) { Add(STBTT_vcurve, x, y, cx, cy); }
  void Close() {}
  std::vector<stbtt_vertex>& get() { return v_; }

 private:
  void Add(unsigned char type, double x, double y, double cx, double cy) {
    stbtt_vertex v{};
    v.type = type;
    v.x = Half(x), v.y = Half(y), v.cx = Half(cx), v.cy = Half(cy);
    v_.push_back(v);
  }
  static stbtt_vertex_type Half(double v) { return static_cast<stbtt_vertex_type>(std::lround(2 * v)); }
  std::vector<stbtt_vertex> v_;
};

void DrawGlyph(const PlacedChar& c, Bitmap& b) {
  std::optional<GlyphCell> cell = CellOf(c, b);
  if (!cell) return;
  Vertices vertices;
  text::WalkOutline(*cell->glyph, vertices);
  std::vector<stbtt_vertex>& v = vertices.get();
  stbtt__bitmap target{static_cast<int>(cell->w), static_cast<int>(cell->h), static_cast<int>(cell->w),
                       cell->coverage.data()};
  // A pixel of the cell is x = c.x + s * (face x) - x0, y = c.baseline -
  // s * (face y) - y0: the vertices' halves scaled by s / 2, y flipped.
  const auto scale = static_cast<float>(cell->scale / 2);
  stbtt_Rasterize(&target, 0.35f, v.data(), static_cast<int>(v.size()), scale, scale,
                  static_cast<float>(c.x - static_cast<double>(cell->x0)),
                  static_cast<float>(c.baseline - static_cast<double>(cell->y0)), 0, 0, 1, nullptr);
  cell->Darken(b);
}

}  // namespace

void DrawTextWithStb(const Layout& l, Bitmap& b) {
  for (const PlacedChar& c : l.text) DrawGlyph(c, b);
}

#if defined(KAVREL_TEXT_STB)
void DrawText(const Layout& l, Bitmap& b) { DrawTextWithStb(l, b); }
#endif

}  // namespace kavrel::render
