// SPDX-License-Identifier: Apache-2.0
#include "inter25/inter25_row.hpp"

#include "inter25/inter25_table.hpp"
#include "pattern/draw.hpp"

namespace kavrel::inter25 {

namespace {

// The five elements of a pair glyph from its five-bit number, element 1 the
// high bit, wide where the bit is set.
void AddPairGlyph(Pattern& out, int bits, Ink first, std::uint32_t wide) {
  Ink ink = first;
  for (int e = kElementsPerGlyph - 1; e >= 0; --e) {
    out.Add(ink, (bits >> e) & 1 ? wide : 1);
    ink = pattern::Other(ink);
  }
}

}  // namespace

bool DrawInter25Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out) {
  if (glyph == static_cast<unsigned char>(kStartGlyph)) {
    pattern::AddWideNarrow(out, kStartElements, 'W', Ink::kBar, wide);
    return true;
  }
  if (glyph == static_cast<unsigned char>(kStopGlyph)) {
    pattern::AddWideNarrow(out, kStopElements, 'W', Ink::kBar, wide);
    return true;
  }
  const int first = glyph - kFirstGlyphBase;
  if (first >= 0 && first < 32 && Inter25UsedPairGlyphs.first[static_cast<std::size_t>(first)]) {
    AddPairGlyph(out, first, Ink::kBar, wide);
    return true;
  }
  const int second = glyph - kSecondGlyphBase;
  if (second >= 0 && second < 32 && Inter25UsedPairGlyphs.second[static_cast<std::size_t>(second)]) {
    AddPairGlyph(out, second, Ink::kSpace, wide);
    return true;
  }
  return false;
}

}  // namespace kavrel::inter25
