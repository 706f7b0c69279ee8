// SPDX-License-Identifier: Apache-2.0
// Data Matrix ECC 200: the symbol size, padding, Reed-Solomon error
// correction with block interleaving, the module placement of ISO/IEC 16022
// annex F and the finder pattern round every data region.
#include "kavrel/datamatrix.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "datamatrix/datamatrix_row.hpp"
#include "datamatrix/datamatrix_tables.hpp"
#include "datamatrix/encodation.hpp"
#include "gs1/ai_table.hpp"
#include "kavrel/gs1.hpp"

namespace kavrel {

namespace datamatrix {

namespace {

// The longest input any size holds: 1558 codewords of digit pairs, and the
// macro header and trailer, which cost one codeword.
constexpr std::size_t kMaxInput = 2 * kMaxDataCodewords + 9;

// Where each bit of each codeword goes in the mapping matrix (annex F): for
// every module, codeword * 8 + bit (bit 0 the most significant), or one of
// the two values of the fixed pattern in the bottom right corner of the
// sizes whose codewords leave four modules over.
constexpr std::uint16_t kFixedDark = 0xFFFF;
constexpr std::uint16_t kFixedLight = 0xFFFE;
constexpr std::uint16_t kUnset = 0xFFFD;

class Placement {
 public:
  Placement(int rows, int columns) : rows_(rows), columns_(columns) {
    cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), kUnset);
    int codeword = 0;
    int row = 4, col = 0;
    do {
      // The four corner cases, each at the moment the sweep reaches it.
      if (row == rows && col == 0) Corner(codeword++, kCorner1);
      if (row == rows - 2 && col == 0 && columns % 4 != 0) Corner(codeword++, kCorner2);
      if (row == rows - 2 && col == 0 && columns % 8 == 4) Corner(codeword++, kCorner3);
      if (row == rows + 4 && col == 2 && columns % 8 == 0) Corner(codeword++, kCorner4);
      // Up and to the right, then down and to the left.
      do {
        if (row < rows && col >= 0 && Cell(row, col) == kUnset) Utah(row, col, codeword++);
        row -= 2, col += 2;
      } while (row >= 0 && col < columns);
      row += 1, col += 3;
      do {
        if (row >= 0 && col < columns && Cell(row, col) == kUnset) Utah(row, col, codeword++);
        row += 2, col -= 2;
      } while (row < rows && col >= 0);
      row += 3, col += 1;
    } while (row < rows || col < columns);
    if (Cell(rows - 1, columns - 1) == kUnset) {
      Cell(rows - 1, columns - 1) = Cell(rows - 2, columns - 2) = kFixedDark;
      Cell(rows - 1, columns - 2) = Cell(rows - 2, columns - 1) = kFixedLight;
    }
  }
  std::uint16_t at(int row, int col) const {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col)];
  }

 private:
  struct Spot {
    std::int8_t row, col;  // from the bottom (row < 0: rows + row) or right (col < 0: columns + col)
  };
  using CornerShape = std::array<Spot, 8>;
  // The eight modules of each corner codeword, most significant bit first;
  // negative coordinates count from the bottom row or the right column.
  static constexpr CornerShape kCorner1 = {{{-1, 0}, {-1, 1}, {-1, 2}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
  static constexpr CornerShape kCorner2 = {{{-3, 0}, {-2, 0}, {-1, 0}, {0, -4}, {0, -3}, {0, -2}, {0, -1}, {1, -1}}};
  static constexpr CornerShape kCorner3 = {{{-3, 0}, {-2, 0}, {-1, 0}, {0, -2}, {0, -1}, {1, -1}, {2, -1}, {3, -1}}};
  static constexpr CornerShape kCorner4 = {{{-1, 0}, {-1, -1}, {0, -3}, {0, -2}, {0, -1}, {1, -3}, {1, -2}, {1, -1}}};

  std::uint16_t& Cell(int row, int col) {
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(col)];
  }
  // One module of a codeword, wrapped round the edges as annex F says.
  void Module(int row, int col, int codeword, int bit) {
    if (row < 0) {
      row += rows_;
      col += 4 - ((rows_ + 4) % 8);
    }
    if (col < 0) {
      col += columns_;
      row += 4 - ((columns_ + 4) % 8);
    }
    // Mapping matrices that are not square (the DMRE sizes of 24 rows with
    // 36 or 44 columns) wrap past the bottom: round to the top again.
    if (row >= rows_) row -= rows_;
    Cell(row, col) = static_cast<std::uint16_t>(codeword * 8 + bit);
  }
  // The standard shape of a codeword, its last module at (row, col).
  void Utah(int row, int col, int codeword) {
    Module(row - 2, col - 2, codeword, 0);
    Module(row - 2, col - 1, codeword, 1);
    Module(row - 1, col - 2, codeword, 2);
    Module(row - 1, col - 1, codeword, 3);
    Module(row - 1, col, codeword, 4);
    Module(row, col - 2, codeword, 5);
    Module(row, col - 1, codeword, 6);
    Module(row, col, codeword, 7);
  }
  void Corner(int codeword, const CornerShape& shape) {
    for (int bit = 0; bit < 8; ++bit) {
      const Spot s = shape[static_cast<std::size_t>(bit)];
      Module(s.row < 0 ? rows_ + s.row : s.row, s.col < 0 ? columns_ + s.col : s.col, codeword, bit);
    }
  }

  int rows_, columns_;
  std::vector<std::uint16_t> cells_;
};

