// What each glyph of the POSTNET font draws.
#ifndef KAVREL_POSTNET_POSTNET_DRAW_HPP
#define KAVREL_POSTNET_POSTNET_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::postnet {

// The frame glyph one full bar, a digit glyph its five bars; each bar is
// followed by its space.
bool DrawPostNetGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::postnet

#endif  // KAVREL_POSTNET_POSTNET_DRAW_HPP
