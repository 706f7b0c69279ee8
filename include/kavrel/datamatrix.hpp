// SPDX-License-Identifier: Apache-2.0
// Data Matrix ECC 200 (ISO/IEC 16022) and GS1 DataMatrix: the module matrix
// of a text, and its glyph string for the font "Kavrel Matrix"
// (kavrel/matrix.hpp, docs/datamatrix.md).
//
// The encodation schemes (ASCII with digit pairs and upper shift, C40, Text,
// X12, EDIFACT, Base 256) are chosen for the fewest codewords by a shortest
// path over the schemes; the symbol is the smallest of the sizes allowed that
// holds them (square by default), or the size asked for.
#ifndef KAVREL_DATAMATRIX_HPP
#define KAVREL_DATAMATRIX_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"

namespace kavrel {

struct DataMatrixOptions {
  bool rectangular = false;  // the 6 rectangular sizes too
  bool dmre = false;         // the 18 DMRE sizes of ISO/IEC 21471 too
  // One size forced, rows x columns (any of the 48, DMRE too); 0: the
  // smallest allowed that holds the data.
  int rows = 0, columns = 0;
  // An ECI designator (ISO/IEC 15424, 0 to 999999) ahead of the data; none:
  // the data are read as Latin-1. 26 marks UTF-8.
  std::optional<std::uint32_t> eci = {};
  // Structured Append: this symbol's position (1 to 16) among `count` (2 to
  // 16) symbols of one message, and the message's file id (two numbers of 1
  // to 254). position 0: a symbol on its own.
  int append_position = 0, append_count = 0;
  int append_file_id[2] = {1, 1};
};

struct DataMatrixSymbol {
  Matrix matrix;                        // empty when refused
  int rows = 0, columns = 0;            // the symbol size
  std::vector<std::uint8_t> codewords;  // the data codewords before padding
  std::size_t capacity = 0;             // data codewords of the size
  std::string refusal;                  // why the text was refused; empty when encoded
  bool ok() const noexcept { return refusal.empty(); }
};

// The symbol of the bytes of `text`. A text that starts "[)>" RS "05" GS (or
// "06") and ends RS EOT is written with the macro codeword 236 (237) in place
// of that header and trailer, as ISO/IEC 16022 allows. Refused: a text
// longer than the largest size allowed holds, options out of range. May throw
// std::bad_alloc.
DataMatrixSymbol EncodeDataMatrix(std::string_view text, const DataMatrixOptions& options = {});

// GS1 DataMatrix: FNC1 first, then the element strings of a text written as
// for GS1-128 ("(01)09501101530003(10)ABC123"), checked by the GS1 parser,
// with GS (FNC1) after every element whose AI has no predefined length but
// the last. A decoder reads "]d2" and the element strings.
DataMatrixSymbol EncodeGs1DataMatrix(std::string_view text, const DataMatrixOptions& options = {});

// The quiet zone of the glyph string and of pictures: Data Matrix needs one
// module; the glyph string rounds it up to a whole line above and below.
inline constexpr int kDataMatrixQuiet = 1;

// The glyph strings, lines joined by CR LF, or the empty string for a
// refused text.
std::string DataMatrix(std::string_view text, const DataMatrixOptions& options = {});
std::string Gs1DataMatrix(std::string_view text, const DataMatrixOptions& options = {});

// The longest glyph string: 144x144 with its quiet zone, 146 glyphs on each
// of 38 lines and 37 CR LF.
inline constexpr std::size_t kDataMatrixMaxGlyphs = 146 * 38 + 37 * 2;

// What the exports write: the glyph string (CR LF) into `out`; for a refused
// text nothing, with the sink marked overflowed (the frame returns null);
// for the empty text nothing (the empty result every export gives it).
// Never throws but std::bad_alloc.
void EncodeDataMatrix(std::string_view text, GlyphSink& out);
void EncodeGs1DataMatrix(std::string_view text, GlyphSink& out);

}  // namespace kavrel

#endif  // KAVREL_DATAMATRIX_HPP
