// SPDX-License-Identifier: Apache-2.0
// The constant tables of the Intelligent Mail barcode (USPS-B-3200): the
// 5-of-13 and 2-of-13 characters, the bar-to-character mapping, and the
// glyphs of the four bar states.
#ifndef KAVREL_IMB_IMB_TABLE_HPP
#define KAVREL_IMB_IMB_TABLE_HPP

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace kavrel::imb {

// The glyph of each bar state: full, ascender, descender, tracker.
inline constexpr char kFull = 'F';
inline constexpr char kAscender = 'A';
inline constexpr char kDescender = 'D';
inline constexpr char kTracker = 'T';

inline constexpr int kCharacterBits = 13;
inline constexpr std::uint16_t kCharacterMask = (1u << kCharacterBits) - 1;
inline constexpr int kCodewords = 10;  // A to J

// The codeword ranges: A holds 0 to 658 (and 659 more for the CRC's eleventh
// bit), J 0 to 635 (doubled for the orientation), B to I 0 to 1364.
inline constexpr std::uint32_t kFirstRadix = 659;
inline constexpr std::uint32_t kMiddleRadix = 1365;
inline constexpr std::uint32_t kLastRadix = 636;

// The 11-bit frame check sequence: generator polynomial 0x0F35, all ones at
// the start.
inline constexpr std::uint16_t kCrcPolynomial = 0x0F35;
inline constexpr std::uint16_t kCrcStart = 0x07FF;

// The character tables of USPS-B-3200 (Table I, 5 of 13, 1287 characters;
// Table II, 2 of 13, 78 characters), built by their definition: the 13-bit
// values with n bits set taken in ascending order; a value whose bits read
// backwards give a larger one is followed at once by that reverse, and the
// values that read the same both ways fill the table from its end.
template <std::size_t Size>
constexpr std::array<std::uint16_t, Size> NOf13Table(int n) {
  std::array<std::uint16_t, Size> table{};
  std::size_t low = 0;
  std::size_t high = Size - 1;
  for (unsigned value = 0; value <= kCharacterMask; ++value) {
    if (std::popcount(value) != n) continue;
    unsigned reverse = 0;
    for (int b = 0; b < kCharacterBits; ++b) reverse |= ((value >> b) & 1u) << (kCharacterBits - 1 - b);
    if (reverse < value) continue;
    if (reverse == value) {
      table[high--] = static_cast<std::uint16_t>(value);
    } else {
      table[low++] = static_cast<std::uint16_t>(value);
      table[low++] = static_cast<std::uint16_t>(reverse);
    }
  }
  // The pairs from the front and the palindromes from the back meet exactly.
  if (low != high + 1) throw "the table's size is not the number of its characters";
  return table;
}

inline constexpr std::array<std::uint16_t, 1287> kTable5Of13 = NOf13Table<1287>(5);  // C(13, 5)
inline constexpr std::array<std::uint16_t, 78> kTable2Of13 = NOf13Table<78>(2);      // C(13, 2)
static_assert(kTable5Of13.size() + kTable2Of13.size() == kMiddleRadix);
// The first characters of each table, the smallest palindromes (which end the
// tables) and the first palindrome of the 2-of-13 table.
static_assert(kTable5Of13[0] == 0x001F && kTable5Of13[1] == 0x1F00 && kTable5Of13[2] == 0x002F);
static_assert(kTable2Of13[0] == 0x0003 && kTable2Of13[1] == 0x1800 && kTable2Of13[77] == 0x00A0);
static_assert(kTable5Of13[1286] == 0x01F0 && kTable2Of13[72] == 0x1001);

// The two bits each bar draws (USPS-B-3200, the bar-to-character table):
// the descender from bit `descender_bit` of character `descender`, the
// ascender from bit `ascender_bit` of character `ascender` (characters 'A' to
// 'J', bits 0 to 12), left to right.
struct BarBits {
  char descender;
  std::uint8_t descender_bit;
  char ascender;
  std::uint8_t ascender_bit;
};
inline constexpr std::array<BarBits, 65> kBars = {{
    {'H', 2, 'E', 3},  {'B', 10, 'A', 0},  {'J', 12, 'C', 8}, {'F', 5, 'G', 11}, {'I', 9, 'D', 1},  {'A', 1, 'F', 12},
    {'C', 5, 'B', 8},  {'E', 4, 'J', 11},  {'G', 3, 'I', 10}, {'D', 9, 'H', 6},  {'F', 11, 'B', 4}, {'I', 5, 'C', 12},
    {'J', 10, 'A', 2}, {'H', 1, 'G', 7},   {'D', 6, 'E', 9},  {'A', 3, 'I', 6},  {'G', 4, 'C', 7},  {'B', 1, 'J', 9},
    {'H', 10, 'F', 2}, {'E', 0, 'D', 8},   {'G', 2, 'A', 4},  {'I', 11, 'B', 0}, {'J', 8, 'D', 12}, {'C', 6, 'H', 7},
    {'F', 1, 'E', 10}, {'B', 12, 'G', 9},  {'H', 3, 'I', 0},  {'F', 8, 'J', 7},  {'E', 6, 'C', 10}, {'D', 4, 'A', 5},
    {'I', 4, 'F', 7},  {'H', 11, 'B', 9},  {'G', 0, 'J', 6},  {'A', 6, 'E', 8},  {'C', 1, 'D', 2},  {'F', 9, 'I', 12},
    {'E', 11, 'G', 1}, {'J', 5, 'H', 4},   {'D', 3, 'B', 2},  {'A', 7, 'C', 0},  {'B', 3, 'E', 1},  {'G', 10, 'D', 5},
    {'I', 7, 'J', 4},  {'C', 11, 'F', 6},  {'A', 8, 'H', 12}, {'E', 2, 'I', 1},  {'F', 10, 'D', 0}, {'J', 3, 'A', 9},
    {'G', 5, 'C', 4},  {'H', 8, 'B', 7},   {'F', 0, 'E', 5},  {'C', 3, 'A', 10}, {'G', 12, 'J', 2}, {'D', 11, 'B', 6},
    {'I', 8, 'H', 9},  {'F', 4, 'A', 11},  {'B', 5, 'C', 2},  {'J', 1, 'E', 12}, {'I', 3, 'G', 6},  {'H', 0, 'D', 7},
    {'E', 7, 'H', 5},  {'A', 12, 'B', 11}, {'C', 9, 'J', 0},  {'G', 8, 'F', 3},  {'D', 10, 'I', 2},
}};

// Every bit of the ten characters is drawn by exactly one bar half.
constexpr bool EveryBitDrawnOnce() {
  std::array<int, kCodewords * kCharacterBits> uses{};
  for (const BarBits& b : kBars) {
    if (b.descender < 'A' || b.descender > 'J' || b.ascender < 'A' || b.ascender > 'J') return false;
    if (b.descender_bit >= kCharacterBits || b.ascender_bit >= kCharacterBits) return false;
    ++uses[static_cast<std::size_t>((b.descender - 'A') * kCharacterBits + b.descender_bit)];
    ++uses[static_cast<std::size_t>((b.ascender - 'A') * kCharacterBits + b.ascender_bit)];
  }
  for (int n : uses)
    if (n != 1) return false;
  return true;
}
static_assert(EveryBitDrawnOnce());

}  // namespace kavrel::imb

#endif  // KAVREL_IMB_IMB_TABLE_HPP
