// SPDX-License-Identifier: Apache-2.0
// The GS1 Application Identifiers, each with the components of its data and
// what GS1 says about it: the GS1 Barcode Syntax Dictionary
// (third_party/gs1/gs1-syntax-dictionary.txt), which the build turns into
// the rows of ai_table_data.inc (src/gs1/make_ai_table.py). Constant data;
// the parser finds an AI by a direct index on its digits.
//
// Beside the format of each AI the rows carry the dictionary's attributes:
// - the mandatory associations ("req"): every req attribute of an AI is one
//   rule; a rule holds alternatives, one of which must stand in the data; an
//   alternative is one or more AIs or AI patterns, all needed ("01+21");
// - the invalid pairings ("ex"): AIs or patterns that must not stand beside
//   the AI (an AI never excludes itself, even where it matches a pattern);
// - GS1 Digital Link: whether the AI is a primary key ("dlpkey"), its
//   qualifier sequences (ordered, each qualifier optional; one sequence per
//   alternative), and whether it may be a data attribute (flag "?").
// An AI pattern is two to four characters, a digit or "n" for any digit.
#ifndef KAVREL_GS1_AI_TABLE_HPP
#define KAVREL_GS1_AI_TABLE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kavrel::gs1 {

// The characters a component may hold (GS1 General Specifications, 7.11).
enum class Charset : std::uint8_t {
  kNumeric,  // "N": "0" to "9"
  kCset82,   // "X": the GS1 AI encodable character set 82 (Figure 7.11-1)
  kCset39,   // "Y": "#", "-", "/", "0" to "9", "A" to "Z" (Figure 7.11-2)
  kCset64,   // "Z": "A" to "Z", "a" to "z", "0" to "9", "-", "_", with "=" as padding at the end (Figure 7.11-3)
};

// A run of one of the pools below.
struct PoolSpan {
  std::uint16_t first = 0;
  std::uint8_t count = 0;
};

// Bits of AiFormat::flags.
inline constexpr std::uint8_t kPredefinedLength = 1;  // "*": no FNC1 separator after it
inline constexpr std::uint8_t kDlDataAttribute = 2;   // "?": a GS1 Digital Link data attribute
inline constexpr std::uint8_t kDlPrimaryKey = 4;      // "dlpkey": a GS1 Digital Link primary key

// A linter of the dictionary: a check of a component's content beyond its
// characters and length. The generated fragment lists them, by name.
enum class Linter : std::uint8_t;

// One component of an AI's data: a fixed length (min == max) or min to max
// characters (only the last component). An optional component may be left
// out when the data ends before it; no mandatory one follows it.
struct Component {
  Charset charset = Charset::kNumeric;
  std::uint8_t min = 0;
  std::uint8_t max = 0;
  bool optional = false;
  std::uint8_t linter_count = 0;
  std::array<Linter, 3> linters{};  // the first linter_count, applied in order
};

// A text of kAiText: where it starts and its length in bytes. Reads as the
// std::string_view of those bytes.
struct AiText {
  std::uint16_t offset = 0;
  std::uint16_t length = 0;
  constexpr operator std::string_view() const noexcept;  // below kAiText
  constexpr std::string_view view() const noexcept { return *this; }
  constexpr std::size_t size() const noexcept { return length; }
  constexpr char operator[](std::size_t i) const noexcept { return view()[i]; }
  constexpr std::string_view substr(std::size_t from, std::size_t n = std::string_view::npos) const {
    return view().substr(from, n);
  }
  friend constexpr bool operator==(AiText a, AiText b) noexcept { return a.view() == b.view(); }
  friend constexpr bool operator==(AiText a, std::string_view b) noexcept { return a.view() == b; }
  friend constexpr bool operator<(AiText a, AiText b) noexcept { return a.view() < b.view(); }
};

