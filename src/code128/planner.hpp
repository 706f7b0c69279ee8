// SPDX-License-Identifier: Apache-2.0
// The code-set planner: chooses the start symbol, the switches, the shifts
// and the FNC4 of every extended character, in one pass over the text, and
// hands each decision to a writer as it is made. The encoder's writer draws
// the symbols at once, so no plan is ever stored; a test's writer spells the
// decisions out as a ready-made plan, the control pairs and data characters
// a caller would write.
//
// The rules: a run of four or more digits goes into code set C, an odd one
// giving its first digit to the set before it; a run of fewer stays in A or
// B. A character that only the other of sets A and B holds (a control
// character, 1 to 31, only A; the lower group, 96 to 127, only B) is shifted
// in when the rest of the text goes on in the current set, and switches the
// set otherwise. "The rest goes on" is decided by the next character that
// only one set holds; where none follows, by whether any character follows
// (which B holds, so B goes on and A does not). A byte of 128 to 255 is an
// FNC4 and the character 128 below it, classed as that character.
#ifndef KAVREL_CODE128_PLANNER_HPP
#define KAVREL_CODE128_PLANNER_HPP

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kavrel::code128 {

enum class CodeSet : std::uint8_t { kA, kB, kC };

// What the planner needs to know of a byte, one table lookup per character.
enum CharClass : std::uint8_t {
  kDigit = 1,    // "0" to "9" (and not a byte of 128 to 255)
  kOnlyA = 2,    // set B lacks it: 1 to 31, and 128 to 159 (an FNC4 and 0 to 31)
  kOnlyB = 4,    // set A lacks it: 96 to 127, and 224 to 255
  kExtended = 8  // 128 to 255: drawn as an FNC4 and the character 128 below
};

inline constexpr std::array<std::uint8_t, 256> kCharClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    const int base = b & 0x7F;
    std::uint8_t k = 0;
    if (b >= '0' && b <= '9') k |= kDigit;
    if (base < 32 && b != 0) k |= kOnlyA;  // the zero byte ends the text and is never planned
    if (base >= 96) k |= kOnlyB;
    if (b >= 128) k |= kExtended;
    classes[static_cast<std::size_t>(b)] = k;
  }
  return classes;
}();

constexpr std::uint8_t ClassOf(char c) noexcept { return kCharClasses[static_cast<unsigned char>(c)]; }

namespace detail {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;

// Eight bytes of the text from pos, the first in the lowest byte.
inline std::uint64_t Load8(std::string_view text, std::size_t pos) noexcept {
  std::uint64_t word;
  std::memcpy(&word, text.data() + pos, sizeof word);
  return word;
}

// The index of the first byte of a word whose flag (a bit within each byte)
// is set; the word is not zero.
inline std::size_t FirstFlagged(std::uint64_t flags) noexcept {
  return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

// The flags of the bytes that are not "0" to "9": xor with "0" leaves a
// digit's value, and a value is a digit's when its high nibble is 0 and its
// low nibble plus 6 does not reach 16.
inline std::uint64_t NotDigitFlags(std::uint64_t word) noexcept {
  const std::uint64_t v = word ^ (0x30 * kEveryByte);
  return (v & (0xF0 * kEveryByte)) | (((v & (0x0F * kEveryByte)) + 0x06 * kEveryByte) & (0x10 * kEveryByte));
}

// The flags of the bytes that only one of sets A and B holds: their bits 5
// and 6 are equal (0 to 31 and 96 to 127, and the same 128 higher), where
// those of 32 to 95 differ. The text holds no zero byte.
inline std::uint64_t DeciderFlags(std::uint64_t word) noexcept { return ~(word ^ (word << 1)) & (0x40 * kEveryByte); }

// Eight bytes at a time where the machine stores the first byte lowest.
inline constexpr bool kWordScan = std::endian::native == std::endian::little;

}  // namespace detail

namespace detail {

// The first position from i on whose byte the flags of `flagged` mark, or n;
// eight bytes at a time, the last word overlapping the one before it.
template <class Flags>
inline std::size_t ScanWords(std::string_view text, std::size_t i, Flags flagged) noexcept {
  const std::size_t n = text.size();
  if (n >= 8) {
    for (; i + 8 <= n; i += 8) {
      const std::uint64_t flags = flagged(Load8(text, i));
      if (flags != 0) return i + FirstFlagged(flags);
    }
    if (i == n) return n;
    // The last eight bytes, without those before i.
    const std::uint64_t flags = flagged(Load8(text, n - 8)) >> (8 * (i - (n - 8)));
    return flags != 0 ? i + FirstFlagged(flags) : n;
  }
  return n + 1;  // a text too short for a word: the caller scans byte by byte
}

}  // namespace detail

// The number of digits from pos on.
inline std::size_t DigitRun(std::string_view text, std::size_t pos) noexcept {
  // Byte by byte for the short runs of most texts, then by words.
  std::size_t i = pos;
  for (const std::size_t head = pos + 8 < text.size() ? pos + 8 : text.size(); i < head; ++i)
    if ((ClassOf(text[i]) & kDigit) == 0) return i - pos;
  if constexpr (detail::kWordScan) {
    const std::size_t end = detail::ScanWords(text, i, detail::NotDigitFlags);
    if (end <= text.size()) return end - pos;
  }
  while (i < text.size() && (ClassOf(text[i]) & kDigit) != 0) ++i;
  return i - pos;
}

// The first position at or after a given one that holds a character only one
// of sets A and B holds, or n. Asked for positions that never go back, as the
// planner asks, it scans every character at most once.
class NextDecider {
 public:
  explicit NextDecider(std::string_view text) noexcept : text_(text), at_(Scan(0)) {}

