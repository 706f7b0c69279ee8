// SPDX-License-Identifier: Apache-2.0
// The Codabar characters and their check values.
#ifndef KAVREL_CODABAR_CODABAR_TABLE_HPP
#define KAVREL_CODABAR_CODABAR_TABLE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavrel::codabar {

struct CodabarCharacter {
  char character;             // also the glyph that draws it
  int value;                  // its modulo-16 check value; equal to the row's index
  std::string_view elements;  // its seven elements from the first bar, "1" wide and "0" narrow
};

// The 20 Codabar characters, in the order of their modulo-16 check values,
// with the character patterns of the published Codabar symbology: four bars
// and three spaces each. The font draws every character at its own code and
// follows it with a narrow gap.
inline constexpr std::array<CodabarCharacter, 20> CodabarTable = {{
    {'0', 0, "0000011"},  {'1', 1, "0000110"},  {'2', 2, "0001001"},  {'3', 3, "1100000"},  {'4', 4, "0010010"},
    {'5', 5, "1000010"},  {'6', 6, "0100001"},  {'7', 7, "0100100"},  {'8', 8, "0110000"},  {'9', 9, "1001000"},
    {'-', 10, "0001100"}, {'$', 11, "0011000"}, {':', 12, "1000101"}, {'/', 13, "1010001"}, {'.', 14, "1010100"},
    {'+', 15, "0010101"}, {'A', 16, "0011010"}, {'B', 17, "0101001"}, {'C', 18, "0001011"}, {'D', 19, "0001110"},
}};

inline constexpr char kStartGlyph = 'A';
inline constexpr char kStopGlyph = 'B';

namespace detail {
// The row of each 7-bit character code, computed from the table: -1 where none.
constexpr std::array<std::int8_t, 128> RowsByCharacter() {
  std::array<std::int8_t, 128> rows{};
  rows.fill(-1);
  for (int i = static_cast<int>(CodabarTable.size()) - 1; i >= 0; --i)
    rows[static_cast<unsigned char>(CodabarTable[static_cast<std::size_t>(i)].character)] = static_cast<std::int8_t>(i);
  return rows;
}
inline constexpr std::array<std::int8_t, 128> kRowsByCharacter = RowsByCharacter();

constexpr bool RowsHoldTheirValue() {
  for (std::size_t i = 0; i < CodabarTable.size(); ++i)
    if (CodabarTable[i].value != static_cast<int>(i)) return false;
  return true;
}
static_assert(RowsHoldTheirValue());

constexpr bool RowsHaveSevenElements() {
  for (const CodabarCharacter& row : CodabarTable) {
    if (row.elements.size() != 7) return false;
    for (char e : row.elements)
      if (e != '0' && e != '1') return false;
  }
  return true;
}
static_assert(RowsHaveSevenElements());
}  // namespace detail

// The row whose character is ch, or -1 (for every byte from 128 to 255, too).
constexpr int FindCodabarByCharacter(char ch) noexcept {
  const auto c = static_cast<signed char>(ch);
  return c >= 0 ? detail::kRowsByCharacter[static_cast<std::size_t>(c)] : -1;
}

// The check value of ch; 0 for a byte that is not a Codabar character.
constexpr int CodabarValue(char ch) noexcept {
  const int row = FindCodabarByCharacter(ch);
  return row < 0 ? 0 : CodabarTable[static_cast<std::size_t>(row)].value;
}

// The Codabar character whose value is v (0 to 19); 0 for any other v.
constexpr char CodabarGlyph(int v) noexcept {
  return v >= 0 && v < static_cast<int>(CodabarTable.size()) ? CodabarTable[static_cast<std::size_t>(v)].character
                                                             : '\0';
}

static_assert(CodabarValue(kStartGlyph) == 16 && CodabarValue(kStopGlyph) == 17);
static_assert(CodabarGlyph(15) == '+');

}  // namespace kavrel::codabar

#endif  // KAVREL_CODABAR_CODABAR_TABLE_HPP
