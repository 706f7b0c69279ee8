// SPDX-License-Identifier: Apache-2.0
// The data codewords of a Data Matrix symbol: the encodation schemes of
// ISO/IEC 16022 5.2 chosen by a shortest path over them.
#ifndef KAVREL_DATAMATRIX_ENCODATION_HPP
#define KAVREL_DATAMATRIX_ENCODATION_HPP

#include <cstdint>
#include <span>
#include <vector>

namespace kavrel::datamatrix {

// An input symbol: a byte (0 to 255), or FNC1.
inline constexpr std::int16_t kFnc1Symbol = 256;

// The shortest path over the schemes for an input, worked out once: how
// many codewords it needs, and the codewords themselves.
//
// States are the scheme in force and, for C40, Text and X12, the values of
// an unfinished triple (0 to 2), for EDIFACT of an unfinished quadruple (0 to
// 3); Base 256 keeps its segment's length (its length field takes a second
// byte past 249). Edges consume one input symbol (two digits for an ASCII
// pair) or switch schemes at no input. Every path ends in ASCII, or without
// the unlatch where the codewords fill the symbol exactly (ISO/IEC 16022
// 5.2.5.2, 5.2.7.2, 5.2.8.2): C40, Text or X12 at the end of a triple, with
// nothing left or one character that takes one ASCII codeword; EDIFACT at
// the end of a quadruple, with nothing left or what takes one or two ASCII
// codewords.
class Encodation {
 public:
  // `header`: codewords written before the input (ECI, macro, Structured
  // Append, FNC1), in ASCII mode; they count for Base 256's randomisation.
  Encodation(std::span<const std::int16_t> input, std::size_t header);

  // The fewest codewords ending in ASCII mode.
  std::size_t ending_in_ascii() const noexcept { return ascii_; }
  // The fewest codewords that fill a symbol exactly, ending without the
  // unlatch; ending_in_ascii() when no such ending is shorter.
  std::size_t filling_exactly() const noexcept { return exact_; }

  // The fewest codewords ending in EDIFACT after a whole quadruple, without
  // the unlatch: valid in a symbol with one or two codewords left after them
  // (5.2.8.2: the return to ASCII is implied there, pads follow).
  std::size_t edifact_open() const noexcept { return edifact_open_; }

  // The ending of the path to write.
  enum class Ending { kAscii, kExact, kEdifactOpen };

  // Appends the codewords of the path with that ending (kExact: the one that
  // fills a symbol of filling_exactly() codewords) to `out`, which holds the
  // header.
  void Write(Ending ending, std::vector<std::uint8_t>& out) const;

 private:
  struct Step {
    std::int32_t cost;
    std::uint8_t from;  // state before
    std::uint8_t back;  // input symbols consumed: 0 (a switch), 1 or 2
    std::uint16_t run;  // Base 256: the segment's length so far
  };
  std::span<const std::int16_t> input_;
  std::size_t header_;
  std::vector<Step> steps_;  // (input.size() + 1) * kStates
  std::size_t ascii_ = 0, exact_ = 0, edifact_open_ = 0;
  std::uint8_t exact_state_ = 0;  // the state the exact ending leaves from
  std::size_t exact_from_ = 0;    // ... and where: the rest of the input in ASCII, without an unlatch
};

}  // namespace kavrel::datamatrix

#endif  // KAVREL_DATAMATRIX_ENCODATION_HPP
