// SPDX-License-Identifier: Apache-2.0
// Where the human-readable text and the long guard bars stand: the GS1
// layout of the EAN/UPC symbols (the digits in their groups under the data
// bars, the outer ones outside them, the add-on's digits above it), and for
// every other row the line centred under the bars.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "render/text_layout.hpp"
#include "text/ocrb.hpp"
#include "upcean/print_layout.hpp"

namespace kavrel::render {

namespace {

namespace up = kavrel::upcean;
using kavrel::text::Ocrb;
using kavrel::text::OcrbGlyph;
using kavrel::text::OcrbGlyphOf;

// Sizes in modules. The digits are set 10 modules to the em: 7.9 modules
// tall, about the 2.75 mm GS1 gives them at 0.33 mm a module, and 7.2
// modules apart, within each digit's 7-module symbol character. UPC-A's and
// UPC-E's outer digits are 7 modules to the em. A line of text stands one
// module clear of the bars.
constexpr double kEm = 10;
constexpr double kSmallEm = 7;
constexpr double kGap = 1;

// A character placed against one of the symbol's edges, before the picture's
// size is known: x from the pattern's left end, y from the edge of its band.
enum class Edge { kBelow, kAbove, kAddOn };
struct Relative {
  PlacedChar c;
  Edge edge;
};

double PerUnit(double em) { return em / Ocrb().units_per_em; }

// Every OCR-B glyph's advance, in face units: the space's.
double Advance() { return OcrbGlyphOf(U' ')->advance; }

// The characters of `line`, one advance apart, centred on `centre`, on the
// baseline, at `em` units to the em; a character the face lacks is a blank.
void Centre(std::string_view line, double centre, double baseline, double em, Edge edge, std::vector<Relative>& out) {
  const double step = Advance() * PerUnit(em);
  double x = centre - step * static_cast<double>(line.size()) / 2;
  for (char c : line) {
    if (OcrbGlyphOf(static_cast<unsigned char>(c)) != nullptr && c != ' ') out.push_back({{c, x, baseline, em}, edge});
    x += step;
  }
}

// The greatest size, at most `em`, at which a line of n characters is no
// wider than `width`.
double FitEm(std::size_t n, double width, double em) {
  if (n == 0) return em;
  return std::min(em, width * Ocrb().units_per_em / (Advance() * static_cast<double>(n)));
}

// The highest point and lowest point of a line's glyphs, in face units.
struct Extent {
  int top = 0, bottom = 0;
};
Extent ExtentOf(std::string_view line) {
  Extent e;
  for (char c : line) {
    const OcrbGlyph* g = OcrbGlyphOf(static_cast<unsigned char>(c));
    if (g == nullptr || g->contour_ends.empty()) continue;
    e.top = std::max<int>(e.top, g->box.y1);
    e.bottom = std::min<int>(e.bottom, g->box.y0);
  }
  return e;
}

// The groups of the line ("4 006381 333931"), when they are the layout's:
// as many groups as it has, each of its digits.
bool SplitGroups(std::string_view line, const up::PrintLayout& pl, std::array<std::string_view, 4>& groups) {
  std::size_t count = 0;
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    const std::string_view group = line.substr(0, space);
    if (count == pl.group_count || group.size() != pl.groups[count].digits) return false;
    if (!std::all_of(group.begin(), group.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    groups[count++] = group;
    line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (space != std::string_view::npos && line.empty()) return false;
  }
  return count == pl.group_count;
}

// The GS1 layout of the line under an EAN/UPC symbol, `u` units a module.
void Gs1Line(const up::PrintLayout& pl, const std::array<std::string_view, 4>& groups, double u,
             std::vector<Relative>& out) {
  const double top = kGap * u;
  const double baseline = top + Ocrb().digit_top * PerUnit(kEm * u);
  for (std::uint8_t g = 0; g < pl.group_count; ++g) {
    const up::DigitGroup& d = pl.groups[g];
    const double em = (d.small ? kSmallEm : kEm) * u;
    if (d.place == up::DigitGroup::Place::kUnder) {
      for (std::size_t i = 0; i < groups[g].size(); ++i) {
        const double centre = (d.from + up::kModulesPerDigit * (static_cast<double>(i) + 0.5)) * u;
        Centre(groups[g].substr(i, 1), centre, baseline, em, Edge::kBelow, out);
      }
      continue;
    }
    // Outside: the glyph's box one module clear of the guard.
    const char c = groups[g][0];
    const OcrbGlyph* glyph = OcrbGlyphOf(static_cast<unsigned char>(c));
    if (glyph == nullptr) continue;
    const double x = d.place == up::DigitGroup::Place::kLeft ? -kGap * u - glyph->box.x1 * PerUnit(em)
                                                             : (pl.modules + kGap) * u - glyph->box.x0 * PerUnit(em);
    out.push_back({{c, x, baseline, em}, Edge::kBelow});
  }
}

}  // namespace

void LayOutText(Symbology symbology, const Pattern& pattern, const RenderOptions& options, Layout& l) {
  const auto u = static_cast<double>(l.bar_unit);
  const std::size_t k = l.units_per_module;
  // Modules of the whole pattern, and of the main symbol before an add-on.
  const double modules = static_cast<double>(pattern.modules()) / static_cast<double>(k);
  const up::PrintLayout* pl = up::PrintLayoutOf(symbology);
  const bool lines = !options.text.empty() || !options.text_above.empty();
  if (pl != nullptr && (options.long_guards || lines) && pattern.modules() >= pl->modules * k) {
    l.guard_count = pl->guard_count;
    for (std::uint8_t i = 0; i < pl->guard_count; ++i) l.guards[i] = {pl->guards[i].from * k, pl->guards[i].to * k};
    l.guard_drop = static_cast<std::size_t>(kGuardDrop) * l.bar_unit;
  }

  std::vector<Relative> chars;
  // Under the bars: the GS1 layout when the line has the symbol's groups,
  // else centred under the main symbol's bars (an add-on's left out).
  if (!options.text.empty()) {
    std::array<std::string_view, 4> groups{};
    if (l.guard_count > 0 && SplitGroups(options.text, *pl, groups)) {
      Gs1Line(*pl, groups, u, chars);
    } else {
      const double width =
          (options.addon_from > 0 ? static_cast<double>(options.addon_from) / static_cast<double>(k) : modules) * u;
      // No taller than the bars (POSTNET's are 6 of its bar widths).
      const double em = FitEm(options.text.size(), width, std::min(kEm * u, static_cast<double>(l.bar_height)));
      const double baseline = kGap * u + ExtentOf(options.text).top * PerUnit(em);
      Centre(options.text, width / 2, baseline, em, Edge::kBelow, chars);
    }
  }
  // Over the bars, centred on the main symbol.
  if (!options.text_above.empty()) {
    const double width = (pl != nullptr ? pl->modules : modules) * u;
    const double em = FitEm(options.text_above.size(), width, kEm * u);
    const double baseline = -kGap * u + ExtentOf(options.text_above).bottom * PerUnit(em);
    Centre(options.text_above, width / 2, baseline, em, Edge::kAbove, chars);
  }
  // The add-on's digits in the room above its lower bars, each over its
  // symbol character; another text centred over the add-on.
  if (!options.addon_text.empty() && options.addon_from > 0 && l.addon_drop > 2 * l.bar_unit) {
    const std::string_view digits = options.addon_text;
    const Extent e = ExtentOf(digits);
    const double room = static_cast<double>(l.addon_drop) - 2 * kGap * u;
    const double from = static_cast<double>(options.addon_from) / static_cast<double>(k);
    const bool each = (digits.size() == 2 || digits.size() == 5) &&
                      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    double em = kEm * u;
    if (e.top - e.bottom > 0) em = std::min(em, room * Ocrb().units_per_em / (e.top - e.bottom));
    if (!each) em = FitEm(digits.size(), (modules - from) * u, em);
    const double baseline = static_cast<double>(l.addon_drop) - kGap * u + e.bottom * PerUnit(em);
    if (each) {
      for (std::size_t i = 0; i < digits.size(); ++i) {
        const double centre =
            (from + up::kAddOnStart + up::kAddOnPitch * static_cast<double>(i) + up::kModulesPerDigit / 2.0) * u;
        Centre(digits.substr(i, 1), centre, baseline, em, Edge::kAddOn, chars);
      }
    } else {
      Centre(digits, (from + modules) / 2 * u, baseline, em, Edge::kAddOn, chars);
    }
  }

  // The bands the text needs, and quiet zones wide enough for the digits
  // outside the bars with a module to spare.
  double below = static_cast<double>(l.guard_drop), above = 0, left = 0, right = 0;
  const double end = modules * u;
  for (const Relative& r : chars) {
    const OcrbGlyph* g = OcrbGlyphOf(static_cast<unsigned char>(r.c.c));
    const double s = PerUnit(r.c.em);
    left = std::max(left, -(r.c.x + g->box.x0 * s) + u);
    right = std::max(right, r.c.x + g->box.x1 * s - end + u);
    if (r.edge == Edge::kBelow) below = std::max(below, r.c.baseline - g->box.y0 * s);
    if (r.edge == Edge::kAbove) above = std::max(above, -(r.c.baseline - g->box.y1 * s));
  }
  l.quiet_left = std::max(l.quiet_left, static_cast<std::size_t>(std::ceil(left)));
  l.quiet_right = std::max(l.quiet_right, static_cast<std::size_t>(std::ceil(right)));
  l.below = static_cast<std::size_t>(std::ceil(below));
  l.above = static_cast<std::size_t>(std::ceil(above));

  // Into the picture: the pattern's left end, the band's edge.
  const auto x0 = static_cast<double>(l.left());
  l.text.reserve(chars.size());
  for (Relative& r : chars) {
    const double y0 = r.edge == Edge::kBelow   ? static_cast<double>(l.bar_bottom() + l.bearer)
                      : r.edge == Edge::kAbove ? static_cast<double>(l.margin + l.above)
                                               : static_cast<double>(l.bar_top());
    r.c.x += x0;
    r.c.baseline += y0;
    l.text.push_back(r.c);
  }
}

}  // namespace kavrel::render
