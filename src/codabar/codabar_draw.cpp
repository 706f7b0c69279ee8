// SPDX-License-Identifier: Apache-2.0
#include "codabar/codabar_row.hpp"

#include "codabar/codabar_table.hpp"
#include "pattern/draw.hpp"

namespace kavrel::codabar {

// Looks the glyph up in the Codabar table and appends its elements, then a space of width 1; an
// unknown glyph returns false, leaving `out` untouched.
bool DrawCodabarGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out) {
  const int row = FindCodabarByCharacter(static_cast<char>(glyph));
  if (row < 0) return false;
  pattern::AddWideNarrow(out, CodabarTable[static_cast<std::size_t>(row)].elements, '1', Ink::kBar, wide);
  out.Add(Ink::kSpace, 1);
  return true;
}

}  // namespace kavrel::codabar
