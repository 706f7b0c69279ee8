// SPDX-License-Identifier: Apache-2.0
// Code 128 with automatic code sets or a ready-made plan, and the start-set probe.
#ifndef KAVREL_CODE128_HPP
#define KAVREL_CODE128_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// The most glyphs a text of n bytes gives: 9n + 10 (three symbols per
// character at most, an extended character with its FNC4 and a switch or
// Shift, plus start, check and stop). Nothing when that overflows.
std::optional<std::size_t> Code128MaxGlyphs(std::size_t n) noexcept;

// The glyph string of the text: planned automatically, or walked as the
// caller's plan when it begins with "/". A text holding a zero byte is
// refused: nothing is written. In a
// planned text a "/" draws the character "/", and a byte of 128 to 255 an
// FNC4 and the byte's character. Impossible items of a plan draw the error
// triples "?a?", "?b?", "?c?" or "?v?". Allocates nothing.
void EncodeCode128(std::string_view text, GlyphSink& out) noexcept;

std::string Code128(std::string_view text);

// The probe string is never longer than this.
inline constexpr std::size_t kC128TestMaxGlyphs = 4;

// The probe string: (n + 33) modulo 256, then "A" when n is 2, "B" when the
// first character is a digit, "C" when the second is. The length byte is
// always written, even when it is 0 or 1.
void EncodeC128Test(std::string_view text, GlyphSink& out) noexcept;

std::string C128Test(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_CODE128_HPP
