// SPDX-License-Identifier: Apache-2.0
// The human-readable text of a picture and the long guard bars: where they
// stand, for the bitmap and the SVG writers.
#ifndef KAVREL_RENDER_TEXT_LAYOUT_HPP
#define KAVREL_RENDER_TEXT_LAYOUT_HPP

#include "render/layout.hpp"

namespace kavrel::render {

// Places the options' text (text, text_above, addon_text) and the long guard
// bars in a layout whose quiet zones, margins and bars are set: fills
// l.guards, l.guard_drop and l.text, sets l.above and l.below, and widens the
// quiet zones where a digit outside the bars needs more room. Every size is
// at most a few ems of 10 modules, so nothing here can overflow.
void LayOutText(Symbology symbology, const Pattern& pattern, const RenderOptions& options, Layout& l);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_TEXT_LAYOUT_HPP
