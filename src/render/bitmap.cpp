// SPDX-License-Identifier: Apache-2.0
// The bitmap of a pattern.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "render/layout.hpp"
#include "render/text_raster.hpp"

namespace kavrel::render {

Bitmap RenderBitmap(Symbology symbology, const Pattern& pattern, const RenderOptions& options) {
  const Layout l = MakeLayout(symbology, pattern, options, static_cast<std::size_t>(options.module_px));
  Bitmap b;
  b.width = l.width;  // pixels, checked by MakeLayout
  b.height = l.height;
  b.pixels.assign(b.width * b.height, 255);

  auto fill = [&b](std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y)
      std::fill(b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width + x0),
                b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width + x1), std::uint8_t{0});
  };
  // Each bar covers the rows of its ink (Layout::RowsOf). Between two
  // consecutive ends of those ranges every row is the same: its first row is
  // drawn, the others are copies of it.
  const std::size_t top = l.bar_top();
  const std::size_t bottom = l.bar_bottom();
  std::vector<std::size_t> ends;  // a few: two for each ink and add-on
  {
    ElementPlaces places(l);
    for (const Element& e : pattern.elements) {
      const ElementPlaces::Place p = places.Next(e, options.addon_from);
      if (e.ink == Ink::kSpace) continue;
      const Layout::Rows rows = l.RowsOf(e.ink, p.addon, p.guard);
      if (std::find(ends.begin(), ends.end(), rows.from) == ends.end()) ends.push_back(rows.from);
      if (std::find(ends.begin(), ends.end(), rows.to) == ends.end()) ends.push_back(rows.to);
    }
  }
  std::sort(ends.begin(), ends.end());
  for (std::size_t band = 0; band + 1 < ends.size(); ++band) {
    const std::size_t y = ends[band];
    std::uint8_t* row = b.pixels.data() + y * b.width;
    ElementPlaces places(l);
    for (const Element& e : pattern.elements) {
      const ElementPlaces::Place p = places.Next(e, options.addon_from);
      if (e.ink == Ink::kSpace) continue;
      const Layout::Rows rows = l.RowsOf(e.ink, p.addon, p.guard);
      if (rows.from <= y && y < rows.to) std::fill(row + p.x, row + p.x + p.width, std::uint8_t{0});
    }
    for (std::size_t copy = y + 1; copy < ends[band + 1]; ++copy)
      std::copy(row, row + b.width, b.pixels.data() + copy * b.width);
  }
  if (l.bearer > 0) {
    // Across the whole picture, and with the frame down its two sides.
    fill(0, b.width, top - l.bearer, top);
    fill(0, b.width, bottom, bottom + l.bearer);
    if (l.frame > 0) {
      fill(0, l.frame, top - l.bearer, bottom + l.bearer);
      fill(b.width - l.frame, b.width, top - l.bearer, bottom + l.bearer);
    }
  }
  DrawText(l, b);
  return b;
}

}  // namespace kavrel::render
