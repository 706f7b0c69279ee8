// SPDX-License-Identifier: Apache-2.0
#include "code39/code39_row.hpp"

#include "code39/code39_table.hpp"
#include "pattern/draw.hpp"

namespace kavrel::code39 {

bool DrawCode39Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out) {
  std::string_view elements;
  // The "*" has no check value, so the lookup below would refuse it.
  if (glyph == static_cast<unsigned char>(kStartStopGlyph)) {
    elements = kStartStopElements;
  } else {
    const int value = Code39GlyphValue(static_cast<char>(glyph));
    // Leaves out untouched; a space fails too, as its glyph is ",".
    if (value < 0) return false;
    elements = Code39ValueElements[static_cast<std::size_t>(value)];
  }
  pattern::AddWideNarrow(out, elements, '1', Ink::kBar, wide);
  // The ninth element is a bar, which the next glyph's first bar would otherwise touch.
  out.Add(Ink::kSpace, 1);
  return true;
}

}  // namespace kavrel::code39
