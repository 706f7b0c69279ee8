// SPDX-License-Identifier: Apache-2.0
// Kavrel's own barcode fonts, made from the same glyph knowledge the encoders
// and the renderer use (DrawGlyph), so that a font never disagrees with the
// encoder.
//
// Every font has 2000 units to the em. A glyph draws exactly what DrawGlyph
// says, bars as rectangles from the baseline to the top of the bars, spaces as
// nothing; its advance is the glyph's width in modules, and its outline starts
// where its pattern starts, so glyphs join without seams. The space and the
// no-break space are blank and as wide as the symbology's quiet zone; the
// curly quotes draw what ' and " draw; a glyph the font lacks shows as a
// hollow box, never as a gap. Wide elements are 3 modules.
//
// Sizes: in the linear fonts a module is 40 units and the bars are 50 modules
// tall, so the font size is the bar height and a module is size / 50 (36 pt:
// 0.254 mm). In the EAN/UPC font a module is 32 units (size / 62.5; 60 pt is
// 103 % of the nominal 0.33 mm) and the bars are 69 modules tall. The POSTNET
// font has the USPS geometry at 12 pt: bars 0.020 inch wide at 22 to the inch,
// full bars 0.125 inch and half bars 0.050 inch tall. In the Intelligent Mail
// font the em is the full bar, a bar and its space 627 units, a bar 276 and
// the tracker 662 in the middle: at 10.5 pt, 21.9 bars to the inch, bars
// 0.020 inch wide, full bars 0.146 inch and trackers 0.048 inch tall, inside
// every USPS range between about 9.6 and 11.5 pt.
//
// The matrix fonts ("Kavrel Matrix" and its print variant) draw the glyph
// strings of the two-dimensional symbols: 16 glyphs 'A' to 'P', each a column
// of four square modules of 500 units, so the font size is the height of one
// line of four modules; CR and LF are empty glyphs of no advance, the space a
// blank module. See docs/matrix.md.
//
// Nothing here keeps state; every function may run on any number of threads.
#ifndef KAVREL_FONT_HPP
#define KAVREL_FONT_HPP

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/pattern.hpp"

