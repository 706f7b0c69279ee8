// SPDX-License-Identifier: Apache-2.0
// The SVG document of a pattern.
#include <algorithm>
#include <cstdio>
#include <string>

#include <initializer_list>

#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "render/layout.hpp"
#include "text/ocrb.hpp"

namespace kavrel::render {

namespace {

// Writes a glyph's outline as SVG path data: the face's units scaled to
// the picture's, y turned downwards, to 1/100 of a unit.
class PathSink {
 public:
  PathSink(std::string& out, const PlacedChar& c)
      : out_(out), x_(c.x), y_(c.baseline), s_(c.em / kavrel::text::Ocrb().units_per_em) {}
  void MoveTo(double x, double y) { Command('M', {x, y}); }
  void LineTo(double x, double y) { Command('L', {x, y}); }
  void QuadTo(double cx, double cy, double x, double y) { Command('Q', {cx, cy, x, y}); }
  void Close() { out_ += 'Z'; }

 private:
  void Command(char c, std::initializer_list<double> xy) {
    out_ += c;
    bool is_x = true, first = true;
    for (double v : xy) {
      char buf[32];
      const double at = is_x ? x_ + v * s_ : y_ - v * s_;
      std::snprintf(buf, sizeof buf, first ? "%.2f" : " %.2f", at);
      out_ += buf;
      is_x = !is_x;
      first = false;
    }
  }
  std::string& out_;
  double x_, y_, s_;
};

}  // namespace

std::string RenderSvg(Symbology symbology, const Pattern& pattern, const RenderOptions& options) {
  // The view box is in modules; POSTNET's in 1/240 of a module, so that its
  // spaces and bar heights keep the USPS proportions exactly.
  // A pattern in finer units (an ITF-14 in quarter modules) gets a view box
  // in those units, so that its widths stay whole numbers.
  const PostNetGeometry* geometry = RowOf(symbology).geometry;
  const std::size_t unit = geometry != nullptr            ? static_cast<std::size_t>(geometry->bar)
                           : options.units_per_module > 1 ? static_cast<std::size_t>(options.units_per_module)
                                                          : 1;
  const Layout l = MakeLayout(symbology, pattern, options, unit);
  const std::size_t height = l.height;
  const double unit_mm = options.module_px * 25.4 / options.dpi / static_cast<double>(unit);

  std::string svg;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.4fmm\" height=\"%.4fmm\" "
                "viewBox=\"0 0 %zu %zu\" shape-rendering=\"crispEdges\">\n",
                static_cast<double>(l.width) * unit_mm, static_cast<double>(height) * unit_mm, l.width, height);
  svg += buf;
  std::snprintf(buf, sizeof buf, "<rect x=\"0\" y=\"0\" width=\"%zu\" height=\"%zu\" fill=\"#fff\"/>\n", l.width,
                height);
  svg += buf;

  // One subpath per bar: move to its top left corner, then its width and height.
  svg += "<path fill=\"#000\" d=\"";
  const std::size_t bottom = l.bar_bottom();
  ElementPlaces places(l);
  for (const Element& e : pattern.elements) {
    const ElementPlaces::Place p = places.Next(e, options.addon_from);
    if (e.ink != Ink::kSpace) {
      const Layout::Rows rows = l.RowsOf(e.ink, p.addon, p.guard);
      const std::size_t h = rows.to - rows.from;
      std::snprintf(buf, sizeof buf, "M%zu %zuh%zuv%zuh-%zuz", p.x, rows.from, p.width, h, p.width);
      svg += buf;
    }
  }
  if (l.bearer > 0) {
    // The bearer bars across the picture, and the frame's sides.
    const std::size_t above = l.bar_top() - l.bearer;
    std::snprintf(buf, sizeof buf, "M0 %zuh%zuv%zuh-%zuzM0 %zuh%zuv%zuh-%zuz", above, l.width, l.bearer, l.width,
                  bottom, l.width, l.bearer, l.width);
    svg += buf;
    if (l.frame > 0) {
      const std::size_t side = l.bar_height + 2 * l.bearer;
      std::snprintf(buf, sizeof buf, "M0 %zuh%zuv%zuh-%zuzM%zu %zuh%zuv%zuh-%zuz", above, l.frame, side, l.frame,
                    l.width - l.frame, above, l.frame, side, l.frame);
      svg += buf;
    }
  }
  svg += "\"/>\n";

  if (!l.text.empty()) {
    // The human-readable text in OCR-B outlines: no font needed to show it.
    svg += "<path fill=\"#000\" shape-rendering=\"geometricPrecision\" d=\"";
    for (const PlacedChar& c : l.text) kavrel::text::WalkOutline(*kavrel::text::OcrbGlyphOf(c.c), PathSink(svg, c));
    svg += "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kavrel::render
