// SPDX-License-Identifier: Apache-2.0
// Writing Code 128 symbols: the glyphs of a symbol value, the check sum as
// symbols are drawn, and the check symbol and stop pattern that end every
// glyph string. The Code 128 encoders and GS1-128 write through these, so
// that one check sum and one glyph table draw both.
#ifndef KAVREL_CODE128_SYMBOL_WRITER_HPP
#define KAVREL_CODE128_SYMBOL_WRITER_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "code128/code128_table.hpp"
#include "kavrel/glyph_sink.hpp"

namespace kavrel::code128 {

// The check sum as symbols are drawn: a start (the first symbol) counts its
// value once, every later symbol its value times its place after the start.
// The place is kept modulo 103 and the sum in 64 bits, which no text can fill
// (a symbol adds at most 105 x 102), so the sum is reduced only at the end.
class CheckSum {
 public:
  // A symbol at the next place.
  void Count(int value) noexcept {
    total_ += static_cast<std::uint64_t>(value) * weight_;
    Next();
  }
  // A control pair: drawn first, it is the start and counts once.
  void CountControl(int value) noexcept {
    total_ += static_cast<std::uint64_t>(value) * (first_ ? 1 : weight_);
    Next();
  }
  int Value() const noexcept { return static_cast<int>(total_ % 103); }

 private:
  void Next() noexcept {
    first_ = false;
    if (++weight_ == 103) weight_ = 0;
  }

  std::uint64_t total_ = 0;
  std::uint32_t weight_ = 0;  // the place of the next symbol, modulo 103
  bool first_ = true;
};

// The same check sum with one multiplication and one addition a symbol, for
// a planned text of at most kWeightedSumLimit characters: the place is not
// reduced, and the sum of value times place grows with the square of the
// symbol count (at most 3n + 1 symbols of value at most 105), below 2^63 for
// texts up to 2^26 characters.
inline constexpr std::size_t kWeightedSumLimit = std::size_t{1} << 26;

class WeightedSum {
 public:
  void CountControl(int value) noexcept { total_ = static_cast<std::uint64_t>(value); }  // always the start here
  void Count(int value) noexcept { total_ += static_cast<std::uint64_t>(value) * place_++; }
  int Value() const noexcept { return static_cast<int>(total_ % 103); }

 private:
  std::uint64_t total_ = 0;
  std::uint64_t place_ = 1;
};

// The glyphs of every row in blocks of four, for one 4-byte copy a symbol.
inline constexpr std::array<std::array<char, 4>, kSymbolCount> kGlyphBlocks = [] {
  std::array<std::array<char, 4>, kSymbolCount> blocks{};
  for (std::size_t v = 0; v < kSymbolCount; ++v) {
    for (std::size_t k = 0; k < 3; ++k) blocks[v][k] = Code128Table[v].glyphs[k];
  }
  return blocks;
}();

// The glyphs of a symbol value; kInRoom when the caller has made sure of the
// room for the whole glyph string.
template <bool kInRoom = false>
void PutSymbol(GlyphCursor& out, int row) noexcept {
  const std::array<char, 4>& block = kGlyphBlocks[static_cast<std::size_t>(row)];
  if constexpr (kInRoom) {
    out.PutPaddedInRoom<3>(block);
  } else {
    out.PutPadded<3>(block);
  }
}

// The check symbol and the stop pattern that end every glyph string.
template <bool kInRoom = false, class Sum>
void FinishGlyphs(const Sum& sum, GlyphCursor& out) noexcept {
  PutSymbol<kInRoom>(out, FindSymbolByValue(sum.Value()));  // 0 to 102: always a row
  if constexpr (kInRoom) {
    out.PutNInRoom<4>(kStopPattern.data());
  } else {
    out.PutN<4>(kStopPattern.data());
  }
}

// Symbols by value into a sink: the start, the symbols after it (data,
// switches, FNC1 as the value kFnc1), then Finish for the check symbol and
// the stop pattern. What does not fit is not written and marks the sink
// overflowed, as every sink write does. kInRoom when the caller has made sure
// that the sink holds every glyph it writes and one more (the padding of a
// symbol's 4-byte copy), for at most kWeightedSumLimit symbols: then no write
// is checked and the check sum is one multiplication and one addition a
// symbol.
template <bool kInRoom = false>
class ValueWriter {
 public:
  explicit ValueWriter(GlyphSink& out) noexcept : out_(out) {}

  void Start(std::int32_t start) noexcept {  // kStartA, kStartB or kStartC
    PutSymbol<kInRoom>(out_, FindSymbolByValue(start));
    sum_.CountControl(start);
  }
  void Put(std::int32_t value) noexcept {  // 0 to 102
    PutSymbol<kInRoom>(out_, FindSymbolByValue(value));
    sum_.Count(value);
  }
  void Finish() noexcept { FinishGlyphs<kInRoom>(sum_, out_); }

 private:
  GlyphCursor out_;
  std::conditional_t<kInRoom, WeightedSum, CheckSum> sum_;
};

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_SYMBOL_WRITER_HPP
