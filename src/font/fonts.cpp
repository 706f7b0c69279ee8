// SPDX-License-Identifier: Apache-2.0
// The barcode font families: their geometry, their glyphs drawn from
// DrawGlyph (the matrix fonts': from the bits of kavrel/matrix.hpp's glyph
// columns), and their TrueType files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <stdexcept>

#include "code39/code39_table.hpp"
#include "font/truetype.hpp"
#include "kavrel/font.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/symbology.hpp"
#include "text/ocrb.hpp"
#include "upcean/text_font.hpp"

#ifndef KAVREL_FONT_VERSION
#error "the build defines KAVREL_FONT_VERSION (the project version) and its parts"
#endif

namespace kavrel::font {

namespace {

// POSTNET at 12 pt, where 2000 units are 1/6 inch: the USPS geometry in
// 1/12000 inch is the font's.
constexpr PostNetGeometry kUsps = kPostNetGeometry;

// The Intelligent Mail font: the em (2000 units) is the full bar, a bar and
// its space 627 units, a bar 276, the tracker 662 in the middle; ascenders
// and descenders reach from the tracker to the top or the bottom. The space
// is the 1/8 inch quiet zone at the nominal full bar of 0.145 inch.
constexpr int kImbFull = 2000;
constexpr int kImbPitch = 627;
constexpr int kImbBar = 276;
constexpr int kImbTracker = 662;
constexpr int kImbExtender = (kImbFull - kImbTracker) / 2;
static_assert(kImbFull - 2 * kImbExtender == kImbTracker, "the tracker stands in the middle");

// The matrix fonts: a module is a quarter of the em (500 units), one glyph a
// column of four. The print variant's dark modules bleed 60 units (12 % of a
// module) past the right and bottom edges of their glyph, which closed the
// hairline seams PDF rasterisers leave between glyphs and lines.
constexpr int kMatrixModuleUnits = kUnitsPerEm / static_cast<int>(kMatrixGlyphModules);
static_assert(kMatrixModuleUnits * 4 == kUnitsPerEm);
constexpr int kMatrixPrintBleed = 60;

// A matrix family; `draws` is unused (its glyphs are the bits of a column).
constexpr Family MatrixFamily(std::string_view key, std::string_view name, std::string_view file, int bleed) {
  return {.key = key,
          .name = name,
          .file = file,
          .symbology = "matrix symbols",
          .draws = Symbology::kCode39,
          .bar_units = kMatrixModuleUnits,
          .space_units = kMatrixModuleUnits,
          .height_units = kUnitsPerEm,
          .half_units = 0,
          .quiet_units = kMatrixModuleUnits,
          .bearer_modules = 0,
          .nominal_module_mm = 0.5,
          .min_module_mm = 0,
          .max_module_mm = 0,
          .matrix = true,
          .bleed_units = bleed};
}

constexpr Family kCode39 = {.key = "code39",
                            .name = "Kavrel Code 39",
                            .file = "KavrelCode39.ttf",
                            .symbology = "Code 39",
                            .draws = Symbology::kCode39,
                            .bar_units = 40,
                            .space_units = 40,
                            .height_units = 50 * 40,
                            .half_units = 0,
                            .quiet_units = 10 * 40,
                            .bearer_modules = 0,
                            .nominal_module_mm = 0.254,
                            .min_module_mm = 0,
                            .max_module_mm = 0};
// The widest quiet zone of the family (EAN-13's left one, 11 modules) on each
// side serves UPC-A, UPC-E, EAN-13 and EAN-8 alike.
constexpr Family kEanUpc = {.key = "eanupc",
                            .name = "Kavrel EAN UPC",
                            .file = "KavrelEANUPC.ttf",
                            .symbology = "EAN/UPC",
                            .draws = Symbology::kEan13,
                            .bar_units = 32,
                            .space_units = 32,
                            .height_units = 69 * 32,
                            .half_units = 0,
                            .quiet_units = 11 * 32,
                            .bearer_modules = 0,
                            .nominal_module_mm = 0.33,
                            .min_module_mm = 0.8 * 0.33,
                            .max_module_mm = 2.0 * 0.33};

// A "Text" family: the plain family's glyphs with the human-readable line
// under the bars, a family of its own name.
constexpr Family TextFamily(const Family& plain, std::string_view key, std::string_view name, std::string_view file) {
  Family f = plain;
  f.key = key, f.name = name, f.file = file;
  f.human_readable = true;
  return f;
}

constexpr std::array<Family, 12> kFamilies = {{
    kCode39,
    {.key = "code128",
     .name = "Kavrel Code 128",
     .file = "KavrelCode128.ttf",
     .symbology = "Code 128",
     .draws = Symbology::kCode128,
     .bar_units = 40,
     .space_units = 40,
     .height_units = 50 * 40,
     .half_units = 0,
     .quiet_units = 10 * 40,
     .bearer_modules = 0,
     .nominal_module_mm = 0.254,
     .min_module_mm = 0.19,
     .max_module_mm = 0},
    {.key = "itf",
     .name = "Kavrel ITF",
     .file = "KavrelITF.ttf",
     .symbology = "Interleaved 2 of 5",
     .draws = Symbology::kInter25,
     .bar_units = 40,
     .space_units = 40,
     .height_units = 50 * 40,
     .half_units = 0,
     .quiet_units = 10 * 40,
     .bearer_modules = 0,
     .nominal_module_mm = 0.254,
     .min_module_mm = 0,
     .max_module_mm = 0},
    // ITF-14 in the Interleaved 2 of 5 glyphs, every glyph (the spaces of the
    // quiet zones too) carrying bearer bars of 5 modules above and below the
    // bars, so that " " & glyphs & " " prints a bearer-barred ITF-14. Bars of
    // 40 modules and the two bearer bars make 50 modules, the em: the font
    // size is the height of the whole symbol, and no engine that clips to the
    // em cuts a bearer bar off.
    {.key = "itf14",
     .name = "Kavrel ITF-14",
     .file = "KavrelITF14.ttf",
     .symbology = "ITF-14",
     .draws = Symbology::kItf14,
     .bar_units = 40,
     .space_units = 40,
     .height_units = 40 * 40,
     .half_units = 0,
     .quiet_units = 10 * 40,
     .bearer_modules = 5,
     .nominal_module_mm = 0.254,
     .min_module_mm = 0,
     .max_module_mm = 0},
    {.key = "codabar",
     .name = "Kavrel Codabar",
     .file = "KavrelCodabar.ttf",
     .symbology = "Codabar",
     .draws = Symbology::kCodabar,
     .bar_units = 40,
     .space_units = 40,
     .height_units = 50 * 40,
     .half_units = 0,
     .quiet_units = 10 * 40,
     .bearer_modules = 0,
     .nominal_module_mm = 0.254,
     .min_module_mm = 0,
     .max_module_mm = 0},
    kEanUpc,
    {.key = "postnet",
     .name = "Kavrel POSTNET",
     .file = "KavrelPOSTNET.ttf",
     .symbology = "POSTNET",
     .draws = Symbology::kPostNet,
     .bar_units = kUsps.bar,
     .space_units = kUsps.pitch - kUsps.bar,
     .height_units = kUsps.full,
     .half_units = kUsps.half,
     .quiet_units = kUsps.quiet,
     .bearer_modules = 0,
     .nominal_module_mm = 0.508,
     .min_module_mm = 0.015 * 25.4,
     .max_module_mm = 0.025 * 25.4},
    {.key = "imb",
     .name = "Kavrel IMb",
     .file = "KavrelIMb.ttf",
     .symbology = "Intelligent Mail barcode",
     .draws = Symbology::kImb,
     .bar_units = kImbBar,
     .space_units = kImbPitch - kImbBar,
     .height_units = kImbFull,
     .half_units = kImbFull - kImbExtender,
     .quiet_units = (kImbFull * 125 + 144) / 145,
     .bearer_modules = 0,
     .nominal_module_mm = 0.508,
     .min_module_mm = 0.015 * 25.4,
     .max_module_mm = 0.025 * 25.4,
     .tracker_units = kImbTracker},
    MatrixFamily("matrix", "Kavrel Matrix", "KavrelMatrix.ttf", 0),
    MatrixFamily("matrix-print", "Kavrel Matrix Print", "KavrelMatrixPrint.ttf", kMatrixPrintBleed),
    TextFamily(kEanUpc, "eanupc-text", "Kavrel EAN UPC Text", "KavrelEANUPCText.ttf"),
    TextFamily(kCode39, "code39-text", "Kavrel Code 39 Text", "KavrelCode39Text.ttf"),
}};

// Windows-1252 at 0x80 to 0x9F; the five positions it leaves open stay Latin-1.
constexpr std::array<std::uint16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool HasWideElements(const Family& family) {
  return !family.matrix && family.half_units == 0 &&
         (family.draws == Symbology::kCode39 || family.draws == Symbology::kCodabar ||
          family.draws == Symbology::kInter25 || family.draws == Symbology::kItf14);
}

void CheckOptions(const Family& family, const FontOptions& o) {
  if (o.reduce_percent < 0 || o.reduce_percent > 30)
    throw std::invalid_argument("kavrel: the bar-width reduction is 0 to 30 percent of a module");
  if (o.height_modules < 0 || o.height_modules > 500)
    throw std::invalid_argument("kavrel: the bar height is 1 to 500 modules");
  if (o.height_modules != 0 && family.half_units != 0)
    throw std::invalid_argument("kavrel: the POSTNET and Intelligent Mail bar heights are fixed by the USPS");
  if (o.wide_halves != 6 && !HasWideElements(family))
    throw std::invalid_argument("kavrel: only Code 39, Codabar, ITF and ITF-14 have wide elements to vary");
  if (o.wide_halves != 4 && o.wide_halves != 5 && o.wide_halves != 6)
    throw std::invalid_argument("kavrel: the wide-to-narrow ratio of a font is 2, 2.5 or 3");
  if (family.matrix && (o.reduce_percent != 0 || o.height_modules != 0 || o.reduce_dots != 0))
    throw std::invalid_argument("kavrel: the matrix fonts have square modules; for ink spread use Kavrel Matrix Print");
  if (o.reduce_dots == 0) {
    if (o.dpi != 0 || o.module_mm != 0)
      throw std::invalid_argument("kavrel: a printer's resolution and X-dimension are for a reduction in dots");
    return;
  }
  if (o.reduce_dots < 0 || o.reduce_dots > 100)
    throw std::invalid_argument("kavrel: the bar-width reduction is 1 to 100 printer dots");
  if (o.reduce_percent != 0)
    throw std::invalid_argument("kavrel: a font's bars are reduced in percent of a module or in dots, not both");
  if (o.dpi == 0) throw std::invalid_argument("kavrel: a reduction in dots needs the printer's resolution");
  if (family.tracker_units != 0)
    throw std::invalid_argument(
        "kavrel: the Intelligent Mail font's bars are not whole dots at its sizes (a bar and its space are); "
        "reduce it in percent");
  const FontSize size = SizeFor(family, o.dpi, o.module_mm);
  if (size.below_limit || size.above_limit)
    throw std::invalid_argument("kavrel: the X-dimension asked is outside what " + std::string(family.symbology) +
                                " allows");
  if (o.reduce_dots >= size.dots)
    throw std::invalid_argument("kavrel: " + std::to_string(o.reduce_dots) + " dots off a bar of " +
                                std::to_string(size.dots) + " dots (a module at " + std::to_string(o.dpi) +
                                " dpi) leave it no width; at most " + std::to_string(size.dots - 1));
}

// The glyphs of a matrix font: the missing glyph, the space (a blank
// module), CR and LF (empty, no advance), and 'A' to 'P', one rectangle for
// each run of dark modules down the column.
std::vector<FontGlyph> MatrixFontGlyphs(const Family& family) {
  const int m = family.bar_units;
  const int em = family.height_units;
  const int bleed = family.bleed_units;
  std::vector<FontGlyph> glyphs;
  FontGlyph box;
  box.advance = m;
  box.bars.push_back({m / 8, 0, m - m / 8, em});
  box.holes.push_back({m / 4, m / 8, m - m / 4, em - m / 8});
  glyphs.push_back(std::move(box));
  FontGlyph space;
  space.advance = m;
  space.codes = {0x20, 0xA0};
  glyphs.push_back(std::move(space));
  FontGlyph line_break;
  line_break.codes = {0x0A, 0x0D};
  glyphs.push_back(std::move(line_break));
  constexpr int kRows = static_cast<int>(kMatrixGlyphModules);
  for (int bits = 0; bits < 16; ++bits) {
    FontGlyph g;
    g.advance = m;
    g.codes = {static_cast<std::uint32_t>(kMatrixBlankGlyph + bits)};
    // Row k from the top is bit 3 - k; its module spans y = em - (k + 1) m to em - k m.
    for (int k = 0; k < kRows;) {
      if (((bits >> (kRows - 1 - k)) & 1) == 0) {
        ++k;
        continue;
      }
      int end = k;
      while (end < kRows && ((bits >> (kRows - 1 - end)) & 1) != 0) ++end;
      const int bottom = em - end * m - (end == kRows ? bleed : 0);
      g.bars.push_back({0, bottom, m + bleed, em - k * m});
      k = end;
    }
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// The rectangles of a glyph's pattern, one per bar, at `bottom`.
struct Geometry {
  int full, half, tracker, bottom, reduce, reduce_left;  // reduce: off each bar, reduce_left of it off its left edge
};

// `pattern` drawn with wide elements of 3 modules, `at2` the same glyph with
// wide elements of 2: an element of n narrow and k wide modules merged is
// n + 3k modules there and n + 2k here, so each element's share of wide
// modules is known, and drawn `wide_halves` / 2 modules wide.
void AddBars(const Family& family, const Pattern& pattern, const Pattern& at2, int wide_halves, const Geometry& g,
             FontGlyph& out) {
  if (at2.elements.size() != pattern.elements.size())
    throw std::logic_error("kavrel: a glyph whose elements differ with the wide-to-narrow ratio");
  int x = 0;
  for (std::size_t i = 0; i < pattern.elements.size(); ++i) {
    const Element& e = pattern.elements[i];
    const int unit = e.ink == Ink::kSpace ? family.space_units : family.bar_units;
    const int wide = static_cast<int>(e.modules - at2.elements[i].modules);
    const int narrow = static_cast<int>(e.modules) - 3 * wide;
    const int width = narrow * unit + wide * unit * wide_halves / 2;
    if (e.ink != Ink::kSpace) {
      // From the baseline to the top of a full or half bar; four-state bars
      // round the tracker in the middle of the full bar.
      int from = g.bottom, to = g.bottom + (e.ink == Ink::kBar ? g.full : g.half);
      const int extender = (g.full - g.tracker) / 2;
      if (e.ink == Ink::kAscender) from = g.bottom + extender, to = g.bottom + g.full;
      if (e.ink == Ink::kDescender) to = g.bottom + g.full - extender;
      if (e.ink == Ink::kTracker) from = g.bottom + extender, to = g.bottom + g.full - extender;
      out.bars.push_back({x + g.reduce_left, from, x + width - (g.reduce - g.reduce_left), to});
    }
    x += width;
  }
  out.advance = x;
}

}  // namespace

std::span<const Family> Families() noexcept { return kFamilies; }

const Family* FindFamily(std::string_view name) noexcept {
  for (const Family& f : kFamilies) {
    const std::string_view stem = f.file.substr(0, f.file.size() - 4);
    if (EqualIgnoringCase(name, f.key) || EqualIgnoringCase(name, f.name) || EqualIgnoringCase(name, f.file) ||
        EqualIgnoringCase(name, stem))
      return &f;
  }
  // An encoder's command name: the font whose glyphs its row draws with.
  for (const SymbologyRow& row : Symbologies()) {
    if (!EqualIgnoringCase(name, row.name)) continue;
    for (const Family& f : kFamilies)
      if (row.two_dimensional() ? f.matrix : !f.matrix && RowOf(f.draws).draw == row.draw) return &f;
  }
  return nullptr;
}

std::uint32_t CodePointOfByte(unsigned char byte) noexcept {
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

namespace {

// A reduced font has 200 units to a bar module (POSTNET: five times its
// units, 1200 to its 0.020 inch bar), so that every whole percent of a
// module is a whole number of units on each side of a bar: 1 % takes 1 unit
// off each side. Everything of the linear geometry is whole modules (POSTNET
// whole units), so the scale is exact; the em grows with it (10000 units,
// 12500 for EAN/UPC) and every size, advance and outline in points stays.
struct Scale {
  int num = 1, den = 1;
  int operator()(int v) const {
    if (v * static_cast<long long>(num) % den != 0) throw std::logic_error("kavrel: a font scale that is not exact");
    return static_cast<int>(v * static_cast<long long>(num) / den);
  }
};

// The tallest bars a font's 16-bit coordinates hold, in modules.
int TallestBars(const Family& f) { return (32767 - 2 * f.bearer_modules * f.bar_units) / f.bar_units; }

bool IsExact(const Family& f, const Scale& s) {
  for (int v : {f.bar_units, f.space_units, f.height_units, f.half_units, f.quiet_units, kUnitsPerEm})
    if (v * static_cast<long long>(s.num) % s.den != 0) return false;
  return true;
}

// A reduction in dots: the units that make one printer dot at the font's
// size `per_dot` whole units (a module of `dots` dots is per_dot * dots
// units), the most up to 40 for which every length of the family stays
// exact, the em fits TrueType's 16384 and the bars the 16-bit coordinates.
// Wide elements of 2.5 modules need an even module.
struct DotScale {
  Scale scale;
  int per_dot = 0;
};
DotScale DotScaleFor(const Family& family, const FontOptions& options) {
  const int dots = SizeFor(family, options.dpi, options.module_mm).dots;
  DotScale best;
  // The em grows with per_dot: no larger one fits once it passes 16384.
  for (int per_dot = 1; static_cast<long long>(per_dot) * dots * kUnitsPerEm <= 16384LL * family.bar_units; ++per_dot) {
    if (best.per_dot > 0 && per_dot > 40) break;  // the smallest beyond 40 only where none up to 40 works
    const Scale s{per_dot * dots, family.bar_units};
    if (!IsExact(family, s)) continue;
    if (options.wide_halves % 2 != 0 && s(family.bar_units) % 2 != 0) continue;
    const int bars = options.height_modules > 0 ? options.height_modules * s(family.bar_units) : s(family.height_units);
    if (bars + 2 * family.bearer_modules * s(family.bar_units) > 32767) continue;
    best = {s, per_dot};
    if (per_dot > 40) break;
  }
  if (best.per_dot == 0)
    throw std::invalid_argument("kavrel: no font units (at most 16384 to the em) make a dot whole at " +
                                std::to_string(dots) + " dots a module" +
                                (options.height_modules > 0 ? " and bars this tall" : ""));
  return best;
}

Scale ScaleFor(const Family& family, const FontOptions& options) {
  if (options.reduce_dots > 0 && !family.matrix) return DotScaleFor(family, options).scale;
  if (options.reduce_percent == 0 || family.matrix) return {};
  const Scale s = family.half_units != 0 ? Scale{5, 1} : Scale{200, family.bar_units};
  // Bars taller than 200 units a module allows keep the family's own units.
  if (options.height_modules > TallestBars({.bar_units = s(family.bar_units), .bearer_modules = family.bearer_modules}))
    return {};
  return s;
}

Family Scaled(const Family& f, const Scale& s) {
  Family g = f;
  g.bar_units = s(f.bar_units), g.space_units = s(f.space_units), g.height_units = s(f.height_units);
  g.half_units = s(f.half_units), g.quiet_units = s(f.quiet_units);
  return g;
}

// The human-readable text of a text family: an OCR-B character drawn so that
// its advance fills `cell` font units, standing on a line `baseline` units
// below the font's baseline (the foot of the bars).
struct TextStyle {
  int cell;
  int baseline;
};

// OCR-B whose advance is `cell_modules` modules, its digits' tops `gap_halves`
// half modules below the bars.
TextStyle StyleFor(const Family& f, int cell_modules, int gap_halves) {
  const text::OcrbFace& face = text::Ocrb();
  const int advance = text::OcrbGlyphOf('0')->advance;
  const int cell = cell_modules * f.bar_units;
  const int top = (face.digit_top * cell + advance - 1) / advance;  // rounded up
  return {cell, -(gap_halves * f.bar_units / 2 + top)};
}

// The contours of character c into the glyph, its advance cell starting `x`
// units into the glyph. The points are rounded to whole units.
void AddText(FontGlyph& glyph, char32_t c, int x, const TextStyle& style) {
  const text::OcrbGlyph* o = text::OcrbGlyphOf(c);
  if (o == nullptr) throw std::logic_error("kavrel: a human-readable character OCR-B lacks");
  glyph.text_character = c;
  auto scaled = [&](int v) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * style.cell / o->advance));
  };
  std::size_t first = 0;
  for (std::uint16_t end : o->contour_ends) {
    std::vector<OutlinePoint> contour;
    for (std::size_t i = first; i <= end; ++i) {
      const text::OutlinePoint& p = o->points[i];
      contour.push_back({x + scaled(p.x), style.baseline + scaled(p.y), p.on_curve});
    }
    first = end + 1u;
    glyph.text.push_back(std::move(contour));
  }
}

// Kavrel EAN UPC Text: the digit under each digit glyph's bars, full size
// (7 modules, a module below the bars), the guards' bars and UPC-A's
// outer digits' bars 5 modules longer, and the glyphs of the digits that
// stand in the quiet zones (the small ones 5 modules, their feet on the same
// line as the others'), as GS1 lays EAN-13, UPC-A and UPC-E out.
void AddEanUpcText(const Family& family, std::vector<FontGlyph>& glyphs,
                   std::map<std::uint32_t, std::size_t>& glyph_of) {
  const int m = family.bar_units;
  const TextStyle digits = StyleFor(family, 7, 2);
  const TextStyle small{5 * m, digits.baseline};
  const int long_bottom = -upcean::kLongBarModules * m;
  for (std::size_t i = 2; i < glyphs.size(); ++i) {
    FontGlyph& g = glyphs[i];
    const auto t = upcean::TextFontGlyphOf(static_cast<unsigned char>(g.codes.front()));
    if (!t) throw std::logic_error("kavrel: a glyph of the EAN UPC font that its text font lacks");
    if (t->long_bars)
      for (Rectangle& r : g.bars) r.y0 = long_bottom;
    if (t->place == upcean::TextPlace::kUnder) AddText(g, static_cast<char32_t>('0' + t->digit), 0, digits);
  }
  for (int byte = 0; byte < 128; ++byte) {
    if (glyph_of.count(static_cast<std::uint32_t>(byte)) != 0) continue;
    const auto t = upcean::TextFontGlyphOf(static_cast<unsigned char>(byte));
    if (!t) continue;
    FontGlyph g;
    g.codes = {static_cast<std::uint32_t>(byte)};
    g.advance = t->width_modules * m;
    if (t->bars_of != 0) {
      const FontGlyph& plain = glyphs.at(glyph_of.at(static_cast<unsigned char>(t->bars_of)));
      if (plain.advance != g.advance) throw std::logic_error("kavrel: a long-barred glyph of another width");
      g.bars = plain.bars;
      if (t->long_bars)
        for (Rectangle& r : g.bars) r.y0 = long_bottom;
    }
    const auto digit = static_cast<char32_t>('0' + t->digit);
    switch (t->place) {
      case upcean::TextPlace::kLead: AddText(g, digit, g.advance - digits.cell, digits); break;
      case upcean::TextPlace::kLeftSmall: AddText(g, digit, g.advance - small.cell - m / 2, small); break;
      case upcean::TextPlace::kRightSmall: AddText(g, digit, m / 2, small); break;
      case upcean::TextPlace::kUnder: AddText(g, digit, 0, digits); break;
      case upcean::TextPlace::kNone: break;
    }
    glyph_of[g.codes.front()] = glyphs.size();
    glyphs.push_back(std::move(g));
  }
}

// Kavrel Code 39 Text: each character under its glyph's bars, centred, its
// advance 10 modules (the narrowest glyph, at 2:1, is 13), two modules below
// the bars. The start and stop glyph shows nothing, as the line under a
// Code 39 symbol shows no asterisks unless asked.
void AddCode39Text(const Family& family, std::vector<FontGlyph>& glyphs) {
  const TextStyle style = StyleFor(family, 10, 4);
  for (std::size_t i = 2; i < glyphs.size(); ++i) {
    FontGlyph& g = glyphs[i];
    const char c = code39::Code39GlyphCharacter(static_cast<char>(g.codes.front()));
    if (c != 0 && c != ' ') AddText(g, static_cast<unsigned char>(c), (g.advance - style.cell) / 2, style);
  }
}

// How far the line box reaches below the baseline: to the whole module
// below the lowest outline (the human-readable line is part of the symbol).
int DepthOf(const std::vector<FontGlyph>& glyphs, int module) {
  int lowest = 0;
  for (const FontGlyph& g : glyphs) {
    for (const Rectangle& r : g.bars) lowest = std::min(lowest, r.y0);
    for (const auto& c : g.text)
      for (const OutlinePoint& p : c) lowest = std::min(lowest, p.y);
  }
  return lowest == 0 ? 0 : (-lowest / module + 1) * module;
}

}  // namespace

int UnitsPerEm(const Family& family, const FontOptions& options) { return ScaleFor(family, options)(kUnitsPerEm); }

int DescenderUnits(const Family& family, const FontOptions& options) {
  if (!family.human_readable) return 0;
  return DepthOf(FontGlyphs(family, options), ScaleFor(family, options)(family.bar_units));
}

std::vector<FontGlyph> FontGlyphs(const Family& unscaled, const FontOptions& options) {
  CheckOptions(unscaled, options);
  if (unscaled.matrix) return MatrixFontGlyphs(unscaled);
  const Family family = Scaled(unscaled, ScaleFor(unscaled, options));
  Geometry g{};
  g.full = options.height_modules > 0 ? options.height_modules * family.bar_units : family.height_units;
  g.half = family.half_units;
  g.tracker = family.tracker_units;
  const int bearer = family.bearer_modules * family.bar_units;
  g.bottom = bearer;
  // Half from each side: exact at 200 units to the module; for bars too
  // tall for that, the nearest even number of the family's own units.
  g.reduce = 2 * ((options.reduce_percent * family.bar_units + 100) / 200);
  g.reduce_left = g.reduce / 2;
  if (options.reduce_dots > 0) {
    const int per_dot = DotScaleFor(unscaled, options).per_dot;
    g.reduce = options.reduce_dots * per_dot;
    g.reduce_left = options.reduce_dots / 2 * per_dot;
  }
  const int top = g.full + 2 * bearer;

  auto with_bearers = [&](FontGlyph& glyph) {
    if (bearer == 0 || glyph.advance == 0) return;
    glyph.bars.insert(glyph.bars.begin(), Rectangle{0, 0, glyph.advance, bearer});
    glyph.bars.push_back({0, top - bearer, glyph.advance, top});
  };

  std::vector<FontGlyph> glyphs;
  // The missing glyph: a hollow box one module thick, the height of the bars;
  // bars of one or two modules get a thinner top and bottom (a quarter of the
  // height), so that the hole keeps an area.
  {
    const int m = family.bar_units;
    const int rim = std::min(m, top / 4);
    FontGlyph box;
    box.advance = 10 * m;
    box.bars.push_back({m, 0, 9 * m, top});
    box.holes.push_back({2 * m, rim, 8 * m, top - rim});
    glyphs.push_back(std::move(box));
  }
  // The space: blank, as wide as the quiet zone.
  FontGlyph space;
  space.advance = family.quiet_units;
  space.codes = {0x20, 0xA0};
  with_bearers(space);
  glyphs.push_back(std::move(space));

  std::map<std::uint32_t, std::size_t> glyph_of;  // code point -> glyph index
  glyph_of[0x20] = glyph_of[0xA0] = 1;
  for (int byte = 0; byte < 256; ++byte) {
    const std::optional<Pattern> pattern = DrawGlyph(family.draws, static_cast<unsigned char>(byte), 3);
    const std::optional<Pattern> at2 = DrawGlyph(family.draws, static_cast<unsigned char>(byte), 2);
    if (!pattern) continue;
    const std::uint32_t code = CodePointOfByte(static_cast<unsigned char>(byte));
    if (glyph_of.count(code) != 0)
      throw std::logic_error("kavrel: a barcode glyph falls on the space or on another glyph");
    FontGlyph glyph;
    glyph.codes = {code};
    // A byte typed as Windows-1252 may also reach the font as its Latin-1
    // control code.
    if (code != static_cast<std::uint32_t>(byte) && glyph_of.count(static_cast<std::uint32_t>(byte)) == 0)
      glyph.codes.push_back(static_cast<std::uint32_t>(byte));
    AddBars(family, *pattern, *at2, options.wide_halves, g, glyph);
    with_bearers(glyph);
    for (std::uint32_t c : glyph.codes) glyph_of[c] = glyphs.size();
    glyphs.push_back(std::move(glyph));
  }
  if (family.human_readable) {
    if (family.draws == Symbology::kEan13) AddEanUpcText(family, glyphs, glyph_of);
    if (family.draws == Symbology::kCode39) AddCode39Text(family, glyphs);
  }
  // Word processors turn straight quotes into curly ones as they are typed.
  struct Quote {
    std::uint32_t curly, straight;
  };
  constexpr std::array<Quote, 4> kQuotes = {{{0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}}};
  for (const Quote& q : kQuotes) {
    const auto straight = glyph_of.find(q.straight);
    if (straight == glyph_of.end() || glyph_of.count(q.curly) != 0) continue;
    glyphs[straight->second].codes.push_back(q.curly);
    glyph_of[q.curly] = straight->second;
  }
  return glyphs;
}

namespace {

// A font's family and PostScript names, and the words its version and
// description add for its options.
struct VariantNames {
  std::string family, postscript, variant;
};

VariantNames NamesOf(const Family& unscaled, const FontOptions& options) {
  std::string variant;
  if (options.reduce_percent > 0) variant += "; bars " + std::to_string(options.reduce_percent) + " % narrower";
  if (options.height_modules > 0) variant += "; bars " + std::to_string(options.height_modules) + " modules tall";
  if (options.wide_halves != 6)
    variant += options.wide_halves == 5 ? "; wide elements 2.5 modules" : "; wide elements 2 modules";
  // Another wide-to-narrow ratio is a family of its own, to install beside
  // the 3:1 one: "Kavrel Code 39 Ratio 2.5".
  // So are a reduced and a re-heighted font: "Kavrel Code 128 R25" (bars 25 %
  // narrower), "Kavrel ITF H20" (bars 20 modules tall), so that beside the
  // plain font a font matcher never takes one for the other.
  std::string name = std::string(unscaled.name) + (options.wide_halves == 6   ? ""
                                                   : options.wide_halves == 5 ? " Ratio 2.5"
                                                                              : " Ratio 2");
  if (options.reduce_percent > 0) name += " R" + std::to_string(options.reduce_percent);
  std::string postscript;
  for (char c : name)
    if (c != ' ') postscript += c;
  // A reduction in dots names the dots and the printer's resolution, and the
  // X-dimension when one was asked: "Kavrel Code 128 D1 300 X0.33", whose
  // PostScript name keeps the numbers apart: "KavrelCode128D1_300_X0.33".
  if (options.reduce_dots > 0) {
    const std::string dots = "D" + std::to_string(options.reduce_dots), dpi = std::to_string(options.dpi);
    name += " " + dots + " " + dpi;
    postscript += dots + "_" + dpi;
    if (options.module_mm > 0) {
      char mm[32];
      std::snprintf(mm, sizeof mm, "X%g", options.module_mm);
      name += std::string(" ") + mm;
      postscript += std::string("_") + mm;
    }
    const FontSize size = SizeFor(unscaled, options.dpi, options.module_mm);
    char at[96];
    std::snprintf(at, sizeof at, "; bars %d dot%s narrower at %.4g pt and %d dpi (a module of %d dots)",
                  options.reduce_dots, options.reduce_dots == 1 ? "" : "s", size.points, options.dpi, size.dots);
    variant += at;
  }
  if (options.height_modules > 0) {
    name += " H" + std::to_string(options.height_modules);
    postscript += "H" + std::to_string(options.height_modules);
  }
  return {name, postscript, variant};
}

}  // namespace

std::string FamilyName(const Family& family, const FontOptions& options) {
  CheckOptions(family, options);
  return NamesOf(family, options).family;
}

std::vector<std::uint8_t> BuildFont(const Family& unscaled, const FontOptions& options) {
  const std::vector<FontGlyph> glyphs = FontGlyphs(unscaled, options);
  const Family family = Scaled(unscaled, ScaleFor(unscaled, options));
  const int units_per_em = UnitsPerEm(unscaled, options);
  TrueTypeFont font;
  font.units_per_em = static_cast<std::uint16_t>(units_per_em);
  font.overhang = static_cast<std::int16_t>(family.bleed_units);
  const int bearer = family.bearer_modules * family.bar_units;
  font.ascender = static_cast<std::int16_t>(
      (options.height_modules > 0 ? options.height_modules * family.bar_units : family.height_units) + 2 * bearer);
  font.revision = static_cast<std::uint32_t>(KAVREL_FONT_VERSION_MAJOR) << 16 |
                  static_cast<std::uint32_t>(std::lround(KAVREL_FONT_VERSION_MINOR % 1000 * 65536.0 / 1000));
  font.vendor[0] = 'K', font.vendor[1] = 'V', font.vendor[2] = 'R', font.vendor[3] = 'L';
  for (const FontGlyph& g : glyphs) {
    TrueTypeGlyph t;
    t.advance = static_cast<std::uint16_t>(g.advance);
    t.codes = g.codes;
    for (const Rectangle& r : g.bars) t.contours.push_back({{r.x0, r.y0, r.x1, r.y1}, false});
    for (const Rectangle& r : g.holes) t.contours.push_back({{r.x0, r.y0, r.x1, r.y1}, true});
    for (const std::vector<OutlinePoint>& c : g.text) {
      CurveContour& curve = t.curves.emplace_back();
      for (const OutlinePoint& p : c) curve.push_back({p.x, p.y, p.on_curve});
    }
    font.glyphs.push_back(std::move(t));
  }
  if (family.human_readable) font.descender = static_cast<std::int16_t>(-DepthOf(glyphs, family.bar_units));

  char version[64];
  std::snprintf(version, sizeof version, "Version %d.%03d", KAVREL_FONT_VERSION_MAJOR,
                KAVREL_FONT_VERSION_MINOR % 1000);
  const VariantNames names = NamesOf(unscaled, options);
  const std::string& name = names.family;
  const std::string& postscript = names.postscript;
  const std::string& variant = names.variant;

  TrueTypeNames& n = font.names;
  n.copyright = "Copyright 2026 The Kavrel Authors. Made by Kavrel from its own glyph tables.";
  if (family.human_readable)
    n.copyright += " The human-readable characters are outlines of the public-domain OCR-B of fonts-ocr-b.";
  // The fonts Kavrel makes are under the SIL Open Font License 1.1
  // (LICENSE-fonts), in the words and at the address its authors ask for.
  n.licence =
      "This Font Software is licensed under the SIL Open Font License, Version 1.1. This license is available "
      "with a FAQ at: https://openfontlicense.org";
  n.licence_url = "https://openfontlicense.org";
  n.family = name;
  n.subfamily = "Regular";
  n.unique_id = name + " Regular " + (version + 8) + variant;
  n.full_name = name;
  n.version = std::string(version) + "; Kavrel " KAVREL_FONT_VERSION + variant;
  n.postscript = postscript + "-Regular";
  char description[512];
  if (family.matrix) {
    std::snprintf(description, sizeof description,
                  "Matrix barcode font of Kavrel: each of the glyphs A to P is a column of four square modules "
                  "(bits top to bottom, the most significant first), a module a quarter of the font size; set the "
                  "lines of glyphs Kavrel's 2D encoders return with line spacing 1.%s",
                  family.bleed_units > 0 ? " For print: dark modules bleed 3 % of the em right and down." : "");
  } else if (family.tracker_units != 0) {
    std::snprintf(description, sizeof description,
                  "Intelligent Mail barcode font of Kavrel (USPS-B-3200): glyphs F, A, D and T for the full bar, "
                  "ascender, descender and tracker; the em is the full bar. At 10.5 pt, 21.9 bars to the inch.");
  } else if (family.half_units != 0) {
    std::snprintf(description, sizeof description,
                  "POSTNET barcode font of Kavrel: set at 12 pt for the USPS geometry (bars 0.020 inch at 22 to the "
                  "inch, full bars 0.125 inch, half bars 0.050 inch).");
  } else if (family.human_readable) {
    std::snprintf(description, sizeof description,
                  "%s barcode font of Kavrel with the human-readable line in OCR-B under the bars: a module of %d "
                  "units of %d (the font size divided by %.4g), bars %d modules tall.%s",
                  std::string(family.symbology).c_str(), family.bar_units, units_per_em,
                  static_cast<double>(units_per_em) / family.bar_units, (font.ascender - 2 * bearer) / family.bar_units,
                  family.draws == Symbology::kEan13
                      ? " EAN-13, UPC-A and UPC-E: set the glyph strings of the text-font exports, which hold the "
                        "quiet zones and the digits outside the bars."
                      : " Set it in the text Kavrel's encoders return, a space on each side for the quiet zones.");
  } else {
    std::snprintf(description, sizeof description,
                  "%s barcode font of Kavrel: a module of %d units of %d (the font size divided by %.4g), bars "
                  "%d modules tall. Set it in the text Kavrel's encoders return, a space on each side for the "
                  "quiet zones.",
                  std::string(family.symbology).c_str(), family.bar_units, units_per_em,
                  static_cast<double>(units_per_em) / family.bar_units,
                  (font.ascender - 2 * bearer) / family.bar_units);
  }
  n.description = description + variant;
  return WriteTrueType(font);
}

double LibreOfficeStep(const Family& family) {
  int common = 0;
  for (const FontGlyph& g : FontGlyphs(family)) common = std::gcd(common, g.advance);
  // A size of p points makes an advance of a units a * p / em points.
  return 0.1 * kUnitsPerEm / common;
}

FontSize SizeFor(const Family& family, int dpi, double module_mm, Engine engine) {
  if (dpi < 50 || dpi > 10000) throw std::invalid_argument("kavrel: the resolution is 50 to 10000 dpi");
  if (module_mm == 0) module_mm = family.nominal_module_mm;
  if (!(module_mm >= 0.01 && module_mm <= 10)) throw std::invalid_argument("kavrel: the module is 0.01 to 10 mm");
  FontSize s{};
  constexpr double kEps = 1e-9;
  if (family.tracker_units != 0) {
    // Whole dots for a bar and its space, nearest 22 to the inch and inside
    // 20 to 24 (where the resolution has such a number: from about 120 dpi).
    const int pitch_units = family.bar_units + family.space_units;
    const double asked_pitch = module_mm * pitch_units / family.bar_units / 25.4;  // inches
    s.dots = std::max(1, static_cast<int>(std::lround(asked_pitch * dpi)));
    const int least = static_cast<int>(std::ceil(dpi / 24.0 - kEps));
    const int most = static_cast<int>(std::floor(dpi / 20.0 + kEps));
    if (least <= most) s.dots = std::clamp(s.dots, least, most);
    s.points = s.dots * 72.0 / dpi * kUnitsPerEm / pitch_units;
    s.module_mm = s.dots * 25.4 / dpi * family.bar_units / pitch_units;
    s.below_limit = module_mm < family.min_module_mm - kEps;
    s.above_limit = module_mm > family.max_module_mm + kEps;
    s.exact_dots = s.dots;
    // One size for every engine, as for POSTNET: LibreOffice's rounding of
    // the advances to 1/1000 em moves a bar by less than 0.0002 inch (Calc
    // at 10.5 pt measured 21.93 bars to the inch).
    return s;
  }
  // The nearest whole number of dots, moved inside the symbology's limits
  // when it falls outside them.
  const double dots_per_mm = dpi / 25.4;
  s.dots = std::max(1, static_cast<int>(std::lround(module_mm * dots_per_mm)));
  if (family.min_module_mm > 0 && s.dots / dots_per_mm < family.min_module_mm - kEps)
    s.dots = static_cast<int>(std::ceil(family.min_module_mm * dots_per_mm - kEps));
  if (family.max_module_mm > 0 && s.dots / dots_per_mm > family.max_module_mm + kEps)
    s.dots = std::max(1, static_cast<int>(std::floor(family.max_module_mm * dots_per_mm + kEps)));
  // A module of `dots` dots is dots / dpi inches, 72 points to the inch, and
  // bar_units of the 2000 units of the font size.
  s.points = s.dots * 72.0 / dpi * kUnitsPerEm / family.bar_units;
  s.module_mm = s.dots / dots_per_mm;
  s.below_limit = family.min_module_mm > 0 && module_mm < family.min_module_mm - kEps;
  s.above_limit = family.max_module_mm > 0 && module_mm > family.max_module_mm + kEps;
  s.exact_dots = s.dots;
  // POSTNET keeps the USPS geometry: LibreOffice's rounding moves its few
  // wide glyphs by less than 0.001 inch.
  if (engine == Engine::kLibreOffice && family.half_units == 0) {
    // Sizes k * step; the module at a size is size * bar_units / em points.
    if (family.matrix) {
      // The measured sizes alone: the one whose module is nearest the one
      // asked, among those not below what reads.
      const double least = s.dots >= 3 ? 2.5 : s.dots == 2 ? 1.96 : 0;
      double best = 0;
      for (double points : kLibreOfficeMatrixSizes) {
        const double mm = points / 4 / 72 * 25.4;
        if (mm * dots_per_mm < least - kEps) continue;
        if (best == 0 || std::abs(mm - module_mm) < std::abs(best / 4 / 72 * 25.4 - module_mm)) best = points;
      }
      if (best == 0) best = kLibreOfficeMatrixSizes[std::size(kLibreOfficeMatrixSizes) - 1];
      s.points = best;
      s.module_mm = best / 4 / 72 * 25.4;
      s.exact_dots = s.module_mm * dots_per_mm;
      s.dots = static_cast<int>(std::lround(s.exact_dots));
      return s;
    }
    const double step = LibreOfficeStep(family);
    const double mm_per_step = step * family.bar_units / kUnitsPerEm / 72 * 25.4;
    double k = std::max(1.0, std::round(module_mm / mm_per_step));
    if (family.min_module_mm > 0) k = std::max(k, std::ceil(family.min_module_mm / mm_per_step - kEps));
    if (family.max_module_mm > 0) k = std::min(k, std::max(1.0, std::floor(family.max_module_mm / mm_per_step + kEps)));
    // Not below what reads between whole dots: 1.96 dots where whole dots
    // give 2 (Code 128 at 35 pt and 203 dpi read in every test), 2.5 where
    // they give 3 or more (EAN-13 at 2.26 dots: zxing-cpp read 22 of 30).
    const double least = s.dots >= 3 ? 2.5 : s.dots == 2 ? 1.96 : 0;
    k = std::max(k, std::ceil(least / (mm_per_step * dots_per_mm) - kEps));
    s.points = k * step;
    s.module_mm = k * mm_per_step;
    s.exact_dots = s.module_mm * dots_per_mm;
    s.dots = static_cast<int>(std::lround(s.exact_dots));
  }
  return s;
}

}  // namespace kavrel::font
