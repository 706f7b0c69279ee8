// SPDX-License-Identifier: Apache-2.0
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
  std::size_t bar_unit;    // units of a bar module (the module)
  std::size_t space_unit;  // units of a space module
  std::size_t quiet_left;
  std::size_t quiet_right;
  std::size_t margin;            // above and below the bars
  std::size_t bar_height;        // full bars
  std::size_t half_height;       // POSTNET half bars, bottom-aligned
  std::size_t extender;          // four-state bars: the part of a full bar above (and below) the tracker
  std::size_t bearer;            // bearer bars above and below the bars; 0: none
  std::size_t frame;             // the frame's sides, left of the left quiet zone and right of the right; 0: none
  std::size_t addon_drop;        // how much lower an add-on's bars start
  std::size_t units_per_module;  // of the pattern's widths (RenderOptions::units_per_module)
  std::size_t width;             // whole picture
  std::size_t height;            // whole picture (without any text)
  std::size_t left() const noexcept { return frame + quiet_left; }  // where the pattern starts
  std::size_t bar_top() const noexcept { return margin + bearer; }
  std::size_t bar_bottom() const noexcept { return bar_top() + bar_height; }  // one past the last bar row
  // The rows [from, to) an element of this ink covers.
  struct Rows {
    std::size_t from, to;
  };
  Rows RowsOf(Ink ink, bool addon) const noexcept {
    const std::size_t top = bar_top(), bottom = bar_bottom();
    switch (ink) {
      case Ink::kHalfBar: return {bottom - half_height, bottom};
      case Ink::kAscender: return {top, bottom - extender};
      case Ink::kDescender: return {top + extender, bottom};
      case Ink::kTracker: return {top + extender, bottom - extender};
      default: return {addon ? top + addon_drop : top, bottom};
    }
  }
};

// Where each element of the pattern stands, left to right: with widths in
// modules, each bar or space module its unit; with widths in finer units,
// every edge on the unit nearest to it.
class ElementPlaces {
 public:
  explicit ElementPlaces(const Layout& l) : l_(l), x_(l.left()) {}
  // The place of the next element: [x, x + width), and whether it belongs to
  // an add-on that starts `addon_from` pattern units from the left (0: none).
  struct Place {
    std::size_t x, width;
    bool addon;
  };
  Place Next(const Element& e, std::size_t addon_from) noexcept {
    const bool addon = addon_from > 0 && at_ >= addon_from;
    std::size_t w;
    if (l_.units_per_module == 1) {
      w = e.modules * (e.ink == Ink::kSpace ? l_.space_unit : l_.bar_unit);
    } else {
      // No overflow: MakeLayout checked the whole pattern's width this way.
      const std::size_t k = l_.units_per_module;
      w = l_.left() + ((at_ + e.modules) * l_.bar_unit + k / 2) / k - x_;
    }
    const Place p{x_, w, addon};
    at_ += e.modules;
    x_ += w;
    return p;
  }

 private:
  const Layout& l_;
  std::size_t x_;
  std::size_t at_ = 0;  // pattern units
};

// Checks the options and works out the layout at `unit` units a module.
// Throws std::invalid_argument for an option out of range and
// std::length_error when the picture at options.module_px pixels a module
// would hold more than kMaxPixels pixels.
Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options, std::size_t unit);

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_LAYOUT_HPP
