// SPDX-License-Identifier: Apache-2.0
// A small TrueType writer for fonts whose outlines are rectangles, and the
// quadratic contours of the text fonts' human-readable characters.
//
// It writes the tables every text engine needs and nothing that could move or
// replace a glyph: head, hhea, maxp (version 1.0), OS/2 (version 4), hmtx,
// cmap (format 4 under platforms 0/3 and 3/1), loca, glyf, name (Windows
// English records), post (format 3, no glyph names) and gasp. No hinting, no
// kern, GSUB or GPOS table. The output depends only on the description: the
// timestamps are fixed, so the same description gives the same bytes.
#ifndef KAVREL_FONT_TRUETYPE_HPP
#define KAVREL_FONT_TRUETYPE_HPP

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel::font {

// A filled rectangle in font units, x0 < x1 and y0 < y1.
struct Rect {
  std::int32_t x0, y0, x1, y1;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// One contour: a filled rectangle, or a hole cut out of one (drawn the other
// way round, so that the non-zero rule leaves it empty).
struct Contour {
  Rect rect;
  bool hole = false;
};

// A contour of quadratic curves, as glyf holds it: on-curve points and
// control points, two control points in a row with an implied on-curve point
// halfway between them. Outer contours run clockwise, holes the other way.
struct CurvePoint {
  std::int32_t x, y;
  bool on_curve;
  friend bool operator==(const CurvePoint&, const CurvePoint&) = default;
};
using CurveContour = std::vector<CurvePoint>;

struct TrueTypeGlyph {
  std::uint16_t advance = 0;              // font units
  std::vector<Contour> contours;          // none for a blank glyph
  std::vector<std::uint32_t> codes = {};  // Unicode code points that map to it (below 0x10000)
  std::vector<CurveContour> curves = {};  // after the rectangles (the human-readable text of a text font)
};

// The Windows English name records: 0 copyright, 1 family, 2 subfamily,
// 3 unique ID, 4 full name, 5 version, 6 PostScript name, 10 description,
// 13 licence description, 14 licence URL.
struct TrueTypeNames {
  std::string copyright, family, subfamily, unique_id, full_name, version, postscript, description;
  std::string licence, licence_url;
};

struct TrueTypeFont {
  std::uint16_t units_per_em = 2000;
  std::int16_t ascender = 0;  // hhea, OS/2 typo and OS/2 win alike; line gap 0
  // How far the line box reaches below the baseline (0 or negative; the text
  // fonts' human-readable line hangs there), in hhea, OS/2 typo and win alike.
  std::int16_t descender = 0;
  // How far outlines may reach below the baseline and past their glyph's
  // advance (a print font's bleed into the next glyph and line); 0: not at all.
  std::int16_t overhang = 0;
  std::uint32_t revision = 0x10000;  // head.fontRevision, 16.16 fixed
  char vendor[4] = {'N', 'O', 'N', 'E'};
  TrueTypeNames names;
  // Glyph 0 is the missing glyph (.notdef) and maps no code.
  std::vector<TrueTypeGlyph> glyphs;
};

// The font file. Throws std::invalid_argument for a description that no font
// can hold: no glyphs, more than 65535, a code mapped twice or mapped by
// glyph 0, a code of 0xFFFF or above, coordinates outside 16 bits, an outline
// outside the line box (the descender to the ascender, and the overhang), a
// rectangle of no area, or a curve contour of fewer than three points.
std::vector<std::uint8_t> WriteTrueType(const TrueTypeFont& font);

}  // namespace kavrel::font

#endif  // KAVREL_FONT_TRUETYPE_HPP
