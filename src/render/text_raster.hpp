// SPDX-License-Identifier: Apache-2.0
// The human-readable text of a bitmap.
#ifndef KAVREL_RENDER_TEXT_RASTER_HPP
#define KAVREL_RENDER_TEXT_RASTER_HPP

#include "render/layout.hpp"

namespace kavrel::render {

// Draws the layout's text (l.text) into the bitmap of that layout, in grey
// where a glyph covers part of a pixel. Throws std::runtime_error where this
// build or this machine has no FreeType to rasterise it with.
void DrawText(const Layout& l, Bitmap& b);

// The same through stb_truetype's rasteriser (text_stb.cpp): DrawText of the
// build that writes PNG with stb, which has no FreeType.
void DrawTextWithStb(const Layout& l, Bitmap& b);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_TEXT_RASTER_HPP
