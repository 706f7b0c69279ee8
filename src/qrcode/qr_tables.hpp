// SPDX-License-Identifier: Apache-2.0
// The constant facts of QR Code (ISO/IEC 18004): the error-correction block
// structure of every version and level, the codewords each version holds, the
// positions of the alignment patterns, the BCH codes of the format and
// version information and the mode indicators. Constant data, pinned below.
#ifndef KAVREL_QRCODE_QR_TABLES_HPP
#define KAVREL_QRCODE_QR_TABLES_HPP

#include <array>
#include <cstdint>

namespace kavrel::qr {

inline constexpr int kMaxVersion = 40;
inline constexpr int kMaxSize = kMaxVersion * 4 + 17;  // 177 modules

// Error-correction codewords of each block, by level (L, M, Q, H) and version
// (Table 9 of ISO/IEC 18004; index 0 unused).
inline constexpr std::array<std::array<std::uint8_t, 41>, 4> kEccPerBlock{{
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
}};

// Error-correction blocks, by level and version (Table 9; index 0 unused).
inline constexpr std::array<std::array<std::uint8_t, 41>, 4> kBlocks{{
    {0, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
}};

// The alignment pattern centres of a version (Annex E): 6, then evenly
// spaced (by an even step) up to size - 7; version 1 has none.
struct AlignmentCentres {
  std::array<std::uint8_t, 7> at{};
  int count = 0;
};
constexpr AlignmentCentres Alignment(int version) {
  AlignmentCentres a;
  if (version < 2) return a;
  const int count = version / 7 + 2;
  const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
  a.count = count;
  a.at[0] = 6;
  for (int i = count - 1, pos = version * 4 + 10; i >= 1; --i, pos -= step) a.at[i] = static_cast<std::uint8_t>(pos);
  return a;
}
inline constexpr auto kAlignment = [] {
  std::array<AlignmentCentres, 41> t{};
  for (int v = 1; v <= kMaxVersion; ++v) t[v] = Alignment(v);
  return t;
}();
// Rows of Annex E's table.
static_assert(kAlignment[2].count == 2 && kAlignment[2].at[1] == 18);
static_assert(kAlignment[7].count == 3 && kAlignment[7].at[1] == 22 && kAlignment[7].at[2] == 38);
static_assert(kAlignment[15].count == 4 && kAlignment[15].at[1] == 26 && kAlignment[15].at[3] == 70);
static_assert(kAlignment[32].count == 6 && kAlignment[32].at[1] == 34 && kAlignment[32].at[5] == 138);
static_assert(kAlignment[36].count == 7 && kAlignment[36].at[1] == 24 && kAlignment[36].at[6] == 154);
static_assert(kAlignment[40].count == 7 && kAlignment[40].at[1] == 30 && kAlignment[40].at[6] == 170);

// The modules a version has for data and error correction: all of them but
// the finder patterns with their separators and format information, the
// timing patterns, the alignment patterns and the version information.
constexpr int DataModules(int version) {
  const int size = version * 4 + 17;
  int n = size * size - 3 * 64 - 31 - 2 * (size - 16);  // finders+separators, format+dark module, timing
  const int a = kAlignment[version].count;
  if (a > 0) n -= 25 * (a * a - 3) - 10 * (a - 2);  // alignment patterns less their overlaps with timing
  if (version >= 7) n -= 36;
  return n;
}
// Codewords of each version (Table 1); the remainder bits are the leftover.
inline constexpr auto kTotalCodewords = [] {
  std::array<int, 41> t{};
  for (int v = 1; v <= kMaxVersion; ++v) t[v] = DataModules(v) / 8;
  return t;
}();
static_assert(kTotalCodewords[1] == 26 && kTotalCodewords[2] == 44 && kTotalCodewords[7] == 196 &&
              kTotalCodewords[14] == 581 && kTotalCodewords[40] == 3706);
static_assert(DataModules(2) % 8 == 7 && DataModules(14) % 8 == 3 && DataModules(21) % 8 == 4 &&
              DataModules(40) % 8 == 0);  // the remainder bits of Table 1

// Data codewords of a version at a level (Table 7).
inline constexpr auto kDataCodewords = [] {
  std::array<std::array<int, 41>, 4> t{};
  for (int l = 0; l < 4; ++l)
    for (int v = 1; v <= kMaxVersion; ++v) t[l][v] = kTotalCodewords[v] - kEccPerBlock[l][v] * kBlocks[l][v];
  return t;
}();
static_assert(kDataCodewords[0][1] == 19 && kDataCodewords[1][1] == 16 && kDataCodewords[2][1] == 13 &&
              kDataCodewords[3][1] == 9);
static_assert(kDataCodewords[0][10] == 274 && kDataCodewords[1][10] == 216 && kDataCodewords[2][10] == 154 &&
              kDataCodewords[3][10] == 122);
static_assert(kDataCodewords[0][20] == 861 && kDataCodewords[1][20] == 669 && kDataCodewords[2][20] == 485 &&
              kDataCodewords[3][20] == 385);
static_assert(kDataCodewords[0][40] == 2956 && kDataCodewords[1][40] == 2334 && kDataCodewords[2][40] == 1666 &&
              kDataCodewords[3][40] == 1276);
static_assert([] {
  // At every version each level holds less data than the one below it, and
  // the blocks hold more data codewords than half their EC codewords.
  for (int v = 1; v <= kMaxVersion; ++v)
    for (int l = 0; l < 4; ++l) {
      if (l > 0 && kDataCodewords[l][v] >= kDataCodewords[l - 1][v]) return false;
      if (kBlocks[l][v] == 0 || kDataCodewords[l][v] / kBlocks[l][v] * 2 < kEccPerBlock[l][v] - 4) return false;
    }
  return true;
}());

// The format information's level bits (Table 12): L 01, M 00, Q 11, H 10.
inline constexpr std::array<std::uint8_t, 4> kLevelBits{1, 0, 3, 2};

// The 15-bit format information of a level and mask: BCH(15,5) with the
// generator 0x537, XORed with 0x5412 (Annex C).
constexpr std::uint16_t FormatBits(int level, int mask) {
  const int data = kLevelBits[level] << 3 | mask;
  int rem = data;
  for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
  return static_cast<std::uint16_t>((data << 10 | rem) ^ 0x5412);
}
static_assert(FormatBits(1, 5) == 0x40CE && FormatBits(0, 0) == 0x77C4 && FormatBits(3, 7) == 0x083B);

// The 18-bit version information: BCH(18,6) with the generator 0x1F25 (Annex D).
constexpr std::uint32_t VersionBits(int version) {
  int rem = version;
  for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
  return static_cast<std::uint32_t>(version) << 12 | static_cast<std::uint32_t>(rem);
}
static_assert(VersionBits(7) == 0x07C94 && VersionBits(40) == 0x28C69 && VersionBits(21) == 0x15683);

// Mode indicators (Table 2) and the bits of the character count (Table 3)
// in the version classes 1-9, 10-26 and 27-40.
inline constexpr std::array<std::uint8_t, 4> kModeIndicator{0x1, 0x2, 0x4, 0x8};  // numeric, alnum, byte, Kanji
inline constexpr std::uint8_t kEciIndicator = 0x7;
inline constexpr std::uint8_t kFnc1FirstIndicator = 0x5;
inline constexpr std::uint8_t kAppendIndicator = 0x3;
inline constexpr std::array<std::array<std::uint8_t, 3>, 4> kCountBits{
    {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}, {8, 10, 12}}};
constexpr int VersionClass(int version) { return version <= 9 ? 0 : version <= 26 ? 1 : 2; }

// The 45 characters of alphanumeric mode and their values (Table 5); -1 for
// the others.
inline constexpr auto kAlnumValue = [] {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = -1;
  constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  for (int i = 0; i < 45; ++i) t[static_cast<unsigned char>(kChars[i])] = static_cast<std::int8_t>(i);
  return t;
}();
static_assert(kAlnumValue['0'] == 0 && kAlnumValue['A'] == 10 && kAlnumValue[' '] == 36 && kAlnumValue[':'] == 44 &&
              kAlnumValue['a'] == -1);

}  // namespace kavrel::qr

#endif  // KAVREL_QRCODE_QR_TABLES_HPP
