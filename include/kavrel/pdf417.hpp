// SPDX-License-Identifier: Apache-2.0
// PDF417 (ISO/IEC 15438): a text in, the codewords of its symbol out.
//
// The encoder is a pure function. It compacts the text into data codewords
// (text, byte and numeric compaction, switched where the fewest codewords
// result: a shortest path over the modes and text submodes with the
// standard's latch and shift costs), prefixes ECI 26 when the text is UTF-8
// beyond ASCII, chooses the error-correction level (by default the one the
// standard recommends for the data) and the columns and rows, and adds the
// Reed-Solomon codewords over GF(929).
#ifndef KAVREL_PDF417_HPP
#define KAVREL_PDF417_HPP

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kavrel {

// The symbol's limits: 3 to 90 rows of 1 to 30 data columns, at most 928
// codewords, 2^(level + 1) of them error correction at levels 0 to 8.
inline constexpr int kPdf417MinRows = 3;
inline constexpr int kPdf417MaxRows = 90;
inline constexpr int kPdf417MaxColumns = 30;
inline constexpr int kPdf417MaxCodewords = 928;
inline constexpr int kPdf417MaxLevel = 8;

struct Pdf417Options {
  int level = -1;    // 0 to 8; -1: the recommended level for the data (lowered where it does not fit)
  int columns = 0;   // 1 to 30 data columns; 0: chosen
  int rows = 0;      // 3 to 90 rows; 0: chosen
  double ratio = 3;  // width / height wanted when columns and rows are chosen (rows 3 modules high)
};

enum class Pdf417Refusal : std::uint8_t {
  kNone,
  kBadLevel,  // a level outside -1 to 8
  kBadSize,   // columns or rows outside their range, or too few of them for the codewords
  kTooLong,   // more data than 928 codewords hold at the level
};

struct Pdf417Symbol {
  // The length descriptor, the data, the padding (900) and the
  // error-correction codewords: rows * columns of them, row by row.
  std::vector<std::uint16_t> codewords;
  int data = 0;  // data codewords, the length descriptor and the padding not counted
  int level = 0;
  int columns = 0;
  int rows = 0;
  Pdf417Refusal refusal = Pdf417Refusal::kNone;
  bool ok() const noexcept { return refusal == Pdf417Refusal::kNone; }
};

// The data codewords of the text, as the symbol carries them after its
// length descriptor: the ECI, then the compacted text. May throw
// std::bad_alloc.
std::vector<std::uint16_t> Pdf417Compact(std::string_view text);

// The recommended error-correction level for a number of data codewords
// (1-40: 2, 41-160: 3, 161-320: 4, more: 5).
int Pdf417RecommendedLevel(int data_codewords) noexcept;

// The 2^(level + 1) error-correction codewords of `data` (the length
// descriptor first), into `out`, which holds exactly that many. Level 0 to 8.
void Pdf417ErrorCorrection(std::span<const std::uint16_t> data, int level, std::span<std::uint16_t> out) noexcept;

// The codeword of the left (left = true) or right row indicator of row `row`
// (from 0) of a symbol of `rows` rows and `columns` data columns at `level`.
std::uint16_t Pdf417RowIndicator(int row, bool left, int rows, int columns, int level) noexcept;

// The symbol's codewords of the text. May throw std::bad_alloc.
Pdf417Symbol EncodePdf417(std::string_view text, const Pdf417Options& options = {});

}  // namespace kavrel

#endif  // KAVREL_PDF417_HPP
