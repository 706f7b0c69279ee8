// SPDX-License-Identifier: Apache-2.0
// ITF-14 and the add-ons straight into a sink, for the exports: the glyph
// string of an accepted text, and nothing for a refused one, with neither
// the result nor its reason built as strings (Itf14, Ean2 and Ean5 of
// kavrel/ean_family.hpp give those, and agree with these on every text).
#ifndef KAVREL_UPCEAN_FAMILY_GLYPHS_HPP
#define KAVREL_UPCEAN_FAMILY_GLYPHS_HPP

#include <string_view>

#include "kavrel/glyph_sink.hpp"

namespace kavrel::family {

void EncodeItf14(std::string_view text, GlyphSink& out) noexcept;  // 16 glyphs at most
void EncodeEan2(std::string_view text, GlyphSink& out) noexcept;   // 5 glyphs at most
void EncodeEan5(std::string_view text, GlyphSink& out) noexcept;   // 11 glyphs at most

}  // namespace kavrel::family

#endif  // KAVREL_UPCEAN_FAMILY_GLYPHS_HPP
