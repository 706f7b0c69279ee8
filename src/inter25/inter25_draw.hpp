// What each glyph of the Interleaved 2 of 5 font draws.
#ifndef KAVREL_INTER25_INTER25_DRAW_HPP
#define KAVREL_INTER25_INTER25_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::inter25 {

// Start and stop; a pair glyph its five elements, read back from its code by
// the rule the pair table is built with.
bool DrawInter25Glyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::inter25

#endif  // KAVREL_INTER25_INTER25_DRAW_HPP
