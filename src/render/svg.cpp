// The SVG document of a pattern.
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
  const PostNetGeometry* geometry = RowOf(symbology).geometry;
  const std::size_t unit = geometry != nullptr ? static_cast<std::size_t>(geometry->bar) : 1;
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
  const std::size_t bottom = l.margin + l.bar_height;
  std::size_t x = l.quiet_left;
  for (const Element& e : pattern.elements) {
    const std::size_t w = e.modules * (e.ink == Ink::kSpace ? l.space_unit : l.bar_unit);
    if (e.ink != Ink::kSpace) {
      const std::size_t h = e.ink == Ink::kBar ? l.bar_height : l.half_height;
      std::snprintf(buf, sizeof buf, "M%zu %zuh%zuv%zuh-%zuz", x, bottom - h, w, h, w);
      svg += buf;
    }
    x += w;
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
  svg += "</svg>\n";
  return svg;
}

}  // namespace kavrel::render
