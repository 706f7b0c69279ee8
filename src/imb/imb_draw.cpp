// SPDX-License-Identifier: Apache-2.0
#include "imb/imb_row.hpp"
#include "imb/imb_table.hpp"

namespace kavrel::imb {

// Picks the ink for a bar state's letter; the width parameter stays unnamed because both elements
// are always one module.
bool DrawImbGlyph(unsigned char glyph, std::uint32_t, Pattern& out) {
  Ink ink;
  switch (glyph) {
    case kFull: ink = Ink::kBar; break;
    case kAscender: ink = Ink::kAscender; break;
    case kDescender: ink = Ink::kDescender; break;
    case kTracker: ink = Ink::kTracker; break;
    // Leaves before the first Add, so an unknown glyph adds nothing to out.
    default: return false;
  }
  out.Add(ink, 1);
  out.Add(Ink::kSpace, 1);
  return true;
}

}  // namespace kavrel::imb
