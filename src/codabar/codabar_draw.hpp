// What each glyph of the Codabar font draws.
#ifndef KAVREL_CODABAR_CODABAR_DRAW_HPP
#define KAVREL_CODABAR_CODABAR_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::codabar {

// A Codabar character's seven elements from its first bar, then the narrow
// gap; every glyph is the character it draws.
bool DrawCodabarGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::codabar

#endif  // KAVREL_CODABAR_CODABAR_DRAW_HPP
