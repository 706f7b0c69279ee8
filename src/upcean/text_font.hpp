// SPDX-License-Identifier: Apache-2.0
// The glyphs of the "Kavrel EAN UPC Text" font and its glyph strings.
//
// The text font draws every glyph of the plain EAN UPC font with the same
// bars, the digit of each digit glyph under its bars, and the guards 5
// modules longer, as GS1 lays the symbols out. Five sets of ten glyphs of its
// own carry what the plain glyph strings cannot: EAN-13's leading digit
// (which lives only in the parity of the left half), UPC-A's and UPC-E's
// number system and check digit, set small outside the bars, and UPC-A's
// first and last digit with long bars and no digit under them. Its glyph
// strings hold the quiet zones, since those digits stand in them.
#ifndef KAVREL_UPCEAN_TEXT_FONT_HPP
#define KAVREL_UPCEAN_TEXT_FONT_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/upcean.hpp"

namespace kavrel::upcean {

// The first glyph (digit 0) of each of the text font's own sets; digit d is
// that glyph plus d.
inline constexpr char kTextLeadDigits = 'a';        // EAN-13's leading digit in its left quiet zone
inline constexpr char kTextLeftSmallDigits = 'k';   // the number system, small, in a UPC left quiet zone
inline constexpr char kTextRightSmallDigits = 'u';  // the check digit, small, in a UPC right quiet zone
inline constexpr char kTextLongLeftOdd = 'P';       // UPC-A's first digit: number set A, long bars
inline constexpr char kTextLongRight = '!';         // UPC-A's check digit: number set C, long bars

// Quiet zones, in modules: EAN-13's left one (11) and UPC-A's and UPC-E's (9).
inline constexpr int kTextLeadModules = 11;
inline constexpr int kTextSmallModules = 9;
// How far the guards (and UPC-A's outer digits) reach below the other bars.
inline constexpr int kLongBarModules = 5;

// Where a text-font glyph draws its digit.
enum class TextPlace : std::uint8_t {
  kNone,        // no digit
  kUnder,       // under its own bars
  kLead,        // EAN-13's leading digit: full size, at the right of the quiet zone
  kLeftSmall,   // small, at the right of the quiet zone
  kRightSmall,  // small, at the left of the quiet zone
};

struct TextFontGlyph {
  std::string_view modules;  // what it draws, "1" a bar and "0" a space; empty for a quiet-zone glyph
  int width_modules;         // its advance
  bool long_bars;            // its bars reach kLongBarModules below the others
  TextPlace place;
  int digit;     // 0 to 9; -1 with kNone
  char bars_of;  // the plain glyph whose bars it draws (itself for a plain glyph); 0 for none
};

// A glyph of the text font other than the space and the missing glyph;
// nothing for a byte it has no glyph for.
std::optional<TextFontGlyph> TextFontGlyphOf(unsigned char glyph) noexcept;

// The text font's glyph string of a symbol from the plain glyph string of
// the same symbol, quiet zones included: EAN-13 17 glyphs, UPC-A 17, UPC-E
// 10, and an add-on's glyphs after them (under UPC-A and UPC-E the check
// digit's quiet zone is the gap before it), with the space of its quiet
// zone; its digits stand under its bars. A glyph string that is not one whole
// symbol of that kind (a text with characters that are not digits draws
// less) writes nothing and gives false, and so does a sink without room for
// all of it (which is marked as overflowed): at most 28 glyphs.
enum class TextFontSymbol : std::uint8_t { kEan13, kUpcA, kUpcE };
bool WriteTextFontGlyphs(TextFontSymbol symbol, std::string_view plain, GlyphSink& out) noexcept;

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_TEXT_FONT_HPP
