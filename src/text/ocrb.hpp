// SPDX-License-Identifier: Apache-2.0
// The OCR-B outlines of the human-readable text under the bars, for the
// pictures and the text fonts: every printable ASCII character (space to
// tilde) of the OCR-B face of Debian's fonts-ocr-b (public domain), written
// into a constant table at build time (make_ocrb.py) as quadratic
// TrueType-style contours in the face's own units (1000 to the em).
//
// A contour is a closed ring of points. Outer contours run clockwise and holes
// counter-clockwise (y grows upwards, the baseline is y = 0); fill them with
// the non-zero rule. Two off-curve points in a row have an implied on-curve
// point halfway between them, as in TrueType's glyf table and FreeType's
// FT_Outline (whose arrays these can be copied into as they are).
//
// Nothing here keeps state; every function may run on any number of threads.
#ifndef KAVREL_TEXT_OCRB_HPP
#define KAVREL_TEXT_OCRB_HPP

#include <cstdint>
#include <span>
#include <string_view>

namespace kavrel::text {

struct OutlinePoint {
  std::int16_t x, y;  // face units
  bool on_curve;      // false: the control point of a quadratic curve
};

// The box of a glyph's points (0, 0, 0, 0 for the blank space). The curves
// lie inside it, since every control point does.
struct OutlineBox {
  std::int16_t x0, y0, x1, y1;
};

struct OcrbGlyph {
  char32_t code;
  int advance;  // face units; every OCR-B glyph has the same advance
  OutlineBox box;
  std::span<const OutlinePoint> points;
  // The index in `points` of each contour's last point, ascending; the last
  // one is points.size() - 1. Empty for the space.
  std::span<const std::uint16_t> contour_ends;
};

// The face's vertical metrics, in its units.
struct OcrbFace {
  int units_per_em;  // 1000
  int ascender;      // above the baseline (the face's hhea values)
  int descender;     // below it, negative
  int cap_height;    // the height of the capitals, as the face states it
  int digit_top;     // the highest and lowest point of the digits 0 to 9
  int digit_bottom;  // (their round parts overshoot the baseline)
};

const OcrbFace& Ocrb() noexcept;

// The glyph of a character; nullptr outside space to tilde.
const OcrbGlyph* OcrbGlyphOf(char32_t code) noexcept;

// The width of a line of text set in the face without kerning, in face units;
// -1 when a character of it has no glyph.
int OcrbWidth(std::string_view text) noexcept;

// Walks a glyph's outline as moves, lines and quadratic curves, the implied
// on-curve points made explicit: sink.MoveTo(x, y), sink.LineTo(x, y),
// sink.QuadTo(cx, cy, x, y) and sink.Close() per contour, in face units
// (halves appear where an implied point falls between two odd coordinates).
template <class Sink>
void WalkOutline(const OcrbGlyph& glyph, Sink&& sink) {
  std::size_t first = 0;
  for (std::uint16_t end : glyph.contour_ends) {
    const auto ring = glyph.points.subspan(first, end + 1u - first);
    first = end + 1u;
    const std::size_t n = ring.size();
    // Start on an on-curve point; a ring of control points alone starts
    // halfway between its first two.
    std::size_t start = 0;
    while (start < n && !ring[start].on_curve) ++start;
    double sx, sy;
    if (start < n) {
      sx = ring[start].x, sy = ring[start].y;
    } else {
      start = 0;
      sx = (ring[0].x + ring[1 % n].x) / 2.0, sy = (ring[0].y + ring[1 % n].y) / 2.0;
    }
    sink.MoveTo(sx, sy);
    bool pending = false;  // a control point waits for its end
    double cx = 0, cy = 0;
    for (std::size_t k = 1; k <= n; ++k) {
      const OutlinePoint& p = ring[(start + k) % n];
      const double px = p.x, py = p.y;
      if (p.on_curve) {
        if (pending) {
          sink.QuadTo(cx, cy, px, py);
        } else {
          sink.LineTo(px, py);
        }
        pending = false;
      } else {
        if (pending) sink.QuadTo(cx, cy, (cx + px) / 2, (cy + py) / 2);
        cx = px, cy = py, pending = true;
      }
    }
    if (pending) sink.QuadTo(cx, cy, sx, sy);
    sink.Close();
  }
}

}  // namespace kavrel::text

#endif  // KAVREL_TEXT_OCRB_HPP
