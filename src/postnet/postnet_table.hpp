// SPDX-License-Identifier: Apache-2.0
// The POSTNET font: the glyph of each digit and of the frame, and the bars
// each draws.
#ifndef KAVREL_POSTNET_POSTNET_TABLE_HPP
#define KAVREL_POSTNET_POSTNET_TABLE_HPP

#include <array>
#include <string_view>

namespace kavrel::postnet {

// The glyph of the full bar that frames every POSTNET symbol. Each digit is
// drawn by the glyph of its own character, "0" to "9".
inline constexpr char kFrameGlyph = '*';

// The five bars of each digit, "F" full and "H" half, weights 7 4 2 1 0: two
// of them full. Every bar is 1 module wide and followed by a space of 1 module.
inline constexpr std::array<std::string_view, 10> PostNetDigitBars = {
    "FFHHH", "HHHFF", "HHFHF", "HHFFH", "HFHHF", "HFHFH", "HFFHH", "FHHHF", "FHHFH", "FHFHH",
};

constexpr bool DigitsHaveTwoFullBars() {
  for (std::string_view bars : PostNetDigitBars) {
    int full = 0;
    for (char b : bars) {
      if (b != 'F' && b != 'H') return false;
      full += b == 'F' ? 1 : 0;
    }
    if (bars.size() != 5 || full != 2) return false;
  }
  return true;
}
static_assert(DigitsHaveTwoFullBars());

}  // namespace kavrel::postnet

#endif  // KAVREL_POSTNET_POSTNET_TABLE_HPP
