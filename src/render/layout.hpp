// Where the bars of a pattern stand in a picture, in modules; shared by the
// bitmap and the SVG writers.
#ifndef KAVREL_RENDER_LAYOUT_HPP
#define KAVREL_RENDER_LAYOUT_HPP

#include <cstddef>

#include "kavrel/render.hpp"

namespace kavrel::render {

struct Layout {
  std::size_t quiet_left;   // modules
  std::size_t quiet_right;
  std::size_t margin;       // above and below the bars
  std::size_t bar_height;   // full bars
  std::size_t half_height;  // POSTNET half bars, bottom-aligned
  std::size_t width;        // whole picture, modules
  std::size_t height;       // whole picture, modules (without any text)
};

// Checks the options and works out the layout. Throws std::invalid_argument
// for an option out of range and std::length_error when the picture would
// hold more than kMaxPixels pixels.
Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_LAYOUT_HPP