namespace kavrel::font {

inline constexpr int kUnitsPerEm = 2000;

// One font family: what it is called, what it draws and its geometry.
struct Family {
  std::string_view key;        // the tool's name for it: "code39", "code128", "itf", ...
  std::string_view name;       // the family name: "Kavrel Code 39"
  std::string_view file;       // "KavrelCode39.ttf"
  std::string_view symbology;  // what it draws, in words: "Code 39"
  Symbology draws;             // the glyph vocabulary (one font serves UPC-A, UPC-E, EAN-13, EAN-8)
  int bar_units;               // font units of one bar module
  int space_units;             // font units of one space module (POSTNET's spaces are wider than its bars)
  int height_units;            // full bars, from the baseline
  int half_units;              // POSTNET half bars; 0 elsewhere
  int quiet_units;             // the blank space glyph
  int bearer_modules;          // bearer bars above and below every glyph (0: none)
  double nominal_module_mm;    // the X-dimension the size table starts from
  double min_module_mm;        // 0: no limit known
  double max_module_mm;        // 0: no limit known
  // Four-state fonts (Intelligent Mail): the tracker's height, centred in
  // the full bar; half_units is then the height of an ascender or descender.
  // 0 elsewhere.
  int tracker_units = 0;
  // A matrix font (kavrel/matrix.hpp): the glyphs 'A' to 'P' are columns of
  // four modules of bar_units square, the em one glyph line; `draws` is
  // unused. bleed_units: dark modules reach that far past their glyph's
  // right and bottom edges (a print variant), 0 for the exact font.
  bool matrix = false;
  int bleed_units = 0;
  // A "Text" family: the glyphs of the plain family of the same `draws`, with
  // the human-readable character of each drawn under its bars in OCR-B (see
  // docs/human-readable.md). EAN/UPC's guards reach 5 modules below the other
  // bars, and glyphs of its own carry the digits that stand outside the bars.
  bool human_readable = false;
};

// The families, in a fixed order.
std::span<const Family> Families() noexcept;

// The family of a tool name ("code128"), a family name ("Kavrel Code 128"),
// a file name ("KavrelCode128.ttf") or the command name of an encoder whose
// glyphs it draws ("upca", "i2of5"), ignoring case; nullptr when there is none.
const Family* FindFamily(std::string_view name) noexcept;

struct FontOptions {
  // Bar-width reduction for ink spread, in percent of a module (0 to 30):
  // taken off each bar, half on each side, and given to the spaces around
  // it, so that advances and bar centres stay where they were. Exact: 1 % is
  // 1/100 of a module (POSTNET: of its bar), in a font of 200 units to the
  // module (see UnitsPerEm). Bars taller than 163 modules (153 in ITF-14,
  // with its bearer bars), which 16-bit units hold only at the family's own
  // units, lose the nearest even number of those (steps of 5 %).
  int reduce_percent = 0;
  // Bar height in modules (1 to 500); 0: the family's own. Not for POSTNET,
  // whose heights the USPS fixes.
  int height_modules = 0;
  // Wide elements in half modules: 6 (3:1, the fonts' own), 5 (2.5:1) or 4
  // (2:1), for Code 39, Codabar, ITF and ITF-14 only. Another ratio is a
  // family of its own ("Kavrel Code 39 Ratio 2.5"); the glyph strings stay.
  int wide_halves = 6;
  // Bar-width reduction in whole printer dots, for printers that print every
  // bar some dots too wide (thermal printers): at the size SizeFor gives for
  // `dpi` and `module_mm` (0: the nominal X-dimension), where a module is a
  // whole number of dots, every bar is `reduce_dots` dots narrower and every
  // space as much wider; the left edge loses half the dots, the right edge
  // the rest, so that at that size every edge stays on the dot grid. The
  // font's units are chosen so that a dot is a whole number of them (see
  // UnitsPerEm). 0: none, and `dpi` and `module_mm` unused. Not with
  // reduce_percent, nor for the matrix and Intelligent Mail fonts (whose
  // bars are not whole dots at their size). A family of its own: "Kavrel
  // Code 128 D1 300".
  int reduce_dots = 0;
  int dpi = 0;
  double module_mm = 0;
};

// A glyph of the font as the font file holds it.
struct Rectangle {
  std::int32_t x0, y0, x1, y1;  // font units, x0 < x1, y0 < y1
  friend bool operator==(const Rectangle&, const Rectangle&) = default;
};
// A point of a quadratic outline, as TrueType holds it: two control points
// in a row have an implied on-curve point halfway between them.
struct OutlinePoint {
  std::int32_t x, y;  // font units
  bool on_curve;
  friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};
struct FontGlyph {
  std::vector<std::uint32_t> codes;  // Unicode code points that map to it; none for the missing glyph
  int advance = 0;                   // font units
  std::vector<Rectangle> bars;       // filled rectangles, left to right
  std::vector<Rectangle> holes;      // cut out of the bars (only the missing glyph's box has one)
  // A text family's human-readable character: closed OCR-B contours (outer
  // ones clockwise) below the baseline, inside the glyph's advance.
  std::vector<std::vector<OutlinePoint>> text = {};
  char32_t text_character = 0;  // what `text` draws; 0 for none
};

// The units per em of the font of these options: 2000, or for a bar-width
// reduction 10000 (12500 for EAN/UPC), 200 units to the module, so that every
// whole percent takes a whole unit off each side of a bar (2000 again for
// bars taller than 163 modules). For a reduction in dots, the units that
// make a dot at the font's size a whole number of them, up to 40 a dot:
// 2000 times the dots of a module in the linear fonts (6000 at 3 dots), at
// most 16384. FontGlyphs gives its glyphs in these units.
int UnitsPerEm(const Family& family, const FontOptions& options = {});

// How far the line box of the font of these options reaches below the
// baseline, in its units: 0, but for a text family the whole module below
// its human-readable line (the font's descender, as a positive depth).
int DescenderUnits(const Family& family, const FontOptions& options = {});

// The glyphs of a font, the missing glyph first. Throws std::invalid_argument
// for options out of range.
std::vector<FontGlyph> FontGlyphs(const Family& family, const FontOptions& options = {});

// The family name of the font of these options: "Kavrel Code 128", "Kavrel
// Code 128 R25", "Kavrel Code 128 D1 300", "Kavrel Code 39 Ratio 2.5 H20".
// Throws std::invalid_argument for options out of range.
std::string FamilyName(const Family& family, const FontOptions& options = {});

// The TrueType file of a family. Byte-for-byte the same for the same family,
// options and library version. Throws std::invalid_argument for options out
// of range.
std::vector<std::uint8_t> BuildFont(const Family& family, const FontOptions& options = {});

// The Unicode code point a glyph-string byte is typed as: the byte itself
// read as Latin-1, or for 0x80 to 0x9F the Windows-1252 character (the
// encoding a Windows host turns the byte into).
std::uint32_t CodePointOfByte(unsigned char byte) noexcept;

// The font size at which a module is a whole number of printer dots, nearest
// the X-dimension asked, and within the symbology's limits where it has them
// (Code 128 at least 0.19 mm; EAN/UPC 80 % to 200 % of 0.33 mm; POSTNET bars
// 0.015 to 0.025 inch): an X-dimension asked outside them is said, and the
// nearest whole dots inside them given. For the Intelligent Mail font the
// dots are those of a bar and its space, a whole number inside 20 to 24 bars
// to the inch, nearest 22 (module_mm is then the bar width).
struct FontSize {
  double points;      // the font size
  int dots;           // printer dots a module (rounded, for Engine::kLibreOffice)
  double module_mm;   // the module (for POSTNET the bar width) at that size
  bool below_limit;   // the X-dimension asked is below the symbology's least one
  bool above_limit;   // ... or above its greatest one
  double exact_dots;  // printer dots a module, unrounded
};

// Where a text engine puts glyphs, which decides the sizes at which it sets
// every glyph at the font's own advance.
enum class Engine : std::uint8_t {
  // Engines that place glyphs on device pixels (Windows GDI, a browser's
  // screen, HarfBuzz with cairo) or anywhere (a browser's PDF): every size at
  // which a module is whole pixels.
  kPixels,
  // LibreOffice Writer and Calc: their PDF writer holds glyph positions in
  // whole units of 1/720 inch (0.1 pt) and writes each glyph's offset from
  // its advance rounded on its own to 1/1000 em, so that at a size where an
  // advance is not a whole 0.1 pt the rounding adds up along a symbol (by up
  // to 1/40 of a linear module a glyph). Its exact sizes are those at which
  // every advance is a whole 0.1 pt, which also are whole twips (1/1440
  // inch), the layout unit of Word-like engines.
  kLibreOffice,
};

// The step of the sizes at which LibreOffice sets every glyph of the family
// at its advance, in points: 0.1 pt times the em over the greatest common
// divisor of the advances (5 pt for the linear fonts, 6.25 pt for EAN/UPC).
double LibreOfficeStep(const Family& family);

// The sizes at which LibreOffice Calc both stacks the lines of a matrix font
// exactly (wrap on, optimal row height: measured exact at 23 of 135 sizes
// from 1 to 24 pt, these among them) and sets every glyph at its advance (a
// whole 0.1 pt: multiples of 0.4 pt). Engine::kLibreOffice takes the matrix
// fonts' size from these.
inline constexpr double kLibreOfficeMatrixSizes[] = {3.6, 4.0, 7.2, 18.0};

// Throws std::invalid_argument for a dpi outside 50 to 10000 or a module
// outside 0.01 to 10 mm. 0 asks for the family's nominal X-dimension.
// Engine::kLibreOffice gives the size on LibreOffice's step whose module is
// nearest the one asked, inside the symbology's limits, and not below 1.96
// dots where whole dots give 2 nor below 2.5 where they give 3 or more; its
// module need not be whole dots (35 pt for 0.254 mm: 1.97 dots at 203 dpi,
// 2.92 at 300).
// POSTNET keeps its one size for every engine.
FontSize SizeFor(const Family& family, int dpi, double module_mm = 0, Engine engine = Engine::kPixels);

}  // namespace kavrel::font

#endif  // KAVREL_FONT_HPP
