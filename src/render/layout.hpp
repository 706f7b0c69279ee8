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
  std::size_t margin;       // above and below the bars (and the bearer bars)
  std::size_t bar_height;   // full bars
  std::size_t half_height;  // POSTNET half bars, bottom-aligned
  std::size_t bearer;       // bearer bars above and below the bars; 0: none
  std::size_t frame;        // the frame's sides, left of the left quiet zone and right of the right; 0: none
  std::size_t addon_drop;   // how much lower an add-on's bars start
  std::size_t units_per_module;
  std::size_t pattern_units;  // the pattern's width
  std::size_t width;        // whole picture, modules, the pattern rounded up to whole modules
  std::size_t height;       // whole picture, modules (without any text)
  std::size_t left() const noexcept { return frame + quiet_left; }  // where the pattern starts, modules
  std::size_t bar_top() const noexcept { return margin + bearer; }
  std::size_t bar_bottom() const noexcept { return bar_top() + bar_height; }  // one past the last bar row
};

// Checks the options and works out the layout. Throws std::invalid_argument
// for an option out of range and std::length_error when the picture would
// hold more than kMaxPixels pixels.
Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_LAYOUT_HPP
