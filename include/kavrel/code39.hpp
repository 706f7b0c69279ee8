// SPDX-License-Identifier: Apache-2.0
// Code 39, native and full ASCII, with the optional modulo-43 check character.
#ifndef KAVREL_CODE39_HPP
#define KAVREL_CODE39_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

struct Code39Options {
  // Draws every ASCII character (lower case and controls as pairs of glyphs);
  // otherwise only the 43 native characters are drawn and the rest left out.
  bool full_ascii = false;
  // The modulo-43 check character, in full ASCII only: a native symbol never
  // has one, and this is ignored without full_ascii.
  bool check = false;
};

// The most glyphs a text of n bytes gives: 2n + 3 (two glyphs a character in
// full ASCII, start, check and stop); nothing when that overflows.
std::optional<std::size_t> Code39MaxGlyphs(std::size_t n) noexcept;

// Start "*", the data, the check character when asked for, stop "*". Bytes
// 128 to 255 are left out.
void EncodeCode39(std::string_view text, const Code39Options& options, GlyphSink& out) noexcept;
std::string Code39(std::string_view text, const Code39Options& options = {});

}  // namespace kavrel

#endif  // KAVREL_CODE39_HPP
