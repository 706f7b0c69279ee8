// SPDX-License-Identifier: Apache-2.0
// The renderer of a build without FreeType (the Windows tool, which writes
// SVG only): a bitmap with text is refused, never drawn without it.
#include <stdexcept>

#include "render/text_raster.hpp"

namespace kavrel::render {

void DrawText(const Layout& l, Bitmap&) {
  if (!l.text.empty()) throw std::runtime_error("kavrel: this build draws no text in bitmaps (it has no FreeType)");
}

}  // namespace kavrel::render
