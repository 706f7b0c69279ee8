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
  const text::OcrbGlyph* glyph = text::OcrbGlyphOf(static_cast<unsigned char>(c.c));
  if (glyph == nullptr || glyph->contour_ends.empty()) return;
  const double s = c.em / text::Ocrb().units_per_em;
  const auto clamp = [](double v, std::size_t hi) {
    return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(hi)));
  };
  const std::size_t x0 = clamp(std::floor(c.x + glyph->box.x0 * s), b.width);
  const std::size_t x1 = clamp(std::ceil(c.x + glyph->box.x1 * s), b.width);
  const std::size_t y0 = clamp(std::floor(c.baseline - glyph->box.y1 * s), b.height);
  const std::size_t y1 = clamp(std::ceil(c.baseline - glyph->box.y0 * s), b.height);
  if (x1 <= x0 || y1 <= y0) return;
  const std::size_t w = x1 - x0, h = y1 - y0;  // at most 10 modules of 100 pixels each way
  std::vector<unsigned char> coverage(w * h, 0);
  Vertices vertices;
  text::WalkOutline(*glyph, vertices);
  std::vector<stbtt_vertex>& v = vertices.get();
  stbtt__bitmap target{static_cast<int>(w), static_cast<int>(h), static_cast<int>(w), coverage.data()};
  // A pixel of the picture is x = c.x + s * (face x) - x0, y = c.baseline -
  // s * (face y) - y0: the vertices' halves scaled by s / 2, y flipped.
  const auto scale = static_cast<float>(s / 2);
  stbtt_Rasterize(&target, 0.35f, v.data(), static_cast<int>(v.size()), scale, scale,
                  static_cast<float>(c.x - static_cast<double>(x0)),
                  static_cast<float>(c.baseline - static_cast<double>(y0)), 0, 0, 1, nullptr);
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* row = b.pixels.data() + (y0 + y) * b.width + x0;
    const unsigned char* cov = coverage.data() + y * w;
    for (std::size_t x = 0; x < w; ++x)
      row[x] = std::min<std::uint8_t>(row[x], static_cast<std::uint8_t>(255 - cov[x]));
  }
}

}  // namespace

void DrawTextWithStb(const Layout& l, Bitmap& b) {
  for (const PlacedChar& c : l.text) DrawGlyph(c, b);
}

#if defined(KAVREL_TEXT_STB)
void DrawText(const Layout& l, Bitmap& b) { DrawTextWithStb(l, b); }
#endif

}  // namespace kavrel::render
