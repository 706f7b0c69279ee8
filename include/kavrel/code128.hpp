// Code 128 with automatic code sets or a ready-made plan, and the start-set probe.
#ifndef KAVREL_CODE128_HPP
#define KAVREL_CODE128_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Scratch units (16-bit) the export asks for a text of n bytes: room for the
// longest glyph string any text of n bytes can give, 9n + 10 glyphs (three
// symbols per character at most, an extended character with its FNC4 and a
// switch or Shift, plus start, check and stop). Nothing when that overflows.
std::optional<std::size_t> Code128ScratchUnits(std::size_t n) noexcept;

// The glyph string of the text, up to its first zero byte: planned
// automatically, or walked as the caller's plan when it begins with "/". In a
// planned text a "/" draws the character "/", and a byte of 128 to 255 an
// FNC4 and the byte's character. Impossible items of a plan draw the error
// triples "?a?", "?b?", "?c?" or "?v?". May throw std::bad_alloc.
void EncodeCode128(std::string_view text, GlyphSink& out);

std::string Code128(std::string_view text);

// Scratch units the probe asks for: 3n + 40.
std::optional<std::size_t> C128TestScratchUnits(std::size_t n) noexcept;

// The probe string: (n + 33) modulo 256, then "A" when n is 2, "B" when the
// first character is a digit, "C" when the second is. The length byte is
// always written, even when it is 0 or 1.
void EncodeC128Test(std::string_view text, GlyphSink& out) noexcept;

std::string C128Test(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_CODE128_HPP
