// What each glyph of the UPC/EAN font draws.
#ifndef KAVREL_UPCEAN_UPCEAN_DRAW_HPP
#define KAVREL_UPCEAN_UPCEAN_DRAW_HPP

#include <cstdint>

#include "kavrel/pattern.hpp"

namespace kavrel::upcean {

// The three guards, the add-on's gap, guard and delineator, and each digit glyph the modules of its digit in its set.
// UPC-A, UPC-E, EAN-13 and EAN-8 share this font.
bool DrawUpcEanGlyph(unsigned char glyph, std::uint32_t wide, Pattern& out);

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_UPCEAN_DRAW_HPP
