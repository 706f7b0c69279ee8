// The layout of a picture and the bitmap of a pattern.
#include <algorithm>
#include <stdexcept>

#include "kavrel/glyph_sink.hpp"
#include "render/layout.hpp"

namespace kavrel::render {

Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options) {
  if (options.module_px < 1 || options.module_px > kMaxModulePx)
    throw std::invalid_argument("kavrel: the module size is 1 to 100 pixels");
  if (options.height < 0 || options.height > kMaxHeight)
    throw std::invalid_argument("kavrel: the height is 1 to 10000 modules");
  if (options.quiet < -1 || options.quiet > kMaxQuiet)
    throw std::invalid_argument("kavrel: the quiet zone is 0 to 1000 modules");
  if (options.margin < 0 || options.margin > kMaxQuiet)
    throw std::invalid_argument("kavrel: the margin is 0 to 1000 modules");
  if (options.dpi < 1 || options.dpi > 100000) throw std::invalid_argument("kavrel: the dpi is 1 to 100000");

  const QuietZone q = DefaultQuietZone(symbology);
  Layout l{};
  l.quiet_left = static_cast<std::size_t>(options.quiet >= 0 ? options.quiet : q.left);
  l.quiet_right = static_cast<std::size_t>(options.quiet >= 0 ? options.quiet : q.right);
  l.margin = static_cast<std::size_t>(options.margin);
  l.bar_height = static_cast<std::size_t>(options.height > 0 ? options.height : DefaultHeight(symbology));
  // A POSTNET half bar is two fifths of a full one, rounded, at least 1 module.
  l.half_height = std::max<std::size_t>(1, (2 * l.bar_height + 2) / 5);

  // Every size below is checked: widths come from the caller's glyph string.
  const auto px = static_cast<std::size_t>(options.module_px);
  const auto width = CheckedLinear(1, pattern.modules(), l.quiet_left + l.quiet_right);
  const auto height = CheckedLinear(2, l.margin, l.bar_height);
  if (!width || !height) throw std::length_error("kavrel: picture too large");
  const auto width_px = CheckedLinear(px, *width, 0);
  const auto height_px = CheckedLinear(px, *height, 0);
  if (!width_px || !height_px || *width_px == 0 || *height_px > kMaxPixels / *width_px)
    throw std::length_error("kavrel: picture too large");
  l.width = *width;
  l.height = *height;
  return l;
}

Bitmap RenderBitmap(Symbology symbology, const Pattern& pattern, const RenderOptions& options) {
  const Layout l = MakeLayout(symbology, pattern, options);
  const auto px = static_cast<std::size_t>(options.module_px);
  Bitmap b;
  b.width = l.width * px;    // both products checked by MakeLayout
  b.height = l.height * px;
  b.pixels.assign(b.width * b.height, 255);

  // Bars run from `top` (full) or `half_top` (POSTNET half bars) down to `bottom`.
  const std::size_t top = l.margin * px;
  const std::size_t bottom = (l.margin + l.bar_height) * px;  // one past the last bar row
  const std::size_t half_top = bottom - l.half_height * px;
  std::size_t x = l.quiet_left * px;
  for (const Element& e : pattern.elements) {
    const std::size_t w = e.modules * px;
    if (e.ink != Ink::kSpace) {
      const std::size_t from = e.ink == Ink::kBar ? top : half_top;
      for (std::size_t y = from; y < bottom; ++y)
        std::fill_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width + x), w, std::uint8_t{0});
    }
    x += w;
  }
  return b;
}

}  // namespace kavrel::render
