// SPDX-License-Identifier: Apache-2.0
// The vocabulary shared by the UPC and EAN encoders: the guard glyphs, the
// three digit glyph sets, the two tables of parity patterns, the weighted
// modulo-10 check value and the UPC-E zero expansion. Constants and pure
// functions only.
#ifndef KAVREL_UPCEAN_UPCEAN_TABLES_HPP
#define KAVREL_UPCEAN_UPCEAN_TABLES_HPP

#include <array>
#include <cstddef>
#include <string_view>

#include "ascii/ascii.hpp"

namespace kavrel::upcean {

// The UPC/EAN glyphs of the font occupy the 33 codes 45 ("-") to 77 ("M").
inline constexpr char kUpcEEndGuard = '-';  // space, bar, space, bar, space, bar: ends every UPC-E symbol
inline constexpr char kNormalGuard = '.';   // bar, space, bar: starts every symbol, ends UPC-A, EAN-13, EAN-8
inline constexpr char kCentreGuard = '/';   // space, bar, space, bar, space: between the two halves

// The add-on glyphs, beside the 33 of the main symbols: the gap between the
// main symbol and its add-on (9 spaces: within 7 to 12 modules after EAN-13
// and EAN-8, and 9 to 12 after UPC-A and UPC-E), the add-on guard that
// starts the add-on (bar, space, bar, bar) and the delineator between two of
// its digits (space, bar). With them the font's glyphs run from 44 to 79.
inline constexpr char kAddOnGap = ',';
inline constexpr char kAddOnGuard = 'N';
inline constexpr char kAddOnDelineator = 'O';

// The three sets of ten digit glyphs. In the font they draw the digit
// patterns of number sets A, B and C of EAN/UPC (ISO/IEC 15420).
enum class UpcEanGlyphSet {
  LeftOdd,   // left half, odd parity (set A): "0" to "9"
  LeftEven,  // left half, even parity (set B): "D" to "M"
  Right,     // right half (set C): ":" to "C"
};

// The glyph of digit 0 in each set, in the order of UpcEanGlyphSet; digit d
// is drawn by that code plus d.
inline constexpr std::array<char, 3> kUpcEanDigitZeroGlyphs = {'0', 'D', ':'};

// The glyph of digit 0 to 9 in a set; 0 (no glyph) for anything else.
constexpr char UpcEanDigitGlyph(UpcEanGlyphSet set, int digit) noexcept {
  const auto s = static_cast<std::size_t>(set);
  if (s >= kUpcEanDigitZeroGlyphs.size() || digit < 0 || digit > 9) return 0;
  return static_cast<char>(kUpcEanDigitZeroGlyphs[s] + digit);
}

// What the glyphs draw, one flag a module, "1" bar and "0" space. Number set
// A (ISO/IEC 15420), the left half's odd parity, starts with a space; set C,
// the right half, is set A with bars and spaces exchanged; set B, the left
// half's even parity, is set C read backwards.
inline constexpr std::array<std::string_view, 10> UpcEanSetAModules = {
    "0001101", "0011001", "0010011", "0111101", "0100011", "0110001", "0101111", "0111011", "0110111", "0001011",
};
inline constexpr std::size_t kDigitModules = 7;
using DigitModules = std::array<char, kDigitModules>;
struct DerivedSets {
  std::array<DigitModules, 10> b{};
  std::array<DigitModules, 10> c{};
};
constexpr DerivedSets ComputeDerivedSets() {
  DerivedSets sets;
  for (std::size_t d = 0; d < 10; ++d) {
    for (std::size_t m = 0; m < kDigitModules; ++m) {
      const char inverse = UpcEanSetAModules[d][m] == '1' ? '0' : '1';
      sets.c[d][m] = inverse;
      sets.b[d][kDigitModules - 1 - m] = inverse;
    }
  }
  return sets;
}
inline constexpr DerivedSets UpcEanDerivedSets = ComputeDerivedSets();

// The modules a digit draws in a set; empty for a digit outside 0 to 9.
constexpr std::string_view UpcEanDigitModules(UpcEanGlyphSet set, int digit) noexcept {
  if (digit < 0 || digit > 9) return {};
  const auto d = static_cast<std::size_t>(digit);
  switch (set) {
    case UpcEanGlyphSet::LeftOdd: return UpcEanSetAModules[d];
    case UpcEanGlyphSet::LeftEven: return {UpcEanDerivedSets.b[d].data(), kDigitModules};
    case UpcEanGlyphSet::Right: return {UpcEanDerivedSets.c[d].data(), kDigitModules};
  }
  return {};
}

inline constexpr std::string_view kNormalGuardModules = "101";
inline constexpr std::string_view kCentreGuardModules = "01010";
inline constexpr std::string_view kUpcEEndGuardModules = "010101";
inline constexpr std::string_view kAddOnGapModules = "000000000";
inline constexpr std::string_view kAddOnGuardModules = "1011";
inline constexpr std::string_view kAddOnDelineatorModules = "01";
static_assert(kAddOnGapModules.size() >= 9 && kAddOnGapModules.size() <= 12);

// A parity pattern: six letters, "O" (odd parity, LeftOdd) or "E" (even
// parity, LeftEven), one for each digit place of a left half.
using ParityPattern = std::string_view;
using ParityTable = std::array<ParityPattern, 10>;

// EAN-13: indexed by the leading digit, which the left half carries this way.
inline constexpr ParityTable Ean13ParityPatterns = {
    "OOOOOO", "OOEOEE", "OOEEOE", "OOEEEO", "OEOOEE", "OEEOOE", "OEEEOO", "OEOEOE", "OEOEEO", "OEEOEO",
};

// EAN-5 add-on: indexed by its checksum, which the five digits carry this way
// ("O" number set A, "E" number set B).
using AddOnPattern = std::string_view;
inline constexpr std::array<AddOnPattern, 10> Ean5ParityPatterns = {
    "EEOOO", "EOEOO", "EOOEO", "EOOOE", "OEEOO", "OOEEO", "OOOEE", "OEOEO", "OEOOE", "OOEOE",
};
// EAN-2 add-on: indexed by its value modulo 4.
inline constexpr std::array<AddOnPattern, 4> Ean2ParityPatterns = {"OO", "OE", "EO", "EE"};

// UPC-E of number system 0: indexed by the check value, which the six digits
// carry this way.
inline constexpr ParityTable UpcEParityPatterns = {
    "EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO", "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE",
};

// The pattern at index 0 to 9; the empty pattern for any other index, so that
// no caller ever reads outside the table.
constexpr ParityPattern ParityPatternAt(const ParityTable& table, int index) noexcept {
  return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(index)]
                                                              : ParityPattern{};
}

