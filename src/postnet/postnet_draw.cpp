// SPDX-License-Identifier: Apache-2.0
#include "postnet/postnet_row.hpp"

#include "ascii/ascii.hpp"
#include "postnet/postnet_table.hpp"

namespace kavrel::postnet {

// Appends a glyph's bars to the pattern, all one module wide and differing only in height, so the
// wide width is ignored.
bool DrawPostNetGlyph(unsigned char glyph, std::uint32_t, Pattern& out) {
  if (glyph == static_cast<unsigned char>(kFrameGlyph)) {
    out.Add(Ink::kBar, 1);
    out.Add(Ink::kSpace, 1);
    return true;
  }
  // Refused before anything is added, so out is unchanged.
  if (!ascii::IsDigit(static_cast<char>(glyph))) return false;
  for (char bar : PostNetDigitBars[glyph - '0']) {
    out.Add(bar == 'F' ? Ink::kBar : Ink::kHalfBar, 1);
    // Without this space, Pattern::Add would merge equal neighbouring bars.
    out.Add(Ink::kSpace, 1);
  }
  return true;
}

}  // namespace kavrel::postnet
