// SPDX-License-Identifier: Apache-2.0
// Code 128 for a caller that already knows its text holds no zero byte (the
// exports cut their input text at the first one): the encoder without the
// scan that refuses such a text.
#ifndef KAVREL_CODE128_ENCODE_HPP
#define KAVREL_CODE128_ENCODE_HPP

#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel::code128 {

// EncodeCode128 of a text without a zero byte.
void EncodeWithoutZero(std::string_view text, GlyphSink& out) noexcept;

// The same with every byte taken as data: a "/" at the start draws the
// character "/", never a ready-made plan.
void EncodeDataWithoutZero(std::string_view text, GlyphSink& out) noexcept;

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_ENCODE_HPP
