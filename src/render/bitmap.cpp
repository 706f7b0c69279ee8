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
  if (options.units_per_module < 1 || options.units_per_module > kMaxModulePx)
    throw std::invalid_argument("kavrel: the units of a module are 1 to 100");
  if (options.bearer < 0 || options.bearer > kMaxQuiet)
    throw std::invalid_argument("kavrel: the bearer bars are 0 to 1000 modules");

  const QuietZone q = DefaultQuietZone(symbology);
  Layout l{};
  l.quiet_left = static_cast<std::size_t>(options.quiet >= 0 ? options.quiet : q.left);
  l.quiet_right = static_cast<std::size_t>(options.quiet >= 0 ? options.quiet : q.right);
  l.margin = static_cast<std::size_t>(options.margin);
  l.bar_height = static_cast<std::size_t>(options.height > 0 ? options.height : DefaultHeight(symbology));
  // A POSTNET half bar is two fifths of a full one, rounded, at least 1 module.
  l.half_height = std::max<std::size_t>(1, (2 * l.bar_height + 2) / 5);
  l.bearer = static_cast<std::size_t>(options.bearer);
  l.frame = options.bearer_frame ? l.bearer : 0;
  // Room for the add-on's digits: a third of the bars, at most 10 modules.
  l.addon_drop = options.addon_from > 0 ? std::min<std::size_t>(10, l.bar_height / 3) : 0;
  l.units_per_module = static_cast<std::size_t>(options.units_per_module);
  l.pattern_units = pattern.modules();
  if (options.addon_from > l.pattern_units) throw std::invalid_argument("kavrel: the add-on starts past the symbol");

  // Every size below is checked: widths come from the caller's glyph string.
  const auto px = static_cast<std::size_t>(options.module_px);
  const std::size_t pattern_modules = l.pattern_units / l.units_per_module + (l.pattern_units % l.units_per_module != 0);
  const auto width = CheckedLinear(1, pattern_modules, l.quiet_left + l.quiet_right + 2 * l.frame);
  const auto height = CheckedLinear(2, l.margin + l.bearer, l.bar_height);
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
  auto fill = [&b](std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
    for (std::size_t y = y0; y < y1; ++y)
      std::fill(b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width + x0),
                b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width + x1), std::uint8_t{0});
  };

  // Bars run from `top` (full), `addon_top` (an add-on's) or `half_top`
  // (POSTNET half bars) down to `bottom`.
  const std::size_t top = l.bar_top() * px;
  const std::size_t bottom = l.bar_bottom() * px;
  const std::size_t half_top = bottom - l.half_height * px;
  const std::size_t addon_top = top + l.addon_drop * px;
  // The pixel column of a place in the pattern, in units: the nearest one.
  // Units are at most a module, so no product here exceeds the picture's
  // width times units_per_module.
  const std::size_t left = l.left() * px;
  auto column = [&](std::size_t units) { return left + (units * px + l.units_per_module / 2) / l.units_per_module; };
  std::size_t at = 0;  // units
  for (const Element& e : pattern.elements) {
    const std::size_t next = at + e.modules;
    if (e.ink != Ink::kSpace) {
      const bool addon = options.addon_from > 0 && at >= options.addon_from;
      fill(column(at), column(next), e.ink == Ink::kHalfBar ? half_top : addon ? addon_top : top, bottom);
    }
    at = next;
  }
  if (l.bearer > 0) {
    const std::size_t thick = l.bearer * px;
    fill(0, b.width, top - thick, top);
    fill(0, b.width, bottom, bottom + thick);
    if (l.frame > 0) {
      fill(0, l.frame * px, top - thick, bottom + thick);
      fill(b.width - l.frame * px, b.width, top - thick, bottom + thick);
    }
  }
  return b;
}

}  // namespace kavrel::render
