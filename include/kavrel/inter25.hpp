// SPDX-License-Identifier: Apache-2.0
// Interleaved 2 of 5 with the optional modulo-10 check digit.
#ifndef KAVREL_INTER25_HPP
#define KAVREL_INTER25_HPP

#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

struct Inter25Options {
  bool check = true;  // the modulo-10 check digit after the text's digits
};

// The most glyphs a text of n bytes gives: n + 4 (start, stop, the digits, a
// leading "0" or the check digit); nothing when that overflows.
std::optional<std::size_t> Inter25MaxGlyphs(std::size_t n) noexcept;

// Start "a", the digit pairs, stop "b". A "0" in front makes the count of
// digits even. Stops early, without "b", at a pair holding a non-digit.
void EncodeInter25(std::string_view text, const Inter25Options& options, GlyphSink& out) noexcept;
std::string Inter25(std::string_view text, const Inter25Options& options = {});

}  // namespace kavrel

#endif  // KAVREL_INTER25_HPP