// What each module of a symbol of a size shows, worked out once: the finder
// (solid left and bottom edges) and clock track (alternate modules on the
// top and right edges) of every data region, and inside the regions the bit
// of the mapping matrix that the placement puts there.
const std::vector<std::uint16_t>& ModulesOf(std::size_t size) {
  static std::array<std::once_flag, kSizes.size()> once;
  static std::array<std::vector<std::uint16_t>, kSizes.size()> maps;
  std::call_once(once[size], [size] {
    const SymbolSize& s = kSizes[size];
    const Placement placement(s.mapping_rows(), s.mapping_columns());
    const int rh = s.region_rows, rw = s.region_columns;
    std::vector<std::uint16_t>& map = maps[size];
    map.reserve(static_cast<std::size_t>(s.rows) * s.columns);
    for (int y = 0; y < s.rows; ++y) {
      const int ry = y % (rh + 2);
      for (int x = 0; x < s.columns; ++x) {
        const int rx = x % (rw + 2);
        if (rx == 0 || ry == rh + 1) {
          map.push_back(kFixedDark);
        } else if (ry == 0) {
          map.push_back(rx % 2 == 0 ? kFixedDark : kFixedLight);
        } else if (rx == rw + 1) {
          map.push_back(ry % 2 == 1 ? kFixedDark : kFixedLight);
        } else {
          map.push_back(placement.at(y / (rh + 2) * rh + ry - 1, x / (rw + 2) * rw + rx - 1));
        }
      }
    }
  });
  return maps[size];
}

// The error correction codewords of one block: the remainder of the data
// times x^k divided by the generator of k codewords. For each k a table
// holds the generator times every feedback value, so that a step of the
// division is one row of k bytes added (exclusive or) to the shifted
// remainder.
constexpr std::size_t kRowBytes = 72;  // kMaxEccPerBlock and room for the shift
static_assert(kRowBytes > kMaxEccPerBlock);
using ProductRows = std::array<std::array<std::uint8_t, kRowBytes>, 256>;

const ProductRows& ProductsOf(std::size_t k) {
  static std::array<std::once_flag, kMaxEccPerBlock + 1> once;
  static std::array<std::unique_ptr<ProductRows>, kMaxEccPerBlock + 1> tables;
  std::call_once(once[k], [k] {
    auto rows = std::make_unique<ProductRows>();
    const Generator g = MakeGenerator(static_cast<int>(k));
    for (unsigned f = 0; f < 256; ++f)
      for (std::size_t j = 0; j < k; ++j) (*rows)[f][j] = Multiply(static_cast<std::uint8_t>(f), g.c[j]);
    tables[k] = std::move(rows);
  });
  return *tables[k];
}

void ReedSolomon(const std::uint8_t* data, std::size_t n, std::size_t stride, std::size_t k, std::uint8_t* ecc,
                 std::size_t ecc_stride) {
  const ProductRows& rows = ProductsOf(k);
  std::array<std::uint8_t, kRowBytes + 1> r{};  // r[k] stays 0: the shift brings it in
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* row = rows[data[i * stride] ^ r[0]].data();
    for (std::size_t j = 0; j < kRowBytes; ++j) r[j] = static_cast<std::uint8_t>(r[j + 1] ^ row[j]);
    // Bytes past k: the rows are zero there, and r[j + 1] is too.
  }
  for (std::size_t j = 0; j < k; ++j) ecc[j * ecc_stride] = r[j];
}

