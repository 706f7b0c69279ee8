// SPDX-License-Identifier: Apache-2.0
// What the glyphs of each barcode font draw, in modules: the runs of bars and
// spaces of one glyph and of a whole glyph string.
//
// A pattern is the left-to-right run of bars and spaces that glyphs draw when
// set in the matching font. Its widths are whole modules: a narrow element is
// 1 module, a wide one `wide` modules (2 or 3) in the symbologies that have
// wide elements (Code 39, Codabar, Interleaved 2 of 5). A glyph that the font
// does not have is an error, reported with its position; it is never drawn as
// a gap.
//
// This is part of the core: it needs no renderer, and the renderer, the fonts
// and the tests build on it. Nothing here keeps state; every function may run
// on any number of threads.
#ifndef KAVREL_PATTERN_HPP
#define KAVREL_PATTERN_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/encoding.hpp"

namespace kavrel {

// What one element draws: a space, a bar of the full height, or a POSTNET
// half bar (bottom-aligned); the Intelligent Mail barcode's four states are
// the full bar and its ascender (from the top down to the tracker's bottom),
// descender (from the bottom up to the tracker's top) and tracker (the middle
// part alone).
enum class Ink : std::uint8_t { kSpace, kBar, kHalfBar, kAscender, kDescender, kTracker };

struct Element {
  Ink ink;
  std::uint32_t modules;  // 1 or more
  friend bool operator==(const Element&, const Element&) = default;
};

// Runs of bars and spaces, left to right. Neighbouring elements always differ
// in ink (Add merges equal neighbours). The pattern of a glyph string starts
// and ends with a bar: the gap a font draws after its last glyph belongs to
// the quiet zone. The pattern of one glyph keeps the spaces at its ends.
struct Pattern {
  std::vector<Element> elements;

  // Appends an element, merged into the last one when the ink is the same;
  // an element of 0 modules adds nothing.
  void Add(Ink ink, std::uint32_t modules);
  std::size_t modules() const noexcept;  // the sum of the widths
  // One character per module: '1' for bar, 'h' for half bar, 'a', 'd' and
  // 't' for ascender, descender and tracker, '0' for space.
  std::string ToModuleString() const;
  friend bool operator==(const Pattern&, const Pattern&) = default;
};

struct UnknownGlyph {
  std::size_t position;  // index of the glyph in the glyph string
  unsigned char glyph;
};

struct PatternResult {
  Pattern pattern;                    // empty when `error` is set
  std::optional<UnknownGlyph> error;  // the first glyph that the font does not draw
  bool ok() const noexcept { return !error; }
};

struct PatternOptions {
  int wide = 3;  // modules of a wide element: 2 or 3
};

// What one glyph of a font draws: appends its elements to `out` and says
// true, or appends nothing and says false when the font has no such glyph.
// `wide` is 2 or 3. Each symbology's folder has the drawer of its font.
using GlyphDrawer = bool (*)(unsigned char glyph, std::uint32_t wide, Pattern& out);

// What one glyph draws, with the spaces at its ends kept (a UPC/EAN digit
// keeps its leading space, a Code 39 character its gap); nothing when the font
// has no such glyph. Throws std::invalid_argument for a `wide` outside 2 to 3.
std::optional<Pattern> DrawGlyph(Symbology symbology, unsigned char glyph, int wide = 3);

// The pattern of a glyph string: the glyphs' patterns one after the other,
// without the spaces at the two ends. Throws std::invalid_argument for a
// `wide` outside 2 to 3; an unknown glyph is reported in the result.
PatternResult DrawPattern(Symbology symbology, std::string_view glyphs, const PatternOptions& options = {});

// The pattern of a glyph string in finer units, for a wide-to-narrow ratio
// that is not whole: narrow elements of `narrow` units and wide ones of `wide`
// units (an ITF-14 at 2.5 modules is narrow 2, wide 5; in quarter modules a
// ratio of 2.25 is narrow 4, wide 9). Elements of fonts without wide elements
// are `narrow` units a module. Throws std::invalid_argument unless 1 <=
// narrow <= wide <= kMaxUnitsPerElement; an unknown glyph is reported in the
// result.
inline constexpr std::uint32_t kMaxUnitsPerElement = 1000;
PatternResult DrawPatternInUnits(Symbology symbology, std::string_view glyphs, std::uint32_t narrow,
                                 std::uint32_t wide);

}  // namespace kavrel

#endif  // KAVREL_PATTERN_HPP
