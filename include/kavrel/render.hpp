// Drawing glyph strings without a font: what each glyph of each barcode font
// draws, in modules, and the SVG and PNG pictures of a whole symbol.
//
// A pattern is the left-to-right run of bars and spaces that a glyph string
// draws when set in the matching font. Its widths are whole modules: a narrow
// element is 1 module, a wide one `wide` modules (2 or 3) in the symbologies
// that have wide elements (Code 39, Codabar, Interleaved 2 of 5). A glyph that
// the font does not have is an error, reported with its position; it is never
// drawn as a gap.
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

namespace kavrel::render {

// Every symbol the encoders write. UPC-A, UPC-E, EAN-13 and EAN-8 share one
// font and one glyph vocabulary; they differ in their quiet zones.
enum class Symbology : std::uint8_t { kCode39, kCode128, kInter25, kPostNet, kCodabar, kUpcA, kUpcE, kEan13, kEan8 };

// What one element draws: a space, a bar of the full height, or a POSTNET
// half bar (bottom-aligned).
enum class Ink : std::uint8_t { kSpace, kBar, kHalfBar };

struct Element {
  Ink ink;
  std::uint32_t modules;  // 1 or more
  friend bool operator==(const Element&, const Element&) = default;
};

// Runs of bars and spaces, left to right. Neighbouring elements always differ
// in ink (equal neighbours are merged), the first and the last are never
// spaces: the gap a font draws after its last glyph belongs to the quiet zone.
struct Pattern {
  std::vector<Element> elements;
  std::size_t modules() const noexcept;  // the sum of the widths
  // One character per module: '1' for bar, 'h' for half bar, '0' for space.
  std::string ToModuleString() const;
  friend bool operator==(const Pattern&, const Pattern&) = default;
};

struct UnknownGlyph {
  std::size_t position;  // index of the glyph in the glyph string
  unsigned char glyph;
};

struct PatternResult {
  Pattern pattern;                     // empty when `error` is set
  std::optional<UnknownGlyph> error;   // the first glyph that the font does not draw
  bool ok() const noexcept { return !error; }
};

struct PatternOptions {
  int wide = 3;  // modules of a wide element: 2 or 3
};

// The pattern of a glyph string. Throws std::invalid_argument for a `wide`
// outside 2 to 3; an unknown glyph is reported in the result.
PatternResult DrawPattern(Symbology symbology, std::string_view glyphs, const PatternOptions& options = {});

// The quiet zones the symbology asks for on each side, in modules.
struct QuietZone {
  int left;
  int right;
};
QuietZone DefaultQuietZone(Symbology symbology) noexcept;

// The bar height the symbology is drawn with by default, in modules (for
// POSTNET the height of a full bar).
int DefaultHeight(Symbology symbology) noexcept;

struct RenderOptions {
  int module_px = 3;   // pixels per module, 1 to kMaxModulePx
  int height = 0;      // bar height in modules; 0: DefaultHeight
  int quiet = -1;      // quiet zone on each side in modules; -1: DefaultQuietZone
  int margin = 2;      // blank modules above and below the bars
  int dpi = 300;       // resolution the picture is meant for, 1 to 100000
  std::string text = {};  // SVG only: a human-readable line under the bars; empty for none
};

inline constexpr int kMaxModulePx = 100;
inline constexpr int kMaxHeight = 10000;       // modules
inline constexpr int kMaxQuiet = 1000;         // modules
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

// The PNG file of a bitmap (8-bit grey, with its dpi in the pHYs chunk).
// Throws std::runtime_error when libpng fails.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, int dpi);

// An SVG document of the pattern: one path of exact module widths in a view
// box measured in modules, sized in millimetres for module_px pixels per
// module at the given dpi. Throws like RenderBitmap.
std::string RenderSvg(Symbology symbology, const Pattern& pattern, const RenderOptions& options = {});

}  // namespace kavrel::render

#endif  // KAVREL_RENDER_HPP
