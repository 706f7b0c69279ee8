// SPDX-License-Identifier: Apache-2.0
// The SVG document of a pattern.
#include <algorithm>
#include <cstdio>
#include <string>

#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "render/layout.hpp"

namespace kavrel::render {

namespace {

// The text of the human-readable line as XML character data: the bytes are
// read as Latin-1, markup characters escaped, and the control characters,
// which XML cannot hold, shown as spaces.
std::string XmlText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
          out += ' ';
        } else if (c >= 0x80) {
          out += static_cast<char>(0xC0 | (c >> 6));
          out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// Height of the band that holds the human-readable line, in modules.
constexpr std::size_t kTextBand = 10;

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
  const bool with_text = !options.text.empty();
  const std::size_t height = l.height + (with_text ? kTextBand * unit : 0);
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
      const Layout::Rows rows = l.RowsOf(e.ink, p.addon);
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

  if (with_text) {
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.1f\" y=\"%zu\" font-family=\"monospace\" font-size=\"%zu\" text-anchor=\"middle\">",
                  static_cast<double>(l.width) / 2, l.height + (kTextBand - 2) * unit, 8 * unit);
    svg += buf;
    svg += XmlText(options.text);
    svg += "</text>\n";
  }
  if (options.addon_from > 0 && !options.addon_text.empty() && l.addon_drop > 0) {
    // The add-on's digits above its bars, centred on them.
    ElementPlaces ends(l);
    std::size_t from = 0, to = 0;
    for (const Element& e : pattern.elements) {
      const ElementPlaces::Place p = ends.Next(e, options.addon_from);
      if (p.addon && from == 0) from = p.x;
      to = p.x + p.width;
    }
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%zu\" y=\"%zu\" font-family=\"monospace\" font-size=\"%zu\" text-anchor=\"middle\">",
                  (from + to) / 2, l.bar_top() + l.addon_drop - unit, std::max(unit, l.addon_drop - 2 * unit));
    svg += buf;
    svg += XmlText(options.addon_text);
    svg += "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kavrel::render