// The glyph set that letter `place` (0 to 5) of a pattern gives a left-half digit.
constexpr UpcEanGlyphSet ParityGlyphSet(ParityPattern pattern, std::size_t place) noexcept {
  return place < pattern.size() && pattern[place] == 'E' ? UpcEanGlyphSet::LeftEven : UpcEanGlyphSet::LeftOdd;
}

using ascii::DigitValue;

// Which positions (1 being the first character) carry weight 3.
enum class WeightThreeOn { OddPositions, EvenPositions };

// The weighted modulo-10 check value, 0 to 9, of the first `count` characters
// of text (all of them when it has fewer). Every character counts as its code,
// read as a signed 8-bit number, minus 48: digits by their value, anything
// else too. The sum is kept modulo 10 on the way, so no text is long enough
// to overflow it, and its remainder is taken from 0 to 9 also when negative.
constexpr int UpcEanCheckValue(std::string_view text, std::size_t count, WeightThreeOn weight) noexcept {
  if (count > text.size()) count = text.size();
  int sum = 0;  // from -9 to 9 between the steps
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t position = i + 1;
    const bool three = (position % 2 == 1) == (weight == WeightThreeOn::OddPositions);
    const int v = static_cast<signed char>(text[i]) - 48;
    sum = (sum + (three ? 3 * v : v)) % 10;
  }
  const int r = sum < 0 ? sum + 10 : sum;  // 0 to 9
  return r == 0 ? 0 : 10 - r;
}

// The UPC-A number of 11 characters that a zero-suppressed UPC-E number of
// six characters stands for: number system "0", then the six characters and
// the suppressed zeros, placed by the rule the sixth character chooses. The
// characters are copied as they are, digits or not. (Encoders call it with
// exactly six characters; missing ones would count as "0".)
using UpcEExpansion = std::array<char, 11>;

constexpr UpcEExpansion UpcEExpand(std::string_view six) noexcept {
  std::array<char, 6> x{'0', '0', '0', '0', '0', '0'};
  for (std::size_t i = 0; i < x.size() && i < six.size(); ++i) x[i] = six[i];
  switch (x[5]) {
    case '0':
    case '1':
    case '2':  // manufacturer X1 X2 X6 00, product 00 X3 X4 X5
      return {'0', x[0], x[1], x[5], '0', '0', '0', '0', x[2], x[3], x[4]};
    case '3':  // manufacturer X1 X2 X3 00, product 000 X4 X5
      return {'0', x[0], x[1], x[2], '0', '0', '0', '0', '0', x[3], x[4]};
    case '4':  // manufacturer X1 X2 X3 X4 0, product 0000 X5
      return {'0', x[0], x[1], x[2], x[3], '0', '0', '0', '0', '0', x[4]};
    default:  // "5" to "9" and every other character: product 0000 X6
      return {'0', x[0], x[1], x[2], x[3], x[4], '0', '0', '0', '0', x[5]};
  }
}

constexpr std::string_view View(const UpcEExpansion& e) noexcept { return {e.data(), e.size()}; }

// Pinned at compile time: the lowest and highest glyph, and the tables' shapes.
static_assert(UpcEanDigitGlyph(UpcEanGlyphSet::LeftEven, 9) == 'M' && 'M' == 77);
static_assert(kUpcEEndGuard == 45 && kNormalGuard == 46 && kCentreGuard == 47);
static_assert(UpcEanDigitGlyph(UpcEanGlyphSet::Right, 9) + 1 == UpcEanDigitGlyph(UpcEanGlyphSet::LeftEven, 0));
constexpr bool PatternsAreSixLettersOfOAndE(const ParityTable& table) {
  for (ParityPattern p : table) {
    if (p.size() != 6) return false;
    for (char c : p)
      if (c != 'O' && c != 'E') return false;
  }
  return true;
}
static_assert(PatternsAreSixLettersOfOAndE(Ean13ParityPatterns));
static_assert(PatternsAreSixLettersOfOAndE(UpcEParityPatterns));
// The EAN-5 parities are the last five letters of the UPC-E ones, index by index.
constexpr bool Ean5PatternsEndUpcEPatterns() {
  for (std::size_t i = 0; i < 10; ++i)
    if (UpcEParityPatterns[i].substr(1) != Ean5ParityPatterns[i]) return false;
  return true;
}
static_assert(Ean5PatternsEndUpcEPatterns());
static_assert(UpcEanCheckValue("03600029145", 11, WeightThreeOn::OddPositions) == 2);

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_UPCEAN_TABLES_HPP
