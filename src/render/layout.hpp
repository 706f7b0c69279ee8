// Where the bars of a pattern stand in a picture, in units of the picture
// (pixels for the bitmap, view-box units for SVG); shared by the bitmap and
// the SVG writers.
#ifndef KAVREL_RENDER_LAYOUT_HPP
#define KAVREL_RENDER_LAYOUT_HPP

#include <cstddef>

#include "kavrel/render.hpp"

namespace kavrel::render {

// Every size is in units; a module is `unit` units wide, but a POSTNET space
// module is wider (its bars stand 22 to the inch at 0.020 inch each), and by
// default POSTNET's bar heights and quiet zones are the USPS ones.
struct Layout {
  std::size_t bar_unit;     // units of a bar module (the module)
  std::size_t space_unit;   // units of a space module
  std::size_t quiet_left;
  std::size_t quiet_right;
  std::size_t margin;       // above and below the bars
  std::size_t bar_height;   // full bars
  std::size_t half_height;  // POSTNET half bars, bottom-aligned
  std::size_t width;        // whole picture
  std::size_t height;       // whole picture (without any text)
};

// Checks the options and works out the layout at `unit` units a module.
// Throws std::invalid_argument for an option out of range and
// std::length_error when the picture at options.module_px pixels a module
// would hold more than kMaxPixels pixels.
Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options, std::size_t unit);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_LAYOUT_HPP
