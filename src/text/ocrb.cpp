// SPDX-License-Identifier: Apache-2.0
// The OCR-B table written at build time, and its look-up.
#include "text/ocrb.hpp"

#include <array>

namespace kavrel::text {

namespace {

struct GlyphEntry {
  char32_t code;
  int advance;
  OutlineBox box;
  std::uint16_t first_point, point_count, first_end, end_count;
};

#include "text/ocrb_outlines.inc"

// The table holds space to tilde in order, so a character's entry is its
// code less 0x20.
constexpr char32_t kFirst = 0x20;
static_assert(kEntries.size() == 0x7F - kFirst);
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    const GlyphEntry& e = kEntries[i];
    if (e.code != kFirst + i) return false;
    if (e.first_point + e.point_count > kPoints.size()) return false;
    if (e.first_end + e.end_count > kContourEnds.size()) return false;
    // A glyph's contour ends are its own point indices, the last one its
    // last point.
    if (e.end_count > 0 && kContourEnds[e.first_end + e.end_count - 1u] + 1u != e.point_count) return false;
  }
  return true;
}
static_assert(InOrder(), "the generated table holds each glyph's points and contours in range");

constexpr std::array<OcrbGlyph, kEntries.size()> MakeGlyphs() {
  std::array<OcrbGlyph, kEntries.size()> out{};
  for (std::size_t i = 0; i < kEntries.size(); ++i) {
    const GlyphEntry& e = kEntries[i];
    out[i] = {.code = e.code,
              .advance = e.advance,
              .box = e.box,
              .points = std::span<const OutlinePoint>(kPoints).subspan(e.first_point, e.point_count),
              .contour_ends = std::span<const std::uint16_t>(kContourEnds).subspan(e.first_end, e.end_count)};
  }
  return out;
}
constexpr std::array<OcrbGlyph, kEntries.size()> kGlyphs = MakeGlyphs();

}  // namespace

const OcrbFace& Ocrb() noexcept { return kFace; }

const OcrbGlyph* OcrbGlyphOf(char32_t code) noexcept {
  if (code < kFirst || code - kFirst >= kGlyphs.size()) return nullptr;
  return &kGlyphs[code - kFirst];
}

int OcrbWidth(std::string_view text) noexcept {
  int width = 0;  // at most 723 a character, and a view's size is bounded by memory: kept below INT_MAX
  for (unsigned char c : text) {
    const OcrbGlyph* g = OcrbGlyphOf(c);
    if (g == nullptr) return -1;
    if (width > 0x7FFFFFFF - g->advance) return -1;
    width += g->advance;
  }
  return width;
}

}  // namespace kavrel::text
