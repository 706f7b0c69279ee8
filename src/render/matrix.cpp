// SPDX-License-Identifier: Apache-2.0
// The bitmap and the SVG document of a two-dimensional symbol.
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/render.hpp"

namespace kavrel::render {

namespace {

// The symbol and its quiet zone, in modules, checked.
struct MatrixLayout {
  std::size_t quiet;   // modules on each side
  std::size_t width;   // modules, quiet zones included
  std::size_t height;  // modules, quiet zones included
};

// Both renderers call this before anything else, so the casts to std::size_t and the divisions by
// dpi further on rely on the ranges checked here. The SVG document is held to the same pixel limit
// as the bitmap, although it allocates no pixels.
MatrixLayout LayOut(Symbology symbology, const Matrix& matrix, const RenderOptions& options) {
  if (options.module_px < 1 || options.module_px > kMaxModulePx)
    throw std::invalid_argument("kavrel: the module size is 1 to 100 pixels");
  // -1 is accepted as the request for the symbology's default; 0 is a real choice and gives no
  // quiet zone at all.
  if (options.quiet < -1 || options.quiet > kMaxQuiet)
    throw std::invalid_argument("kavrel: the quiet zone is 0 to 1000 modules");
  if (options.dpi < 1 || options.dpi > 100000) throw std::invalid_argument("kavrel: the dpi is 1 to 100000");
  if (matrix.empty()) throw std::invalid_argument("kavrel: the symbol has no modules");
  MatrixLayout l{};
  // One width serves all four sides, so only the left value of the default is taken.
  l.quiet = static_cast<std::size_t>(options.quiet >= 0 ? options.quiet : DefaultQuietZone(symbology).left);
  const auto px = static_cast<std::size_t>(options.module_px);
  // Width and height in modules, then in pixels: every product checked.
  const std::optional<std::size_t> w = CheckedLinear(1, matrix.width(), 2 * l.quiet);
  const std::optional<std::size_t> h = CheckedLinear(1, matrix.height(), 2 * l.quiet);
  const std::optional<std::size_t> wpx = w ? CheckedLinear(px, *w, 0) : std::nullopt;
  const std::optional<std::size_t> hpx = h ? CheckedLinear(px, *h, 0) : std::nullopt;
  // Dividing the limit by the width avoids forming a product that could itself overflow. The null
  // checks must come first, since either side may hold no value.
  if (!wpx || !hpx || *hpx > kMaxPixels / *wpx) throw std::length_error("kavrel: picture too large");
  l.width = *w;
  l.height = *h;
  return l;
}

}  // namespace

Bitmap RenderBitmap(Symbology symbology, const Matrix& matrix, const RenderOptions& options) {
  const MatrixLayout l = LayOut(symbology, matrix, options);
  const auto px = static_cast<std::size_t>(options.module_px);
  const std::uint8_t dark = options.light_on_dark ? 255 : 0;
  Bitmap b;
  b.width = l.width * px;  // checked by LayOut
  b.height = l.height * px;
  b.pixels.assign(b.width * b.height, static_cast<std::uint8_t>(255 - dark));
  for (std::size_t y = 0; y < matrix.height(); ++y) {
    // The first pixel row of module row y: with a quiet zone of 4 and 3 pixels a module, row 0
    // starts at pixel row 12.
    std::uint8_t* row = b.pixels.data() + (l.quiet + y) * px * b.width;
    for (std::size_t x = 0; x < matrix.width(); ++x)
      if (matrix.dark(x, y)) std::fill_n(row + (l.quiet + x) * px, px, dark);
    // The finished pixel row is repeated px - 1 times below itself, quiet zones included; at 1
    // pixel a module nothing is copied.
    for (std::size_t k = 1; k < px; ++k) std::copy_n(row, b.width, row + k * b.width);
  }
  return b;
}

std::string RenderSvg(Symbology symbology, const Matrix& matrix, const RenderOptions& options) {
  const MatrixLayout l = LayOut(symbology, matrix, options);
  // 4 pixels a module at 300 dpi give 4 * 25.4 / 300, about 0.3387 mm.
  const double module_mm = options.module_px * 25.4 / options.dpi;
  const char* ground = options.light_on_dark ? "#000" : "#fff";
  const char* ink = options.light_on_dark ? "#fff" : "#000";
  std::string svg;
  char buf[256];
  // The size is in millimetres but the view box in modules, so the path below needs whole numbers
  // only.
  std::snprintf(buf, sizeof buf,
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%.4fmm\" height=\"%.4fmm\" "
                "viewBox=\"0 0 %zu %zu\" shape-rendering=\"crispEdges\">\n"
                "<rect x=\"0\" y=\"0\" width=\"%zu\" height=\"%zu\" fill=\"%s\"/>\n<path fill=\"%s\" d=\"",
                static_cast<double>(l.width) * module_mm, static_cast<double>(l.height) * module_mm, l.width, l.height,
                l.width, l.height, ground, ink);
  svg += buf;
  // One subpath for each run of dark modules along a row.
  for (std::size_t y = 0; y < matrix.height(); ++y) {
    // No step in the loop header: a light module advances x by one, a run moves it to its end.
    for (std::size_t x = 0; x < matrix.width();) {
      if (!matrix.dark(x, y)) {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < matrix.width() && matrix.dark(end, y)) ++end;
      // With a quiet zone of 4, dark modules 2 to 4 of row 0 give "M6 4h3v1h-3z".
      std::snprintf(buf, sizeof buf, "M%zu %zuh%zuv1h-%zuz", l.quiet + x, l.quiet + y, end - x, end - x);
      svg += buf;
      x = end;
    }
  }
  svg += "\"/>\n</svg>\n";
  return svg;
}

}  // namespace kavrel::render
