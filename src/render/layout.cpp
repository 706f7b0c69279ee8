// SPDX-License-Identifier: Apache-2.0
// The layout of a picture: where the quiet zones, bars, bearer bars and
// add-on of a pattern stand, for the bitmap and the SVG writers.
#include <algorithm>
#include <stdexcept>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "render/layout.hpp"
#include "render/text_layout.hpp"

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
  if (options.units_per_module < 1 || options.units_per_module > kMaxModulePx)
    throw std::invalid_argument("kavrel: the units of a module are 1 to 100");
  if (options.bearer < 0 || options.bearer > kMaxQuiet)
    throw std::invalid_argument("kavrel: the bearer bars are 0 to 1000 modules");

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
  // The vertical quiet zone of a four-state symbol is the least margin.
  if (postnet && g.quiet_vertical > 0) l.margin = std::max(l.margin, Scaled(unit, g.quiet_vertical, g.bar));
  if (options.height == 0 && postnet) {
    l.bar_height = Scaled(unit, g.full, g.bar);
    l.half_height = std::max<std::size_t>(1, Scaled(unit, g.half, g.bar));
  } else {
    const auto modules = static_cast<std::size_t>(options.height > 0 ? options.height : DefaultHeight(symbology));
    l.bar_height = modules * unit;
    // A POSTNET half bar is two fifths of a full one, rounded, at least 1 module.
    l.half_height = std::max<std::size_t>(1, (2 * modules + 2) / 5) * unit;
  }
  // A tracker in the middle of the full bar, in the USPS proportions, at
  // least one unit; the extenders above and below it are equal.
  if (postnet && g.tracker > 0) {
    l.extender = std::min(Scaled(l.bar_height, g.full - g.tracker, 2 * g.full), (l.bar_height - 1) / 2);
  }

  l.bearer = static_cast<std::size_t>(options.bearer) * unit;
  l.frame = options.bearer_frame ? l.bearer : 0;
  // Room for the add-on's digits: a third of the bars, at most 10 modules.
  l.addon_drop = options.addon_from > 0 ? std::min(10 * unit, l.bar_height / unit / 3 * unit) : 0;
  l.units_per_module = static_cast<std::size_t>(options.units_per_module);
  if (options.addon_from > pattern.modules()) throw std::invalid_argument("kavrel: the add-on starts past the symbol");
  LayOutText(symbology, pattern, options, l);

  // Every size below is checked: widths come from the caller's glyph string.
  const std::size_t sides = l.quiet_left + l.quiet_right + 2 * l.frame;
  std::optional<std::size_t> width;
  if (l.units_per_module == 1) {
    std::size_t bar_modules = 0, space_modules = 0;
    for (const Element& e : pattern.elements) (e.ink == Ink::kSpace ? space_modules : bar_modules) += e.modules;
    const auto bars = CheckedLinear(l.bar_unit, bar_modules, sides);
    width = bars ? CheckedLinear(l.space_unit, space_modules, *bars) : std::nullopt;
  } else {
    // Widths in 1/k modules: the pattern rounded to the nearest unit.
    const std::size_t k = l.units_per_module;
    const auto scaled = CheckedLinear(l.bar_unit, pattern.modules(), k / 2);
    width = scaled ? CheckedLinear(1, *scaled / k, sides) : std::nullopt;
  }
  const auto bars = CheckedLinear(2, l.margin + l.bearer, l.bar_height);
  const auto height = bars ? CheckedLinear(1, l.above + l.below, *bars) : std::nullopt;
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

}  // namespace kavrel::render