struct AiFormat {
  AiText ai;  // two to four digits
  std::uint8_t flags = 0;
  std::uint8_t count = 0;            // components used
  std::array<Component, 5> parts{};  // the first `count`
  PoolSpan req;                      // into kRulePool: every rule must hold
  PoolSpan ex;                       // into kPatternPool: none may stand beside it
  PoolSpan dl_sequences;             // into kGroupPool: Digital Link qualifier sequences
  AiText format;                     // the dictionary's notation: "N13 [X..17]"
  AiText title;                      // the data title (UTF-8)

  constexpr bool predefined_length() const noexcept { return (flags & kPredefinedLength) != 0; }
  constexpr bool dl_primary_key() const noexcept { return (flags & kDlPrimaryKey) != 0; }
  constexpr bool dl_data_attribute() const noexcept { return (flags & kDlDataAttribute) != 0; }
};

#include "gs1/ai_table_data.inc"

static_assert(sizeof(kAiText) <= 65536, "AiText's 16-bit places reach every byte of kAiText");
constexpr AiText::operator std::string_view() const noexcept { return {kAiText + offset, length}; }

// The number of the table's AIs: two digits 0 to 99, three 100 to 1099, four
// 1100 to 11099; kNoAi for anything else.
inline constexpr std::size_t kAiNumbers = 11100;
inline constexpr std::size_t kNoAi = kAiNumbers;
constexpr std::size_t AiNumber(std::string_view ai) noexcept {
  if (ai.size() < 2 || ai.size() > 4) return kNoAi;
  std::size_t n = 0;
  for (char c : ai) {
    if (c < '0' || c > '9') return kNoAi;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n + (ai.size() == 2 ? 0 : ai.size() == 3 ? 100 : 1100);
}

namespace detail {

// Row + 1 of every AI number, 0 where no AI has it: derived from kAiTable.
constexpr std::array<std::uint16_t, kAiNumbers> BuildAiIndex() {
  std::array<std::uint16_t, kAiNumbers> index{};
  for (std::size_t i = 0; i < kAiTable.size(); ++i) index[AiNumber(kAiTable[i].ai)] = static_cast<std::uint16_t>(i + 1);
  return index;
}

}  // namespace detail

inline constexpr std::array<std::uint16_t, kAiNumbers> kAiIndex = detail::BuildAiIndex();

// The index of the row of the AI whose digits are `ai`, or -1.
constexpr int FindAiRow(std::string_view ai) noexcept {
  const std::size_t n = AiNumber(ai);
  return n == kNoAi ? -1 : static_cast<int>(kAiIndex[n]) - 1;
}

// The row of the AI whose digits are `ai`, or nothing.
constexpr const AiFormat* FindAi(std::string_view ai) noexcept {
  const int row = FindAiRow(ai);
  return row < 0 ? nullptr : &kAiTable[static_cast<std::size_t>(row)];
}

// The dictionary's name of a linter: "iso3166".
constexpr std::string_view LinterName(Linter linter) noexcept { return kLinterNames[static_cast<std::size_t>(linter)]; }

// True when the AI's element string has a predefined length, so that no FNC1
// separator follows it.
constexpr bool HasPredefinedLength(std::string_view ai) noexcept {
  const AiFormat* f = FindAi(ai);
  return f != nullptr && f->predefined_length();
}

// The longest data of an AI: the sum of its components' maxima.
constexpr std::size_t MaxDataLength(const AiFormat& f) noexcept {
  std::size_t n = 0;
  for (std::size_t i = 0; i < f.count; ++i) n += f.parts[i].max;
  return n;
}

// The shortest data: the mandatory components' minima.
constexpr std::size_t MinDataLength(const AiFormat& f) noexcept {
  std::size_t n = 0;
  for (std::size_t i = 0; i < f.count; ++i)
    if (!f.parts[i].optional) n += f.parts[i].min;
  return n;
}

// The associations and Digital Link data of a row, as spans of the pools.
constexpr std::span<const std::string_view> Patterns(PoolSpan s) noexcept {
  return std::span<const std::string_view>(kPatternPool).subspan(s.first, s.count);
}
constexpr std::span<const PoolSpan> Groups(PoolSpan s) noexcept {
  return std::span<const PoolSpan>(kGroupPool).subspan(s.first, s.count);
}
// Every req rule of the AI; each is a span of alternatives (Groups), each
// alternative a span of AI patterns (Patterns), all of which must stand.
constexpr std::span<const PoolSpan> Requirements(const AiFormat& f) noexcept {
  return std::span<const PoolSpan>(kRulePool).subspan(f.req.first, f.req.count);
}
// The AI patterns that must not stand beside the AI.
constexpr std::span<const std::string_view> Exclusions(const AiFormat& f) noexcept { return Patterns(f.ex); }
// The Digital Link qualifier sequences of a primary key (Patterns of each):
// empty for a key that takes no qualifiers, and for an AI that is no key.
constexpr std::span<const PoolSpan> DlQualifierSequences(const AiFormat& f) noexcept { return Groups(f.dl_sequences); }

// True when the AI matches the pattern: the same length, and every character
// the same or "n" in the pattern.
constexpr bool MatchesPattern(std::string_view pattern, std::string_view ai) noexcept {
  if (pattern.size() != ai.size()) return false;
  for (std::size_t i = 0; i < ai.size(); ++i)
    if (pattern[i] != 'n' && pattern[i] != ai[i]) return false;
  return true;
}

static_assert(
    [] {
      // Each AI once, two to four digits, in lexical order; components well
      // formed; every pool span inside its pool.
      for (std::size_t i = 0; i < kAiTable.size(); ++i) {
        const AiFormat& a = kAiTable[i];
        if (AiNumber(a.ai) == kNoAi || a.count < 1 || a.count > a.parts.size()) return false;
        if (i > 0 && !(kAiTable[i - 1].ai < a.ai)) return false;
        bool optional_seen = false;
        for (std::size_t p = 0; p < a.count; ++p) {
          const Component& c = a.parts[p];
          if (c.max == 0 || c.min == 0 || c.min > c.max || c.linter_count > c.linters.size()) return false;
          if (p + 1 < a.count && c.min != c.max) return false;  // only the last one varies
          if (optional_seen && !c.optional) return false;
          optional_seen = optional_seen || c.optional;
        }
        if (a.req.first + a.req.count > kRulePool.size() || a.ex.first + a.ex.count > kPatternPool.size() ||
            a.dl_sequences.first + a.dl_sequences.count > kGroupPool.size())
          return false;
        if (a.dl_sequences.count > 0 && !a.dl_primary_key()) return false;
      }
      for (const PoolSpan& s : kRulePool)
        if (s.first + s.count > kGroupPool.size()) return false;
      for (const PoolSpan& s : kGroupPool)
        if (s.first + s.count > kPatternPool.size()) return false;
      return true;
    }(),
    "the generated AI table is well formed");

// The predefined lengths of the dictionary are those of the GS1 General
// Specifications' Figure 5.10.1-2: the AIs beginning 00 to 04, 11 to 20, 31
// to 36 and 41.
static_assert([] {
  for (const AiFormat& a : kAiTable) {
    const int prefix = (a.ai[0] - '0') * 10 + (a.ai[1] - '0');
    const bool listed = prefix <= 4 || (prefix >= 11 && prefix <= 20) || (prefix >= 31 && prefix <= 36) || prefix == 41;
    if (listed != a.predefined_length()) return false;
  }
  return true;
}());
static_assert(FindAiRow("01") >= 0 && FindAiRow("3103") >= 0 && FindAiRow("3106") < 0 && FindAiRow("99") >= 0 &&
              FindAiRow("7239") >= 0 && FindAiRow("04") < 0 && FindAiRow("1") < 0 && FindAiRow("12345") < 0 &&
              FindAiRow("0a") < 0);

}  // namespace kavrel::gs1

#endif  // KAVREL_GS1_AI_TABLE_HPP