// The input as symbols, FNC1 among the bytes.
using Input = std::vector<std::int16_t>;

std::string SizeName(const SymbolSize& s) { return std::to_string(s.rows) + "x" + std::to_string(s.columns); }

// The sizes the options allow, or the refusal.
std::string AllowedSizes(const DataMatrixOptions& o, std::vector<std::size_t>& sizes) {
  if (o.rows != 0 || o.columns != 0) {
    for (std::size_t i = 0; i < kSizes.size(); ++i)
      if (kSizes[i].rows == o.rows && kSizes[i].columns == o.columns) sizes.push_back(i);
    if (sizes.empty())
      return "no Data Matrix size is " + std::to_string(o.rows) + "x" + std::to_string(o.columns) +
             " (rows x columns: 10x10 to 144x144, 8x18 to 16x48, DMRE 8x48 to 26x64)";
    return {};
  }
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const Shape s = kSizes[i].shape;
    if (s == Shape::kSquare || (s == Shape::kRectangle && o.rectangular) || (s == Shape::kDmre && o.dmre))
      sizes.push_back(i);
  }
  return {};
}

DataMatrixSymbol Build(const Input& input, std::vector<std::uint8_t> codewords, const DataMatrixOptions& options) {
  DataMatrixSymbol out;
  std::vector<std::size_t> sizes;
  if (std::string why = AllowedSizes(options, sizes); !why.empty()) {
    out.refusal = std::move(why);
    return out;
  }
  if (input.size() > kMaxInput) {
    out.refusal = "the text is too long for Data Matrix: " + std::to_string(input.size()) + " characters";
    return out;
  }
  const Encodation plan(input, codewords.size());
  // The smallest size that holds the codewords: the fewest data codewords,
  // then the fewest modules; a rectangle before a square of the same.
  std::optional<std::size_t> best;
  bool exact = false;
  for (std::size_t i : sizes) {
    const SymbolSize& s = kSizes[i];
    const bool holds = s.data >= plan.ending_in_ascii();
    const bool fills = s.data == plan.filling_exactly();
    if (!holds && !fills) continue;
    if (best) {
      const SymbolSize& b = kSizes[*best];
      const int area = s.rows * s.columns, best_area = b.rows * b.columns;
      if (s.data > b.data || (s.data == b.data && area >= best_area && !(area == best_area && s.rows != s.columns)))
        continue;
    }
    best = i;
    exact = !holds;
  }
  if (!best) {
    std::size_t most = 0;
    for (std::size_t i : sizes) most = std::max<std::size_t>(most, kSizes[i].data);
    out.refusal = "the text needs " + std::to_string(plan.ending_in_ascii()) + " data codewords; " +
                  (sizes.size() == 1 ? "the size " + SizeName(kSizes[sizes.front()]) + " holds "
                                     : std::string("the largest size allowed holds ")) +
                  std::to_string(most);
    return out;
  }
  const SymbolSize& size = kSizes[*best];
  // Ending in EDIFACT after a whole quadruple with one or two codewords of
  // the symbol left: the return to ASCII is implied, pads follow.
  using Ending = Encodation::Ending;
  const std::size_t open = plan.edifact_open();
  const std::size_t chosen = exact ? plan.filling_exactly() : plan.ending_in_ascii();
  if (open < chosen && open + 2 >= size.data && open < size.data) {
    plan.Write(Ending::kEdifactOpen, codewords);
  } else {
    plan.Write(exact ? Ending::kExact : Ending::kAscii, codewords);
  }
  out.codewords = codewords;
  out.capacity = size.data;
  // Padding (5.2.3): 129, then the 253-state randomised pads.
  const std::size_t data = size.data;
  if (codewords.size() < data) codewords.push_back(kPad);
  while (codewords.size() < data) {
    const std::size_t position = codewords.size() + 1;
    unsigned v = kPad + (149 * position) % 253 + 1;
    if (v > 254) v -= 254;
    codewords.push_back(static_cast<std::uint8_t>(v));
  }
  // Error correction, block by block. The blocks share the whole stream of
  // codewords round robin: codeword t belongs to block t modulo the number
  // of blocks, data and error correction alike. Only 144 x 144, whose 1558
  // data codewords do not divide by its 10 blocks, has blocks of two lengths
  // (8 of 156 and 2 of 155), and its error correction starts at block 8.
  const std::size_t blocks = size.blocks;
  const std::size_t k = size.ecc / blocks;
  codewords.resize(data + size.ecc);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::size_t n = (data - b + blocks - 1) / blocks;
    const std::size_t first_ecc = data + (b + blocks - data % blocks) % blocks;
    ReedSolomon(codewords.data() + b, n, blocks, k, codewords.data() + first_ecc, blocks);
  }
  // The modules, row by row.
  const std::vector<std::uint16_t>& map = ModulesOf(*best);
  Matrix m(size.columns, size.rows);
  const std::uint16_t* cell = map.data();
  for (std::size_t y = 0; y < m.height(); ++y)
    for (std::size_t x = 0; x < m.width(); ++x, ++cell) {
      const std::uint16_t c = *cell;
      m.set(x, y, c == kFixedDark || (c < kFixedLight && ((codewords[c >> 3] >> (7 - (c & 7))) & 1) != 0));
    }
  out.matrix = std::move(m);
  out.rows = size.rows;
  out.columns = size.columns;
  return out;
}

