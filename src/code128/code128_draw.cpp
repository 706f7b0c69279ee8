// SPDX-License-Identifier: Apache-2.0
#include "code128/code128_row.hpp"

#include "code128/code128_table.hpp"

namespace kavrel::code128 {

bool DrawCode128Glyph(unsigned char glyph, std::uint32_t, Pattern& out) {
  // Tested before the lookup because code 49 has bar 0 in the pair table, so the final bar would
  // be rejected.
  if (glyph == static_cast<unsigned char>(kFinalBarGlyph)) {
    out.Add(Ink::kBar, kFinalBarModules);
    return true;
  }
  const BarSpace pair = Code128GlyphPairs[glyph];
  // Bar 0 leaves out untouched: "&" (38) fails, since bar 2 space 2 is drawn by "f".
  if (pair.bar == 0) return false;
  out.Add(Ink::kBar, pair.bar);
  out.Add(Ink::kSpace, pair.space);
  return true;
}

}  // namespace kavrel::code128
