// SPDX-License-Identifier: Apache-2.0
// Drawing glyph strings without a font: the SVG and PNG pictures of the
// pattern (kavrel/pattern.hpp) of a whole symbol.
//
// This library stands on top of the encoders; the encoders never use it.
// Nothing here keeps state; every function may run on any number of threads.
#ifndef KAVREL_RENDER_HPP
#define KAVREL_RENDER_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/matrix.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/symbology.hpp"

namespace kavrel::render {

// The pattern types (Pattern, Element, Symbology, ...) are the core's
// (kavrel/pattern.hpp, kavrel/encoding.hpp), in namespace kavrel.

// The quiet zones the symbology asks for on each side, in modules: its row's.
QuietZone DefaultQuietZone(Symbology symbology) noexcept;

// The bar height the symbology is drawn with by default, in modules (for
// POSTNET the height of a full bar): its row's.
int DefaultHeight(Symbology symbology) noexcept;

struct RenderOptions {
  int module_px = 3;  // pixels per module, 1 to kMaxModulePx
  int height = 0;     // bar height in modules; 0: DefaultHeight
  int quiet = -1;     // quiet zone on each side in modules; -1: DefaultQuietZone
  int margin = 2;     // blank modules above and below the bars
  int dpi = 300;      // resolution the picture is meant for, 1 to 100000
  // The human-readable line under the bars (EncodeResult::human_readable's
  // line), drawn in OCR-B outlines: for EAN-13, EAN-8, UPC-A, UPC-E, ISBN and
  // ISSN in the GS1 layout (the digits in their groups under the bars, the
  // outer ones outside them) when the line has that symbol's groups, for
  // every other row centred under the bars. Empty for none. Printable ASCII
  // is drawn; any other byte leaves a blank of one character.
  std::string text = {};
  std::string text_above = {};  // a line over the bars (ISBN, ISSN), centred; empty for none
  // EAN/UPC: the guard bars (and UPC-A's outer symbol characters) reach
  // kGuardDrop modules below the data bars, and an add-on's bars as far;
  // always so when a text is drawn.
  bool long_guards = false;
  // The pattern's widths are in 1/units_per_module modules (1 to
  // kMaxModulePx): patterns of DrawPatternInUnits, for a wide-to-narrow ratio
  // that is not whole. The bitmap places every edge on the pixel nearest to
  // it; when module_px is a multiple of units_per_module, exactly.
  int units_per_module = 1;
  // Bearer bars (ITF-14): bars of this many modules right above and below
  // the bars, across the quiet zones; 0 for none (0 to kMaxQuiet). With
  // bearer_frame they close into a frame round the quiet zones.
  int bearer = 0;
  bool bearer_frame = false;
  // An add-on (EAN-2, EAN-5) that starts this many units from the symbol's
  // left end: its bars start lower, leaving room for its digits above them
  // (addon_text, when given, in OCR-B outlines). 0: no add-on.
  std::size_t addon_from = 0;
  std::string addon_text = {};
  // Matrices: light modules on a dark ground (the quiet zone dark too), as
  // ISO/IEC 16022 and 18004 allow; height, margin and the options above do
  // not apply to them.
  bool light_on_dark = false;
};

inline constexpr int kMaxModulePx = 100;
inline constexpr int kGuardDrop = 5;      // modules the long guard bars reach below the data bars
inline constexpr int kMaxHeight = 10000;  // modules
inline constexpr int kMaxQuiet = 1000;    // modules
inline constexpr std::size_t kMaxPixels = std::size_t{1} << 28;  // of one bitmap

// An 8-bit grey picture, row by row: 0 is black, 255 white.
struct Bitmap {
  std::size_t width = 0;
  std::size_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height
};

// The picture of a pattern: quiet zones, margins and bars at module_px pixels
// per module. Throws std::invalid_argument for options out of range and
// std::length_error for a picture of more than kMaxPixels pixels.
Bitmap RenderBitmap(Symbology symbology, const Pattern& pattern, const RenderOptions& options = {});

// The PNG file of a bitmap (through libpng: 1-bit when it holds black and
// white only, else 8-bit grey; through stb_image_write, the Windows build:
// 8-bit grey), with its dpi in the pHYs chunk. Throws std::invalid_argument
// for what is no bitmap, std::runtime_error when the writer fails or when
// this build has no PNG.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, int dpi);

// Whether this build of the renderer writes PNG files: false where it was
// built without a PNG writer (the WebAssembly build), which draws SVG only.
bool PngAvailable() noexcept;

// An SVG document of the pattern: one path of exact module widths in a view
// box measured in modules, sized in millimetres for module_px pixels per
// module at the given dpi. Throws like RenderBitmap.
std::string RenderSvg(Symbology symbology, const Pattern& pattern, const RenderOptions& options = {});

// The picture of a two-dimensional symbol (kavrel/matrix.hpp): the quiet
// zone on all four sides (options.quiet modules; -1: the symbology's row's),
// module_px pixels a module, dark on light or light on dark. Throws like the
// pattern's pictures, and std::invalid_argument for an empty matrix.
Bitmap RenderBitmap(Symbology symbology, const Matrix& matrix, const RenderOptions& options = {});

// An SVG document of the matrix: one path, a subpath for each run of dark
// modules in a row, in a view box measured in modules, sized in millimetres
// for module_px pixels a module at the given dpi.
std::string RenderSvg(Symbology symbology, const Matrix& matrix, const RenderOptions& options = {});

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_HPP
