// What each glyph of the Code 128 font draws.
#ifndef KAVREL_CODE128_CODE128_DRAW_HPP
#define KAVREL_CODE128_CODE128_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::code128 {

// A glyph one bar and the space after it, read back from the glyph rule; the
// final bar glyph the last bar of the stop pattern.
bool DrawCode128Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_CODE128_DRAW_HPP
