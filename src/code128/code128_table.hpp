// SPDX-License-Identifier: Apache-2.0
// The Code 128 symbol table: one row for each symbol value 0 to 105, with its
// characters in code sets A, B and C and the three font glyphs that draw it.
#ifndef KAVREL_CODE128_CODE128_TABLE_HPP
#define KAVREL_CODE128_CODE128_TABLE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ascii/ascii.hpp"

namespace kavrel::code128 {

inline constexpr std::size_t kSymbolCount = 106;

// Element widths (bar, space, bar, space, bar, space) of every symbol value,
// in order of value: the Code 128 symbol character table (ISO/IEC 15417).
inline constexpr std::array<std::string_view, kSymbolCount> Code128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",  //   0
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",  //  10
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  //  20
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  //  30
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",  //  40
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",  //  50
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",  //  60
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  //  70
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",  //  80
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",  //  90
    "114131", "311141", "411131", "211412", "211214", "211232",                                          // 100
};

// Element widths of the stop pattern, which has no row.
inline constexpr std::string_view kStopWidths = "2331112";

// The glyph that draws a bar of b modules followed by a space of s modules:
// code 32 + 4 (b - 1) + s, except bar 2 space 2, which the font draws with "f".
constexpr char GlyphOf(int bar, int space) noexcept {
  if (bar == 2 && space == 2) return 'f';
  return static_cast<char>(32 + 4 * (bar - 1) + space);
}

// The stop pattern's glyphs: its three (bar, space) pairs, then "1" for the
// final bar of 2 modules.
inline constexpr char kFinalBarGlyph = '1';
inline constexpr std::string_view kStopPattern = "')!1";
static_assert(kStopPattern.size() == 4 && kStopPattern[3] == kFinalBarGlyph);

struct Code128Symbol {
  std::int32_t value;                        // the symbol value, 0 to 105; equal to the row's index
  std::optional<char> set_a;                 // the character in code set A, or none
  std::optional<char> set_b;                 // the character in code set B, or none
  std::optional<std::array<char, 2>> set_c;  // the two digits in code set C, or none
  std::array<char, 3> glyphs;                // the glyphs that draw the symbol, left to right
};

namespace detail {

constexpr int Width(char digit) noexcept { return digit - '0'; }

// The published character assignment of every value, with the glyphs of its widths.
constexpr std::array<Code128Symbol, kSymbolCount> BuildCode128Table() {
  std::array<Code128Symbol, kSymbolCount> table{};
  for (std::size_t i = 0; i < kSymbolCount; ++i) {
    const int v = static_cast<int>(i);
    Code128Symbol& row = table[i];
    row.value = v;
    if (v <= 63) {
      row.set_a = static_cast<char>(v + 32);
      row.set_b = static_cast<char>(v + 32);
    } else if (v <= 95) {
      row.set_a = static_cast<char>(v - 64);
      row.set_b = static_cast<char>(v + 32);
    }
    if (v <= 99) row.set_c = std::array<char, 2>{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    const std::string_view w = Code128Widths[i];
    for (std::size_t k = 0; k < 3; ++k) row.glyphs[k] = GlyphOf(Width(w[2 * k]), Width(w[2 * k + 1]));
  }
  return table;
}

}  // namespace detail

inline constexpr std::array<Code128Symbol, kSymbolCount> Code128Table = detail::BuildCode128Table();

// Values of the function, switch and start symbols.
inline constexpr std::int32_t kShift = 98;
inline constexpr std::int32_t kFnc1 = 102;  // GS1-128's FNC1, in all three code sets
inline constexpr std::int32_t kCodeC = 99;
inline constexpr std::int32_t kCodeB = 100;  // FNC4 while the current set is B
inline constexpr std::int32_t kCodeA = 101;  // FNC4 while the current set is A
inline constexpr std::int32_t kStartA = 103;
inline constexpr std::int32_t kStartB = 104;
inline constexpr std::int32_t kStartC = 105;

// The row lookups. Each gives the first row that matches the key, or -1. The
// columns follow their values so closely that the row is computed directly;
// a test compares every key with a scan of the rows.

// The row whose set A character is c (as a signed 8-bit value): codes 32 to 95
// are rows 0 to 63, codes 0 to 31 rows 64 to 95.
constexpr int FindSymbolBySetA(char ch) noexcept {
  const auto c = static_cast<signed char>(ch);
  if (c >= 32 && c <= 95) return c - 32;
  if (c >= 0 && c <= 31) return c + 64;
  return -1;
}

// The row whose set B character is c: codes 32 to 127 are rows 0 to 95.
constexpr int FindSymbolBySetB(char ch) noexcept {
  const auto c = static_cast<signed char>(ch);
  return c >= 32 ? c - 32 : -1;
}

// The row whose set C pair is the two characters: rows 0 to 99 only.
constexpr int FindSymbolByPair(char first, char second) noexcept {
  if (!ascii::IsDigit(first) || !ascii::IsDigit(second)) return -1;
  return (first - '0') * 10 + (second - '0');
}

// The row of a symbol value: the value itself for 0 to 105.
constexpr int FindSymbolByValue(std::int32_t v) noexcept {
  return v >= 0 && v < static_cast<std::int32_t>(kSymbolCount) ? static_cast<int>(v) : -1;
}

// The font's rule read backwards: the bar and space each glyph of a symbol or
// of the stop pattern draws, by glyph code; bar 0 where no symbol uses the
// code. Fourteen of the sixteen pairs occur; bar 3 or 4 with space 4 occur in
// no symbol, and the font has no glyph for them.
struct BarSpace {
  std::uint8_t bar;  // modules; 0: no glyph
  std::uint8_t space;
};
constexpr std::array<BarSpace, 256> BuildGlyphPairs() {
  std::array<BarSpace, 256> pairs{};
  auto add = [&pairs](std::string_view widths) {
    for (std::size_t k = 0; k + 1 < widths.size(); k += 2) {
      const int bar = detail::Width(widths[k]);
      const int space = detail::Width(widths[k + 1]);
      pairs[static_cast<unsigned char>(GlyphOf(bar, space))] = {static_cast<std::uint8_t>(bar),
                                                                static_cast<std::uint8_t>(space)};
    }
  };
  for (std::string_view widths : Code128Widths) add(widths);
  add(kStopWidths.substr(0, 6));
  return pairs;
}
inline constexpr std::array<BarSpace, 256> Code128GlyphPairs = BuildGlyphPairs();
// The final bar of the stop pattern, which has no space after it.
inline constexpr int kFinalBarModules = detail::Width(kStopWidths[6]);

static_assert(Code128Table[0].glyphs == std::array<char, 3>{'%', 'f', 'f'});
static_assert(Code128Table[6].glyphs == std::array<char, 3>{'"', 'f', '#'} && Code128Table[6].set_b == '&');
static_assert(Code128Table[kStartB].glyphs == std::array<char, 3>{'%', '"', '$'});
static_assert(Code128Table[64].set_a == '\0' && Code128Table[64].set_b == '`');
static_assert(!Code128Table[100].set_c.has_value() && !Code128Table[96].set_a.has_value());
static_assert(GlyphOf(detail::Width(kStopWidths[0]), detail::Width(kStopWidths[1])) == kStopPattern[0] &&
              GlyphOf(detail::Width(kStopWidths[2]), detail::Width(kStopWidths[3])) == kStopPattern[1] &&
              GlyphOf(detail::Width(kStopWidths[4]), detail::Width(kStopWidths[5])) == kStopPattern[2]);

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_CODE128_TABLE_HPP
