// SPDX-License-Identifier: Apache-2.0
// The constant facts of Data Matrix ECC 200: the symbol sizes of ISO/IEC
// 16022 (table 7) and of DMRE (ISO/IEC 21471, table 1), the Galois field
// GF(256) and the Reed-Solomon generator polynomials of ISO/IEC 16022
// (5.7 and annex E), and the codewords of the encodation schemes (5.2).
#ifndef KAVREL_DATAMATRIX_TABLES_HPP
#define KAVREL_DATAMATRIX_TABLES_HPP

#include <array>
#include <cstddef>
#include <cstdint>

namespace kavrel::datamatrix {

enum class Shape : std::uint8_t { kSquare, kRectangle, kDmre };

struct SymbolSize {
  std::uint8_t rows, columns;                // modules, finder and clock tracks included
  std::uint8_t region_rows, region_columns;  // modules of one data region's interior
  std::uint16_t data;                        // data codewords
  std::uint16_t ecc;                         // error correction codewords, all blocks
  std::uint8_t blocks;                       // interleaved Reed-Solomon blocks
  Shape shape;
  constexpr int regions_down() const { return rows / (region_rows + 2); }
  constexpr int regions_across() const { return columns / (region_columns + 2); }
  constexpr int mapping_rows() const { return regions_down() * region_rows; }
  constexpr int mapping_columns() const { return regions_across() * region_columns; }
};

// ISO/IEC 16022 table 7 (the 24 square and 6 rectangular sizes) and ISO/IEC
// 21471 table 1 (the 18 DMRE sizes), by capacity within each shape.
inline constexpr std::array<SymbolSize, 48> kSizes = {{
    {10, 10, 8, 8, 3, 5, 1, Shape::kSquare},          {12, 12, 10, 10, 5, 7, 1, Shape::kSquare},
    {14, 14, 12, 12, 8, 10, 1, Shape::kSquare},       {16, 16, 14, 14, 12, 12, 1, Shape::kSquare},
    {18, 18, 16, 16, 18, 14, 1, Shape::kSquare},      {20, 20, 18, 18, 22, 18, 1, Shape::kSquare},
    {22, 22, 20, 20, 30, 20, 1, Shape::kSquare},      {24, 24, 22, 22, 36, 24, 1, Shape::kSquare},
    {26, 26, 24, 24, 44, 28, 1, Shape::kSquare},      {32, 32, 14, 14, 62, 36, 1, Shape::kSquare},
    {36, 36, 16, 16, 86, 42, 1, Shape::kSquare},      {40, 40, 18, 18, 114, 48, 1, Shape::kSquare},
    {44, 44, 20, 20, 144, 56, 1, Shape::kSquare},     {48, 48, 22, 22, 174, 68, 1, Shape::kSquare},
    {52, 52, 24, 24, 204, 84, 2, Shape::kSquare},     {64, 64, 14, 14, 280, 112, 2, Shape::kSquare},
    {72, 72, 16, 16, 368, 144, 4, Shape::kSquare},    {80, 80, 18, 18, 456, 192, 4, Shape::kSquare},
    {88, 88, 20, 20, 576, 224, 4, Shape::kSquare},    {96, 96, 22, 22, 696, 272, 4, Shape::kSquare},
    {104, 104, 24, 24, 816, 336, 6, Shape::kSquare},  {120, 120, 18, 18, 1050, 408, 6, Shape::kSquare},
    {132, 132, 20, 20, 1304, 496, 8, Shape::kSquare}, {144, 144, 22, 22, 1558, 620, 10, Shape::kSquare},
    {8, 18, 6, 16, 5, 7, 1, Shape::kRectangle},       {8, 32, 6, 14, 10, 11, 1, Shape::kRectangle},
    {12, 26, 10, 24, 16, 14, 1, Shape::kRectangle},   {12, 36, 10, 16, 22, 18, 1, Shape::kRectangle},
    {16, 36, 14, 16, 32, 24, 1, Shape::kRectangle},   {16, 48, 14, 22, 49, 28, 1, Shape::kRectangle},
    {8, 48, 6, 22, 18, 15, 1, Shape::kDmre},          {8, 64, 6, 14, 24, 18, 1, Shape::kDmre},
    {8, 80, 6, 18, 32, 22, 1, Shape::kDmre},          {8, 96, 6, 22, 38, 28, 1, Shape::kDmre},
    {8, 120, 6, 18, 49, 32, 1, Shape::kDmre},         {8, 144, 6, 22, 63, 36, 1, Shape::kDmre},
    {12, 64, 10, 14, 43, 27, 1, Shape::kDmre},        {12, 88, 10, 20, 64, 36, 1, Shape::kDmre},
    {16, 64, 14, 14, 62, 36, 1, Shape::kDmre},        {20, 36, 18, 16, 44, 28, 1, Shape::kDmre},
    {20, 44, 18, 20, 56, 34, 1, Shape::kDmre},        {20, 64, 18, 14, 84, 42, 1, Shape::kDmre},
    {22, 48, 20, 22, 72, 38, 1, Shape::kDmre},        {24, 48, 22, 22, 80, 41, 1, Shape::kDmre},
    {24, 64, 22, 14, 108, 46, 1, Shape::kDmre},       {26, 40, 24, 18, 70, 38, 1, Shape::kDmre},
    {26, 48, 24, 22, 90, 42, 1, Shape::kDmre},        {26, 64, 24, 14, 118, 50, 1, Shape::kDmre},
}};

inline constexpr std::size_t kMaxDataCodewords = 1558;  // 144 x 144
inline constexpr std::size_t kMaxEccPerBlock = 68;
inline constexpr std::size_t kMaxCodewords = 1558 + 620;

// Every size is consistent: its regions tile it, its codewords fill the
// mapping matrix (up to the 4 modules of the fixed corner pattern), its
// blocks share the error correction evenly, and nothing exceeds the buffers.
constexpr bool SizesConsistent() {
  for (const SymbolSize& s : kSizes) {
    if (s.rows % (s.region_rows + 2) != 0 || s.columns % (s.region_columns + 2) != 0) return false;
    const int bits = s.mapping_rows() * s.mapping_columns();
    const int used = 8 * (s.data + s.ecc);
    if (used > bits || bits - used > 4) return false;
    if (s.ecc % s.blocks != 0 || s.ecc / s.blocks > static_cast<int>(kMaxEccPerBlock)) return false;
    if (s.data > kMaxDataCodewords || s.data + s.ecc > static_cast<int>(kMaxCodewords)) return false;
  }
  return true;
}
static_assert(SizesConsistent());
static_assert(kSizes[23].rows == 144 && kSizes[23].data == kMaxDataCodewords && kSizes[23].ecc == 620);

// GF(256) with the prime polynomial x^8 + x^5 + x^3 + x^2 + 1 (301), alpha = 2.
struct Field {
  std::array<std::uint8_t, 255> exp{};  // alpha^i
  std::array<std::uint8_t, 256> log{};  // log[0] unused
};
inline constexpr Field kField = [] {
  Field f{};
  unsigned v = 1;
  for (int i = 0; i < 255; ++i) {
    f.exp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
    f.log[v] = static_cast<std::uint8_t>(i);
    v <<= 1;
    if (v & 0x100) v ^= 301;
  }
  return f;
}();
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  if (a == 0 || b == 0) return 0;
  return kField.exp[(kField.log[a] + kField.log[b]) % 255];
}
static_assert(kField.exp[8] == (256 ^ 301) && kField.log[kField.exp[200]] == 200);

