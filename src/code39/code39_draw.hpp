// What each glyph of the Code 39 font draws.
#ifndef KAVREL_CODE39_CODE39_DRAW_HPP
#define KAVREL_CODE39_CODE39_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::code39 {

// A native glyph's nine elements from its first bar, then the narrow gap; "*"
// draws start and stop.
bool DrawCode39Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::code39

#endif  // KAVREL_CODE39_CODE39_DRAW_HPP
