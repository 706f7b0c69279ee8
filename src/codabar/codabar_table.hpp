// The Codabar characters and their check values.
#ifndef KAVREL_CODABAR_CODABAR_TABLE_HPP
#define KAVREL_CODABAR_CODABAR_TABLE_HPP

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrel::codabar {

struct CodabarCharacter {
  char character;  // also the glyph that draws it
  int value;       // its modulo-16 check value; equal to the row's index
};

// The 20 Codabar characters, in the order of their modulo-16 check values.
inline constexpr std::array<CodabarCharacter, 20> CodabarTable = {{
    {'0', 0},  {'1', 1},  {'2', 2},  {'3', 3},  {'4', 4},  {'5', 5},  {'6', 6},
    {'7', 7},  {'8', 8},  {'9', 9},  {'-', 10}, {'$', 11}, {':', 12}, {'/', 13},
    {'.', 14}, {'+', 15}, {'A', 16}, {'B', 17}, {'C', 18}, {'D', 19},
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
  return v >= 0 && v < static_cast<int>(CodabarTable.size()) ? CodabarTable[static_cast<std::size_t>(v)].character : '\0';
}

static_assert(CodabarValue(kStartGlyph) == 16 && CodabarValue(kStopGlyph) == 17);
static_assert(CodabarGlyph(15) == '+');

}  // namespace kavrel::codabar

#endif  // KAVREL_CODABAR_CODABAR_TABLE_HPP
