// The layout of a picture and the bitmap of a pattern.
#include <algorithm>
#include <stdexcept>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "render/layout.hpp"

namespace kavrel::render {

namespace {

// a * b / c rounded to the nearest whole number, for the small sizes here.
std::size_t Scaled(std::size_t a, int b, int c) {
  return (2 * a * static_cast<std::size_t>(b) + static_cast<std::size_t>(c)) / (2 * static_cast<std::size_t>(c));
}

}  // namespace

Layout MakeLayout(Symbology symbology, const Pattern& pattern, const RenderOptions& options, std::size_t unit) {
  if (options.module_px < 1 || options.module_px > kMaxModulePx)
    throw std::invalid_argument("kavrel: the module size is 1 to 100 pixels");
  if (options.height < 0 || options.height > kMaxHeight)
    throw std::invalid_argument("kavrel: the height is 1 to 10000 modules");
  if (options.quiet < -1 || options.quiet > kMaxQuiet)
    throw std::invalid_argument("kavrel: the quiet zone is 0 to 1000 modules");
  if (options.margin < 0 || options.margin > kMaxQuiet)
    throw std::invalid_argument("kavrel: the margin is 0 to 1000 modules");
  if (options.dpi < 1 || options.dpi > 100000) throw std::invalid_argument("kavrel: the dpi is 1 to 100000");
  if (unit < 1 || unit > 1000) throw std::invalid_argument("kavrel: a module is 1 to 1000 units");

  // The options are in modules: heights and quiet zones up to 10000, so every
  // product with a unit of at most 1000 fits.
  const QuietZone q = DefaultQuietZone(symbology);
  // A symbology of fixed physical sizes (POSTNET) is drawn in their proportions.
  const PostNetGeometry* geometry = RowOf(symbology).geometry;
  const bool postnet = geometry != nullptr;
  const PostNetGeometry& g = postnet ? *geometry : kPostNetGeometry;
  Layout l{};
  l.bar_unit = unit;
  l.space_unit = postnet ? std::max<std::size_t>(1, Scaled(unit, g.pitch - g.bar, g.bar)) : unit;
  if (options.quiet >= 0) {
    l.quiet_left = l.quiet_right = static_cast<std::size_t>(options.quiet) * unit;
  } else if (postnet) {
    l.quiet_left = l.quiet_right = Scaled(unit, g.quiet, g.bar);
  } else {
    l.quiet_left = static_cast<std::size_t>(q.left) * unit;
    l.quiet_right = static_cast<std::size_t>(q.right) * unit;
  }
  l.margin = static_cast<std::size_t>(options.margin) * unit;
  if (options.height == 0 && postnet) {
    l.bar_height = Scaled(unit, g.full, g.bar);
    l.half_height = std::max<std::size_t>(1, Scaled(unit, g.half, g.bar));
  } else {
    const auto modules = static_cast<std::size_t>(options.height > 0 ? options.height : DefaultHeight(symbology));
    l.bar_height = modules * unit;
    // A POSTNET half bar is two fifths of a full one, rounded, at least 1 module.
    l.half_height = std::max<std::size_t>(1, (2 * modules + 2) / 5) * unit;
  }

  // Every size below is checked: widths come from the caller's glyph string.
  std::size_t bar_modules = 0, space_modules = 0;
  for (const Element& e : pattern.elements) (e.ink == Ink::kSpace ? space_modules : bar_modules) += e.modules;
  const auto bars = CheckedLinear(l.bar_unit, bar_modules, l.quiet_left + l.quiet_right);
  const auto width = bars ? CheckedLinear(l.space_unit, space_modules, *bars) : std::nullopt;
  const auto height = CheckedLinear(2, l.margin, l.bar_height);
  if (!width || !height) throw std::length_error("kavrel: picture too large");
  // The same picture in pixels must fit in one bitmap.
  if (unit != static_cast<std::size_t>(options.module_px)) {
    MakeLayout(symbology, pattern, options, static_cast<std::size_t>(options.module_px));
  } else if (*width == 0 || *height > kMaxPixels / *width) {
    throw std::length_error("kavrel: picture too large");
  }
  l.width = *width;
  l.height = *height;
  return l;
}

Bitmap RenderBitmap(Symbology symbology, const Pattern& pattern, const RenderOptions& options) {
  const Layout l = MakeLayout(symbology, pattern, options, static_cast<std::size_t>(options.module_px));
  Bitmap b;
  b.width = l.width;  // pixels, checked by MakeLayout
  b.height = l.height;
  b.pixels.assign(b.width * b.height, 255);

  // Bars run from `top` (full) or `half_top` (POSTNET half bars) down to `bottom`.
  const std::size_t top = l.margin;
  const std::size_t bottom = l.margin + l.bar_height;  // one past the last bar row
  const std::size_t half_top = bottom - l.half_height;
  std::size_t x = l.quiet_left;
  for (const Element& e : pattern.elements) {
    const std::size_t w = e.modules * (e.ink == Ink::kSpace ? l.space_unit : l.bar_unit);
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