// The generator polynomial of k error correction codewords, (x - alpha^1) ...
// (x - alpha^k): coefficients of x^(k-1) down to x^0 (the leading 1 left out).
struct Generator {
  std::array<std::uint8_t, kMaxEccPerBlock> c{};
};
constexpr Generator MakeGenerator(int k) {
  // Product built up from 1, highest power first.
  std::array<std::uint8_t, kMaxEccPerBlock + 1> p{};
  p[0] = 1;
  for (int i = 1; i <= k; ++i) {
    const std::uint8_t root = kField.exp[static_cast<std::size_t>(i)];
    for (int j = i; j >= 1; --j)
      p[static_cast<std::size_t>(j)] = static_cast<std::uint8_t>(p[static_cast<std::size_t>(j)] ^
                                                                 Multiply(p[static_cast<std::size_t>(j - 1)], root));
  }
  Generator g{};
  for (int j = 0; j < k; ++j) g.c[static_cast<std::size_t>(j)] = p[static_cast<std::size_t>(j + 1)];
  return g;
}
// Annex E lists the polynomial of 5 codewords from its constant term up as
// 228, 48, 15, 111, 62.
static_assert(MakeGenerator(5).c[4] == 228 && MakeGenerator(5).c[3] == 48 && MakeGenerator(5).c[2] == 15 &&
              MakeGenerator(5).c[1] == 111 && MakeGenerator(5).c[0] == 62);

// Codewords of the encodation schemes (ISO/IEC 16022 5.2, table 2).
inline constexpr std::uint8_t kPad = 129;
inline constexpr std::uint8_t kDigitPairs = 130;  // 130 + 00 to 99
inline constexpr std::uint8_t kLatchC40 = 230;
inline constexpr std::uint8_t kLatchBase256 = 231;
inline constexpr std::uint8_t kFnc1 = 232;
inline constexpr std::uint8_t kStructuredAppend = 233;
inline constexpr std::uint8_t kUpperShift = 235;
inline constexpr std::uint8_t kMacro05 = 236;
inline constexpr std::uint8_t kMacro06 = 237;
inline constexpr std::uint8_t kLatchX12 = 238;
inline constexpr std::uint8_t kLatchText = 239;
inline constexpr std::uint8_t kLatchEdifact = 240;
inline constexpr std::uint8_t kEci = 241;
inline constexpr std::uint8_t kUnlatch = 254;        // C40, Text, X12 back to ASCII
inline constexpr std::uint8_t kEdifactUnlatch = 31;  // the EDIFACT value that returns to ASCII

}  // namespace kavrel::datamatrix

#endif  // KAVREL_DATAMATRIX_TABLES_HPP
