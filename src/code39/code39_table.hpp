// SPDX-License-Identifier: Apache-2.0
// The Code 39 character table: one row for each 7-bit character code.
#ifndef KAVREL_CODE39_CODE39_TABLE_HPP
#define KAVREL_CODE39_CODE39_TABLE_HPP

#include <array>
#include <cstdint>
#include <string_view>

namespace kavrel::code39 {

struct Code39Character {
  signed char character;        // the row's character code, 0 to 127; equal to its index
  char native_glyph;            // the glyph of the native Code 39 character; 0 where there is none
  std::string_view full_ascii;  // the one or two glyphs that draw it in full-ASCII mode
  std::int32_t value;           // modulo-43 check value of a native character; 100 where there is none
};

inline constexpr std::int32_t kNoValue = 100;

// Native glyphs and check values: the Code 39 check character table (ISO/IEC
// 16388); the Code 39 space is drawn by the glyph ",". Full-ASCII strings: the
// published Code 39 full-ASCII table, the plain character where it allows one.
inline constexpr std::array<Code39Character, 128> Code39Table = {{
    {0, 0, "%U", 100},    // NUL
    {1, 0, "$A", 100},    // SOH
    {2, 0, "$B", 100},    // STX
    {3, 0, "$C", 100},    // ETX
    {4, 0, "$D", 100},    // EOT
    {5, 0, "$E", 100},    // ENQ
    {6, 0, "$F", 100},    // ACK
    {7, 0, "$G", 100},    // BEL
    {8, 0, "$H", 100},    // BS
    {9, 0, "$I", 100},    // HT
    {10, 0, "$J", 100},   // LF
    {11, 0, "$K", 100},   // VT
    {12, 0, "$L", 100},   // FF
    {13, 0, "$M", 100},   // CR
    {14, 0, "$N", 100},   // SO
    {15, 0, "$O", 100},   // SI
    {16, 0, "$P", 100},   // DLE
    {17, 0, "$Q", 100},   // DC1
    {18, 0, "$R", 100},   // DC2
    {19, 0, "$S", 100},   // DC3
    {20, 0, "$T", 100},   // DC4
    {21, 0, "$U", 100},   // NAK
    {22, 0, "$V", 100},   // SYN
    {23, 0, "$W", 100},   // ETB
    {24, 0, "$X", 100},   // CAN
    {25, 0, "$Y", 100},   // EM
    {26, 0, "$Z", 100},   // SUB
    {27, 0, "%A", 100},   // ESC
    {28, 0, "%B", 100},   // FS
    {29, 0, "%C", 100},   // GS
    {30, 0, "%D", 100},   // RS
    {31, 0, "%E", 100},   // US
    {' ', ',', ",", 38},  // space
    {'!', 0, "/A", 100},  {'"', 0, "/B", 100},  {'#', 0, "/C", 100}, {'$', '$', "/D", 39}, {'%', '%', "/E", 42},
    {'&', 0, "/F", 100},  {'\'', 0, "/G", 100}, {'(', 0, "/H", 100}, {')', 0, "/I", 100},  {'*', 0, "/J", 100},
    {'+', '+', "/K", 41}, {',', 0, "/L", 100},  {'-', '-', "-", 36}, {'.', '.', ".", 37},  {'/', '/', "/O", 40},
    {'0', '0', "0", 0},   {'1', '1', "1", 1},   {'2', '2', "2", 2},  {'3', '3', "3", 3},   {'4', '4', "4", 4},
    {'5', '5', "5", 5},   {'6', '6', "6", 6},   {'7', '7', "7", 7},  {'8', '8', "8", 8},   {'9', '9', "9", 9},
    {':', 0, "/Z", 100},  {';', 0, "%F", 100},  {'<', 0, "%G", 100}, {'=', 0, "%H", 100},  {'>', 0, "%I", 100},
    {'?', 0, "%J", 100},  {'@', 0, "%V", 100},  {'A', 'A', "A", 10}, {'B', 'B', "B", 11},  {'C', 'C', "C", 12},
    {'D', 'D', "D", 13},  {'E', 'E', "E", 14},  {'F', 'F', "F", 15}, {'G', 'G', "G", 16},  {'H', 'H', "H", 17},
    {'I', 'I', "I", 18},  {'J', 'J', "J", 19},  {'K', 'K', "K", 20}, {'L', 'L', "L", 21},  {'M', 'M', "M", 22},
    {'N', 'N', "N", 23},  {'O', 'O', "O", 24},  {'P', 'P', "P", 25}, {'Q', 'Q', "Q", 26},  {'R', 'R', "R", 27},
    {'S', 'S', "S", 28},  {'T', 'T', "T", 29},  {'U', 'U', "U", 30}, {'V', 'V', "V", 31},  {'W', 'W', "W", 32},
    {'X', 'X', "X", 33},  {'Y', 'Y', "Y", 34},  {'Z', 'Z', "Z", 35}, {'[', 0, "%K", 100},  {'\\', 0, "%L", 100},
    {']', 0, "%M", 100},  {'^', 0, "%N", 100},  {'_', 0, "%O", 100}, {'`', 0, "%W", 100},  {'a', 0, "+A", 100},
    {'b', 0, "+B", 100},  {'c', 0, "+C", 100},  {'d', 0, "+D", 100}, {'e', 0, "+E", 100},  {'f', 0, "+F", 100},
    {'g', 0, "+G", 100},  {'h', 0, "+H", 100},  {'i', 0, "+I", 100}, {'j', 0, "+J", 100},  {'k', 0, "+K", 100},
    {'l', 0, "+L", 100},  {'m', 0, "+M", 100},  {'n', 0, "+N", 100}, {'o', 0, "+O", 100},  {'p', 0, "+P", 100},
    {'q', 0, "+Q", 100},  {'r', 0, "+R", 100},  {'s', 0, "+S", 100}, {'t', 0, "+T", 100},  {'u', 0, "+U", 100},
    {'v', 0, "+V", 100},  {'w', 0, "+W", 100},  {'x', 0, "+X", 100}, {'y', 0, "+Y", 100},  {'z', 0, "+Z", 100},
    {'{', 0, "%P", 100},  {'|', 0, "%Q", 100},  {'}', 0, "%R", 100}, {'~', 0, "%S", 100},  {127, 0, "%T", 100},  // DEL
}};

// The glyph that starts and stops every Code 39 symbol.
inline constexpr char kStartStopGlyph = '*';

// The nine elements each glyph draws, "1" wide and "0" narrow, from the first
// bar; three of them are wide. The font follows every glyph with a narrow gap.
// Code 39 character patterns (ISO/IEC 16388), indexed by check value: the
// native glyph of value v draws Code39ValueElements[v] (value 38, the space,
// at the glyph ",").
inline constexpr std::array<std::string_view, 43> Code39ValueElements = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010",
};
inline constexpr std::string_view kStartStopElements = "010010100";