  std::size_t From(std::size_t pos) noexcept {
    if (pos > at_) at_ = Scan(pos);  // no deciding character lies between the last position asked and at_
    return at_;
  }

  // Whether the rest from pos calls for set A: its first deciding character is
  // a set A one.
  bool CallsForA(std::size_t pos) noexcept {
    const std::size_t d = From(pos);
    return d < text_.size() && (ClassOf(text_[d]) & kOnlyA) != 0;
  }

 private:
  std::size_t Scan(std::size_t i) const noexcept {
    if constexpr (detail::kWordScan) {
      const std::size_t end = detail::ScanWords(text_, i, detail::DeciderFlags);
      if (end <= text_.size()) return end;
    }
    while (i < text_.size() && (ClassOf(text_[i]) & (kOnlyA | kOnlyB)) == 0) ++i;
    return i;
  }

  std::string_view text_;
  std::size_t at_;
};

// Plans the text (no zero byte in it, and not a ready-made plan) into the
// writer `out`, which is called, in the order of the symbols, with:
//   Start(set)           the start symbol of the set
//   Plain(pos, set)      the character at pos, of 0 to 127, which the set
//                        (A or B) holds
//   Switch(set)          Code A, Code B or Code C
//   Character(pos, set)  the character at pos in set A or B: a byte of 128 to
//                        255 is the set's FNC4 and the character 128 below
//   Shifted(pos, set)    the character at pos taken from the other of sets A
//                        and B: its FNC4 in the current set where it has one,
//                        Shift, the character
//   Pairs(pos, count)    count digits from pos (an even number) as set C pairs
template <class Writer>
void PlanCodeSets(std::string_view text, Writer& out) {
  const std::size_t n = text.size();
  NextDecider ahead(text);

  // The start: a text of two digits or one beginning with an even run of four
  // or more starts in C, an odd such run in B; otherwise the first character
  // that only one of sets A and B holds decides, B where there is none, A for
  // the empty text.
  const std::size_t lead = DigitRun(text, 0);
  CodeSet set;
  if ((n == 2 && lead == 2) || (lead >= 4 && lead % 2 == 0)) {
    set = CodeSet::kC;
  } else if (lead >= 4 || (n != 0 && !ahead.CallsForA(0))) {
    set = CodeSet::kB;
  } else {
    set = CodeSet::kA;
  }
  out.Start(set);

  std::size_t pos = 0;
  if (set == CodeSet::kC) {
    out.Pairs(0, lead);
    pos = lead;
  }
  while (pos < n) {
    if (set == CodeSet::kC) {
      // After a run in C: the set the rest calls for, B where nothing decides.
      set = ahead.CallsForA(pos) ? CodeSet::kA : CodeSet::kB;
      out.Switch(set);
      continue;
    }
    // The run of characters of 0 to 127 that the set takes as they come: the
    // common case.
    // (One loop for each set, so that neither looks at the set per character.)
    if (set == CodeSet::kB) {
      while ((ClassOf(text[pos]) & (kDigit | kExtended | kOnlyA)) == 0) {
        out.Plain(pos, CodeSet::kB);
        if (++pos == n) return;
      }
    } else {
      while ((ClassOf(text[pos]) & (kDigit | kExtended | kOnlyB)) == 0) {
        out.Plain(pos, CodeSet::kA);
        if (++pos == n) return;
      }
    }
    const std::uint8_t k = ClassOf(text[pos]);
    if ((k & kExtended) != 0 && (k & (set == CodeSet::kA ? kOnlyB : kOnlyA)) == 0) {
      out.Character(pos++, set);
      continue;
    }
    if ((k & kDigit) != 0) {
      std::size_t run = DigitRun(text, pos);
      if (run < 4) {
        for (const std::size_t end = pos + run; pos < end; ++pos) out.Plain(pos, set);
        continue;
      }
      // Set C takes an even number of the digits.
      if (run % 2 == 1) {
        out.Plain(pos++, set);
        --run;
      }
      set = CodeSet::kC;
      out.Switch(set);
      out.Pairs(pos, run);
      pos += run;
      continue;
    }
    // A character that only the other set holds. Shift when the rest goes on
    // in the current set: in A when its next deciding character is a set A
    // one; in B unless that is a set A one or nothing follows.
    const bool shift = set == CodeSet::kA ? ahead.CallsForA(pos + 1) : !ahead.CallsForA(pos + 1) && pos + 1 < n;
    if (shift) {
      out.Shifted(pos++, set);
    } else {
      set = set == CodeSet::kA ? CodeSet::kB : CodeSet::kA;
      out.Switch(set);
    }
  }
}

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_PLANNER_HPP
