// SPDX-License-Identifier: Apache-2.0
// The human-readable text of a bitmap.
#ifndef KAVREL_RENDER_TEXT_RASTER_HPP
#define KAVREL_RENDER_TEXT_RASTER_HPP

#include <cstddef>
#include <optional>
#include <vector>

#include "render/layout.hpp"
#include "text/ocrb.hpp"

namespace kavrel::render {

// Draws the layout's text (l.text) into the bitmap of that layout, in grey
// where a glyph covers part of a pixel. Throws std::runtime_error where this
// build or this machine has no FreeType to rasterise it with.
void DrawText(const Layout& l, Bitmap& b);

// One glyph's cell of a bitmap: the glyph's box in whole pixels, within the
// picture, and the coverage a rasteriser writes for it, row by row (0 none,
// 255 full); Darken lays that coverage onto the picture.
struct GlyphCell {
  const text::OcrbGlyph* glyph;
  double scale;                         // picture units a face unit
  std::size_t x0, y0;                   // the cell's top left pixel
  std::size_t w, h;                     // at most 10 modules of 100 pixels each way
  std::vector<unsigned char> coverage;  // w * h
  void Darken(Bitmap& b) const;
};
// The cell of a placed character; nothing for a blank or a glyph outside
// the picture (the layout keeps every glyph inside it; this makes sure).
std::optional<GlyphCell> CellOf(const PlacedChar& c, const Bitmap& b);

// The same through stb_truetype's rasteriser (text_stb.cpp): DrawText of the
// build that writes PNG with stb, which has no FreeType.
void DrawTextWithStb(const Layout& l, Bitmap& b);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_TEXT_RASTER_HPP