// The header codewords the options ask for: Structured Append, then ECI.
std::string Header(const DataMatrixOptions& o, std::vector<std::uint8_t>& out) {
  if (o.append_position != 0) {
    if (o.append_count < 2 || o.append_count > 16 || o.append_position < 1 || o.append_position > o.append_count)
      return "Structured Append: the position is 1 to the count, the count 2 to 16";
    for (int id : o.append_file_id)
      if (id < 1 || id > 254) return "Structured Append: the file id is two numbers of 1 to 254";
    out.push_back(kStructuredAppend);
    out.push_back(static_cast<std::uint8_t>((o.append_position - 1) << 4 | (17 - o.append_count)));
    out.push_back(static_cast<std::uint8_t>(o.append_file_id[0]));
    out.push_back(static_cast<std::uint8_t>(o.append_file_id[1]));
  }
  if (o.eci) {
    const std::uint32_t e = *o.eci;
    if (e > 999999) return "the ECI is 0 to 999999";
    out.push_back(kEci);
    if (e <= 126) {
      out.push_back(static_cast<std::uint8_t>(e + 1));
    } else if (e <= 16382) {
      out.push_back(static_cast<std::uint8_t>((e - 127) / 254 + 128));
      out.push_back(static_cast<std::uint8_t>((e - 127) % 254 + 1));
    } else {
      out.push_back(static_cast<std::uint8_t>((e - 16383) / 64516 + 192));
      out.push_back(static_cast<std::uint8_t>((e - 16383) / 254 % 254 + 1));
      out.push_back(static_cast<std::uint8_t>((e - 16383) % 254 + 1));
    }
  }
  return {};
}

}  // namespace

}  // namespace datamatrix

DataMatrixSymbol EncodeDataMatrix(std::string_view text, const DataMatrixOptions& options) {
  using namespace datamatrix;
  std::vector<std::uint8_t> header;
  if (std::string why = Header(options, header); !why.empty()) return DataMatrixSymbol{.refusal = std::move(why)};
  if (text.empty()) return DataMatrixSymbol{.refusal = "the text is empty"};
  // The macro header "[)>" RS "05" GS (or "06") and trailer RS EOT as one
  // codeword (5.2.4.2); not with Structured Append, whose symbols each carry
  // part of the message.
  constexpr std::string_view kMacro05 =
                                 "[)>\x1E"
                                 "05\x1D",
                             kMacro06 =
                                 "[)>\x1E"
                                 "06\x1D",
                             kTrailer = "\x1E\x04";
  std::string_view body = text;
  if (options.append_position == 0 && text.size() >= kMacro05.size() + kTrailer.size() && text.ends_with(kTrailer)) {
    if (text.starts_with(kMacro05) || text.starts_with(kMacro06)) {
      header.push_back(text.starts_with(kMacro05) ? datamatrix::kMacro05 : datamatrix::kMacro06);
      body = text.substr(kMacro05.size(), text.size() - kMacro05.size() - kTrailer.size());
    }
  }
  if (body.size() > kMaxInput) return DataMatrixSymbol{.refusal = "the text is too long for Data Matrix"};
  Input input(body.begin(), body.end());
  for (std::int16_t& c : input) c = static_cast<std::int16_t>(static_cast<unsigned char>(c));
  return Build(input, std::move(header), options);
}

