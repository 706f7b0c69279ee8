// The code-set planner: turns a text into a code-set plan, a copy of the text
// with control pairs ("/" and a byte) inserted where a start, switch, shift
// or FNC4 symbol is to be drawn. A text that begins with "/" is a plan
// written by the caller and passes through as it stands.
//
// Every helper reads the text as a view of n bytes and takes position n as
// the terminating NUL. Bytes are compared as signed 8-bit values.
#ifndef KAVREL_CODE128_PLANNER_HPP
#define KAVREL_CODE128_PLANNER_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::code128 {

// Code sets as the planner and the encoder number them.
inline constexpr int kSetA = 1;
inline constexpr int kSetB = 2;
inline constexpr int kSetC = 3;

// The byte of the control pair that stands for the symbol of value 15, the
// data character "/" in sets A and B: how a "/" of an automatically planned
// text is written, so that it is not read as the start of a control pair.
inline constexpr char kSlashPairByte = '\x0F';

// The byte at pos, or NUL at and past the end of the text.
constexpr char At(std::string_view text, std::size_t pos) noexcept { return pos < text.size() ? text[pos] : '\0'; }

// low <= c <= high, all three taken as signed 8-bit values.
constexpr bool InCharRange(char c, char low, char high) noexcept {
  const auto v = static_cast<signed char>(c);
  return static_cast<signed char>(low) <= v && v <= static_cast<signed char>(high);
}

constexpr bool IsOddCount(std::size_t k) noexcept { return k % 2 == 1; }

// The number of consecutive characters from pos that lie in [low, high].
std::size_t CountCharsInRange(std::string_view text, std::size_t pos, char low, char high) noexcept;

// How many characters from pos the given set takes before the planner has to
// act: in A and B the characters the set holds, digit runs of fewer than four
// included, up to a run of four or more digits or a character of the other
// set; in C the digits from pos. An extended character (a byte of 128 to 255)
// counts in A when the set holds its code minus 128, and likewise in B.
std::size_t CountSetRun(std::string_view text, std::size_t pos, int set) noexcept;

// The set the rest of the text from pos calls for: 2 at the first character
// of the lower group (96 to 127), 1 at the first control character (1 to 31),
// whichever comes first; otherwise 2 if a character of 32 to 95 follows and 0
// if none does. An extended character calls as its code minus 128 does.
int NeededSet(std::string_view text, std::size_t pos) noexcept;

// NeededSet at every position 0 to n, in one backward pass.
std::vector<std::int8_t> NeededSets(std::string_view text);

// The plan of the text, up to its first NUL. A ready-made plan (first byte
// "/") is returned as the very view it came in; any other text is planned
// into storage and a view of it returned. May throw std::bad_alloc.
std::string_view PlanCodeSets(std::string_view text, std::string& storage);

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_PLANNER_HPP