// The row whose character is ch (as a signed 8-bit value), or -1. Row i holds
// character i, so this is the row ch itself for 0 to 127 and -1 for every
// byte from 128 to 255.
constexpr int FindCode39ByCharacter(char ch) noexcept {
  const auto c = static_cast<signed char>(ch);
  return c >= 0 ? c : -1;
}

namespace detail {
// The first row of each value from 0 to 100 (the value of the rows without a
// native glyph), computed from the table: -1 for values without a row.
inline constexpr std::size_t kValueIndexSize = kNoValue + 1;
constexpr std::array<int, kValueIndexSize> RowsByValue() {
  std::array<int, kValueIndexSize> rows{};
  rows.fill(-1);
  for (int i = static_cast<int>(Code39Table.size()) - 1; i >= 0; --i) {
    const auto v = Code39Table[i].value;
    if (v >= 0 && v <= kNoValue) rows[v] = i;
  }
  return rows;
}
inline constexpr std::array<int, kValueIndexSize> kRowsByValue = RowsByValue();

// Check value by glyph: the value of the row whose native glyph it is.
constexpr std::array<std::int8_t, 128> ValuesByGlyph() {
  std::array<std::int8_t, 128> values{};
  values.fill(-1);
  for (const auto& row : Code39Table)
    if (row.native_glyph != 0)
      values[static_cast<unsigned char>(row.native_glyph)] = static_cast<std::int8_t>(row.value);
  return values;
}
inline constexpr std::array<std::int8_t, 128> kValuesByGlyph = ValuesByGlyph();
}  // namespace detail

// The first row whose check value is v, or -1; for 0 to 42 the one native row of that value.
constexpr int FindCode39ByValue(std::int32_t v) noexcept {
  return v >= 0 && v <= kNoValue ? detail::kRowsByValue[static_cast<std::size_t>(v)] : -1;
}

// The check value a native glyph counts with ("," counts 38, the space's value); -1 for other bytes.
constexpr int Code39GlyphValue(char glyph) noexcept {
  const auto g = static_cast<unsigned char>(glyph);
  return g < 128 ? detail::kValuesByGlyph[g] : -1;
}

// The character a native glyph stands for, as the human-readable line shows
// it: the glyph itself, the space for ","; 0 for the start/stop glyph and for
// bytes that are no glyph.
constexpr char Code39GlyphCharacter(char glyph) noexcept {
  if (Code39GlyphValue(glyph) < 0) return 0;
  return glyph == Code39Table[' '].native_glyph ? ' ' : glyph;
}

static_assert(Code39Table[' '].native_glyph == ',' && Code39Table[' '].value == 38);
static_assert(Code39GlyphCharacter(',') == ' ' && Code39GlyphCharacter('A') == 'A' && Code39GlyphCharacter('*') == 0);
static_assert(Code39Table['*'].native_glyph == 0 && Code39Table['*'].full_ascii == "/J");
static_assert(FindCode39ByValue(38) == ' ');

constexpr bool ElementsHaveThreeWide(std::string_view e) {
  int wide = 0;
  for (char f : e) {
    if (f != '0' && f != '1') return false;
    wide += f == '1' ? 1 : 0;
  }
  return e.size() == 9 && wide == 3;
}
constexpr bool EveryGlyphHasThreeWide() {
  for (std::string_view e : Code39ValueElements)
    if (!ElementsHaveThreeWide(e)) return false;
  return ElementsHaveThreeWide(kStartStopElements);
}
static_assert(EveryGlyphHasThreeWide());

}  // namespace kavrel::code39

#endif  // KAVREL_CODE39_CODE39_TABLE_HPP
