// The SVG document of a pattern.
#include <algorithm>
#include <cstdio>
#include <string>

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
  const Layout l = MakeLayout(symbology, pattern, options);
  const bool with_text = !options.text.empty();
  const std::size_t height = l.height + (with_text ? kTextBand : 0);
  const double module_mm = options.module_px * 25.4 / options.dpi;

  std::string svg;
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.4fmm\" height=\"%.4fmm\" "
                "viewBox=\"0 0 %zu %zu\" shape-rendering=\"crispEdges\">\n",
                static_cast<double>(l.width) * module_mm, static_cast<double>(height) * module_mm, l.width, height);
  svg += buf;
  std::snprintf(buf, sizeof buf, "<rect x=\"0\" y=\"0\" width=\"%zu\" height=\"%zu\" fill=\"#fff\"/>\n", l.width,
                height);
  svg += buf;

  // One subpath per bar: move to its top left corner, then its width and
  // height. Places in the pattern are in units; a unit is 1/units_per_module
  // of a module, written exactly (at most 100 units a module: 4 decimals).
  auto x_of = [&](std::size_t units) {
    return static_cast<double>(l.left()) + static_cast<double>(units) / static_cast<double>(l.units_per_module);
  };
  svg += "<path fill=\"#000\" d=\"";
  const std::size_t bottom = l.bar_bottom();
  std::size_t at = 0;
  for (const Element& e : pattern.elements) {
    if (e.ink != Ink::kSpace) {
      const bool addon = options.addon_from > 0 && at >= options.addon_from;
      const std::size_t h = e.ink == Ink::kHalfBar ? l.half_height : addon ? l.bar_height - l.addon_drop : l.bar_height;
      const double w = static_cast<double>(e.modules) / static_cast<double>(l.units_per_module);
      std::snprintf(buf, sizeof buf, "M%.4g %zuh%.4gv%zuh-%.4gz", x_of(at), bottom - h, w, h, w);
      svg += buf;
    }
    at += e.modules;
  }
  if (l.bearer > 0) {
    // The bearer bars across the picture, and the frame's sides.
    std::snprintf(buf, sizeof buf, "M0 %zuh%zuv%zuh-%zuz", l.bar_top() - l.bearer, l.width, l.bearer, l.width);
    svg += buf;
    std::snprintf(buf, sizeof buf, "M0 %zuh%zuv%zuh-%zuz", bottom, l.width, l.bearer, l.width);
    svg += buf;
    if (l.frame > 0) {
      const std::size_t side = l.bar_height + 2 * l.bearer;
      std::snprintf(buf, sizeof buf, "M0 %zuh%zuv%zuh-%zuzM%zu %zuh%zuv%zuh-%zuz", l.bar_top() - l.bearer, l.frame, side,
                    l.frame, l.width - l.frame, l.bar_top() - l.bearer, l.frame, side, l.frame);
      svg += buf;
    }
  }
  svg += "\"/>\n";

  if (with_text) {
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.1f\" y=\"%zu\" font-family=\"monospace\" font-size=\"8\" text-anchor=\"middle\">",
                  static_cast<double>(l.width) / 2, l.height + kTextBand - 2);
    svg += buf;
    svg += XmlText(options.text);
    svg += "</text>\n";
  }
  if (options.addon_from > 0 && !options.addon_text.empty() && l.addon_drop > 0) {
    // The add-on's digits above its bars, centred on them.
    std::snprintf(buf, sizeof buf,
                  "<text x=\"%.4g\" y=\"%zu\" font-family=\"monospace\" font-size=\"%zu\" "
                  "text-anchor=\"middle\">",
                  (x_of(options.addon_from) + x_of(l.pattern_units)) / 2, l.bar_top() + l.addon_drop - 1,
                  std::max<std::size_t>(1, l.addon_drop - 2));
    svg += buf;
    svg += XmlText(options.addon_text);
    svg += "</text>\n";
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace kavrel::render