DataMatrixSymbol EncodeGs1DataMatrix(std::string_view text, const DataMatrixOptions& options) {
  using namespace datamatrix;
  if (options.eci) return DataMatrixSymbol{.refusal = "GS1 DataMatrix carries no ECI"};
  const Gs1Parsed parsed = ParseGs1(text);
  if (!parsed.ok()) return DataMatrixSymbol{.refusal = parsed.reason};
  std::vector<std::uint8_t> header;
  if (std::string why = Header(options, header); !why.empty()) return DataMatrixSymbol{.refusal = std::move(why)};
  // FNC1 in first position, after a Structured Append header (5.6.2).
  header.push_back(kFnc1);
  Input input;
  for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
    const Gs1Element& e = parsed.elements[i];
    for (char c : e.ai) input.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(c)));
    for (char c : e.data) input.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(c)));
    if (i + 1 < parsed.elements.size() && !gs1::HasPredefinedLength(e.ai)) input.push_back(kFnc1Symbol);
  }
  return Build(input, std::move(header), options);
}

std::string DataMatrix(std::string_view text, const DataMatrixOptions& options) {
  const DataMatrixSymbol s = EncodeDataMatrix(text, options);
  return s.ok() ? MatrixGlyphs(s.matrix, kDataMatrixQuiet) : std::string();
}

void EncodeDataMatrix(std::string_view text, GlyphSink& out) {
  if (text.empty()) return;  // the empty glyph string, as every export gives for an empty text
  const DataMatrixSymbol s = EncodeDataMatrix(text);
  if (!s.ok()) return out.MarkOverflowed();
  WriteMatrixGlyphs(s.matrix, kDataMatrixQuiet, LineBreak::kCrLf, out);
}

void EncodeGs1DataMatrix(std::string_view text, GlyphSink& out) {
  if (text.empty()) return;
  const DataMatrixSymbol s = EncodeGs1DataMatrix(text);
  if (!s.ok()) return out.MarkOverflowed();
  WriteMatrixGlyphs(s.matrix, kDataMatrixQuiet, LineBreak::kCrLf, out);
}

std::string Gs1DataMatrix(std::string_view text, const DataMatrixOptions& options) {
  const DataMatrixSymbol s = EncodeGs1DataMatrix(text, options);
  return s.ok() ? MatrixGlyphs(s.matrix, kDataMatrixQuiet) : std::string();
}

}  // namespace kavrel

namespace kavrel::datamatrix {

namespace {

DataMatrixOptions FromRow(const EncodeOptions& o) {
  return DataMatrixOptions{
      .rectangular = o.rectangular, .dmre = o.dmre, .rows = o.rows, .columns = o.columns, .eci = o.eci};
}

void Into(DataMatrixSymbol&& s, Matrix& out, EncodeReport* report) {
  out = Matrix();
  if (!s.ok()) {
    if (report != nullptr) report->refusal = std::move(s.refusal);
    return;
  }
  out = std::move(s.matrix);
}

}  // namespace

void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report) {
  Into(EncodeDataMatrix(text, FromRow(options)), out, report);
}

void EncodeGs1MatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report) {
  Into(EncodeGs1DataMatrix(text, FromRow(options)), out, report);
}

namespace {

// The glyph string of a row's matrix, or nothing for a refused text.
void WriteRow(void (*encode)(std::string_view, const EncodeOptions&, Matrix&, EncodeReport*), std::string_view text,
              const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  Matrix matrix;
  encode(text, options, matrix, report);
  if (!matrix.empty()) WriteMatrixGlyphs(matrix, kDataMatrixQuiet, options.line_break, out);
}

}  // namespace

std::optional<std::size_t> MaxGlyphs(std::size_t) noexcept { return kDataMatrixMaxGlyphs; }

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  WriteRow(EncodeMatrixRow, text, options, out, report);
}

void EncodeGs1Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (!options.human_readable) return WriteRow(EncodeGs1MatrixRow, text, options, out, report);
  if (report != nullptr) report->Clear();
  const Gs1Parsed parsed = ParseGs1(text);
  if (!parsed.ok()) {
    if (report != nullptr) report->refusal = parsed.reason;
    return;
  }
  out.Put(Gs1128Text(text));
}

}  // namespace kavrel::datamatrix
