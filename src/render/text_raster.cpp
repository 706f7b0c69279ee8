// SPDX-License-Identifier: Apache-2.0
// The cells of the glyphs a rasteriser draws into a bitmap.
#include "render/text_raster.hpp"

#include <algorithm>
#include <cmath>

namespace kavrel::render {

std::optional<GlyphCell> CellOf(const PlacedChar& c, const Bitmap& b) {
  const text::OcrbGlyph* glyph = text::OcrbGlyphOf(static_cast<unsigned char>(c.c));
  if (glyph == nullptr || glyph->contour_ends.empty()) return std::nullopt;
  const double s = c.em / text::Ocrb().units_per_em;
  const auto clamp = [](double v, std::size_t hi) {
    // The value is clamped while still a double, since converting a negative or too large double
    // to std::size_t is undefined.
    return static_cast<std::size_t>(std::clamp(v, 0.0, static_cast<double>(hi)));
  };
  // Rounding outwards keeps the partly covered edge pixels: a box from 3.2 to 7.6 gives x0 3 and
  // x1 8, five pixels wide.
  const std::size_t x0 = clamp(std::floor(c.x + glyph->box.x0 * s), b.width);
  const std::size_t x1 = clamp(std::ceil(c.x + glyph->box.x1 * s), b.width);
  // Face y grows upwards and picture rows grow downwards, so the box's upper edge y1 gives the
  // first row.
  const std::size_t y0 = clamp(std::floor(c.baseline - glyph->box.y1 * s), b.height);
  const std::size_t y1 = clamp(std::ceil(c.baseline - glyph->box.y0 * s), b.height);
  // This also keeps the unsigned subtractions below from wrapping round.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  GlyphCell cell{glyph, s, x0, y0, x1 - x0, y1 - y0, {}};
  cell.coverage.assign(cell.w * cell.h, 0);
  return cell;
}

void GlyphCell::Darken(Bitmap& b) const {
  for (std::size_t y = 0; y < h; ++y) {
    std::uint8_t* row = b.pixels.data() + (y0 + y) * b.width + x0;
    const unsigned char* cov = coverage.data() + y * w;
    // The darker value wins, so a glyph never lightens what is already drawn: coverage 64 turns
    // white 255 into 191 but leaves a black 0 alone.
    for (std::size_t x = 0; x < w; ++x) row[x] = std::min(row[x], static_cast<std::uint8_t>(255 - cov[x]));
  }
}

}  // namespace kavrel::render
