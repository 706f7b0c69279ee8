// SPDX-License-Identifier: Apache-2.0
// Where the bars of a pattern stand in a picture, in units of the picture
// (pixels for the bitmap, view-box units for SVG); shared by the bitmap and
// the SVG writers.
#ifndef KAVREL_RENDER_LAYOUT_HPP
#define KAVREL_RENDER_LAYOUT_HPP

#include <array>
#include <cstddef>
#include <vector>

#include "kavrel/render.hpp"

namespace kavrel::render {

// Every size is in units; a module is `unit` units wide, but a POSTNET space
// module is wider (its bars stand 22 to the inch at 0.020 inch each), and by
// default POSTNET's bar heights and quiet zones are the USPS ones.
// A character of the human-readable text where it stands in the picture:
// the origin of its glyph (the left end of its advance, on the baseline) and
// its size (the em), in units, y growing downwards.
struct PlacedChar {
  char c;
  double x, baseline, em;
};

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
  std::size_t above;             // the band of the line over the bars (ISBN, ISSN), below the top margin
  std::size_t below;             // the band under the bars (and bearer bars) for the text and the long guards
  std::size_t guard_drop;        // how much lower the long guard bars (and an add-on's bars) end; 0: none
  // The long guard bars, in pattern units from the symbol's left end: [from, to).
  struct Span {
    std::size_t from, to;
  };
  std::array<Span, 3> guards;
  std::size_t guard_count;
  std::vector<PlacedChar> text;  // every character of the human-readable text, in the picture
  std::size_t width;             // whole picture
  std::size_t height;            // whole picture, the text's bands included
  std::size_t left() const noexcept { return frame + quiet_left; }  // where the pattern starts
  std::size_t bar_top() const noexcept { return margin + above + bearer; }
  std::size_t bar_bottom() const noexcept { return bar_top() + bar_height; }  // one past the last bar row
  // The rows [from, to) an element of this ink covers: a long guard bar and
  // an add-on's bars guard_drop further down.
  struct Rows {
    std::size_t from, to;
  };
  Rows RowsOf(Ink ink, bool addon, bool guard) const noexcept {
    const std::size_t top = bar_top(), bottom = bar_bottom();
    switch (ink) {
      case Ink::kHalfBar: return {bottom - half_height, bottom};
      case Ink::kAscender: return {top, bottom - extender};
      case Ink::kDescender: return {top + extender, bottom};
      case Ink::kTracker: return {top + extender, bottom - extender};
      default: return {addon ? top + addon_drop : top, bottom + (addon || guard ? guard_drop : 0)};
    }
  }
  // Whether the element at `at` pattern units from the left is a long guard bar.
  bool IsGuard(std::size_t at) const noexcept {
    for (std::size_t i = 0; i < guard_count; ++i)
      if (at >= guards[i].from && at < guards[i].to) return true;
    return false;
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
    bool guard;  // a long guard bar
  };
  Place Next(const Element& e, std::size_t addon_from) noexcept {
    const bool addon = addon_from > 0 && at_ >= addon_from;
    const bool guard = !addon && l_.IsGuard(at_);
    std::size_t w;
    if (l_.units_per_module == 1) {
      w = e.modules * (e.ink == Ink::kSpace ? l_.space_unit : l_.bar_unit);
    } else {
      // No overflow: MakeLayout checked the whole pattern's width this way.
      const std::size_t k = l_.units_per_module;
      w = l_.left() + ((at_ + e.modules) * l_.bar_unit + k / 2) / k - x_;
    }
    const Place p{x_, w, addon, guard};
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
