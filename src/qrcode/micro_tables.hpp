// SPDX-License-Identifier: Apache-2.0
// The constant facts of Micro QR (ISO/IEC 18004, symbols M1 to M4): the
// codewords of each symbol and level, its mode indicators and character
// counts, the symbol numbers of its format information. Constant data,
// pinned below.
#ifndef KAVREL_QRCODE_MICRO_TABLES_HPP
#define KAVREL_QRCODE_MICRO_TABLES_HPP

#include <array>
#include <cstdint>

#include "qrcode/qr_tables.hpp"

namespace kavrel::qr::micro {

inline constexpr int kMaxVersion = 4;  // M4
constexpr int Size(int version) { return version * 2 + 9; }
inline constexpr int kMaxSize = Size(kMaxVersion);  // 17 modules

// Codewords of each symbol (Table 1's rows M1 to M4; index 0 unused). In M1
// and M3 the last data codeword is 4 bits long.
inline constexpr std::array<std::uint8_t, 5> kTotalCodewords{0, 5, 10, 17, 24};

// Error-correction codewords by symbol and level L, M, Q; 0 where the symbol
// lacks the level (Table 9's rows M1 to M4; M1 detects errors only, its 2
// codewords are listed under L).
inline constexpr std::array<std::array<std::uint8_t, 3>, 5> kEccCodewords{{
    {0, 0, 0},
    {2, 0, 0},
    {5, 6, 0},
    {6, 8, 0},
    {8, 10, 14},
}};

constexpr bool HasHalfCodeword(int version) { return version == 1 || version == 3; }
constexpr bool HasLevel(int version, int level) {
  return version >= 1 && version <= kMaxVersion && level >= 0 && level < 3 && kEccCodewords[version][level] != 0;
}
constexpr int DataCodewords(int version, int level) {
  return HasLevel(version, level) ? kTotalCodewords[version] - kEccCodewords[version][level] : 0;
}
// The data bits a symbol holds at a level (Table 7's rows M1 to M4).
constexpr int DataBits(int version, int level) {
  return HasLevel(version, level) ? DataCodewords(version, level) * 8 - (HasHalfCodeword(version) ? 4 : 0) : 0;
}
static_assert(DataBits(1, 0) == 20 && DataBits(2, 0) == 40 && DataBits(2, 1) == 32 && DataBits(3, 0) == 84 &&
              DataBits(3, 1) == 68 && DataBits(4, 0) == 128 && DataBits(4, 1) == 112 && DataBits(4, 2) == 80);

// The modules for data and error correction: all but the finder pattern
// with its separator, the two timing patterns and the format information.
constexpr int DataModules(int version) {
  const int n = Size(version);
  return n * n - 64 - 2 * (n - 8) - 15;
}
static_assert(
    [] {
      for (int v = 1; v <= kMaxVersion; ++v)
        for (int l = 0; l < 3; ++l)
          if (HasLevel(v, l) && DataBits(v, l) + kEccCodewords[v][l] * 8 != DataModules(v)) return false;
      return true;
    }(),
    "the codewords fill every data module, no remainder bits");

// The bits of the mode indicator: 0 in M1 (numeric only), then 1, 2, 3; its
// value is the mode's number (numeric 0, alphanumeric 1, byte 2, Kanji 3).
constexpr int IndicatorBits(int version) { return version - 1; }

// The bits of the character count by mode (numeric, alphanumeric, byte,
// Kanji) and symbol, 0 where the symbol lacks the mode (Table 3's columns
// M1 to M4).
inline constexpr std::array<std::array<std::uint8_t, 4>, 5> kCountBits{{
    {0, 0, 0, 0},
    {3, 0, 0, 0},
    {4, 3, 0, 0},
    {5, 4, 4, 3},
    {6, 5, 5, 4},
}};

// The terminator: 3, 5, 7 or 9 zero bits (Table 2).
constexpr int TerminatorBits(int version) { return version * 2 + 1; }

// The symbol number of the format information (Table 13): M1, M2-L, M2-M,
// M3-L, M3-M, M4-L, M4-M, M4-Q.
constexpr int SymbolNumber(int version, int level) {
  constexpr std::array<int, 5> kFirst{0, 0, 1, 3, 5};
  return kFirst[version] + level;
}
static_assert(SymbolNumber(1, 0) == 0 && SymbolNumber(2, 1) == 2 && SymbolNumber(3, 0) == 3 && SymbolNumber(4, 2) == 7);

// The 15-bit format information: the symbol number and the mask in 5 bits,
// BCH(15,5) with QR Code's generator 0x537, XORed with 0x4445 (Annex C).
constexpr std::uint16_t FormatBits(int version, int level, int mask) {
  const int data = SymbolNumber(version, level) << 2 | mask;
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  return static_cast<std::uint16_t>((data << 10 | rem) ^ 0x4445);
}
static_assert(FormatBits(1, 0, 0) == 0x4445 && FormatBits(4, 2, 3) == 0x3BBA);

// The four masks of Micro QR are QR Code's masks 1, 4, 6 and 7 (Table 10).
inline constexpr std::array<int, 4> kQrMask{1, 4, 6, 7};

}  // namespace kavrel::qr::micro

#endif  // KAVREL_QRCODE_MICRO_TABLES_HPP
