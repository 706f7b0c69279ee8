// SPDX-License-Identifier: Apache-2.0
#include "kavrel/gs1.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ascii/ascii.hpp"
#include "code128/code128_table.hpp"
#include "code128/symbol_writer.hpp"
#include "gs1/ai_table.hpp"
#include "gs1/gs1_row.hpp"
#include "gs1/linters.hpp"

namespace kavrel {
namespace {

using gs1::AiFormat;
using gs1::Charset;
using gs1::Component;
using gs1::Linter;

using ascii::IsDigit;

// The characters of each set, by byte: bit 0 CSET 82, bit 1 CSET 39, bit 2
// CSET 64 (without its padding "="), bit 3 the digits.
constexpr std::array<std::uint8_t, 256> BuildCharsets() {
  std::array<std::uint8_t, 256> sets{};
  for (char c : std::string_view("!\"%&'()*+,-./:;<=>?_")) sets[static_cast<unsigned char>(c)] |= 1;
  for (int c = 0; c < 256; ++c) {
    const bool digit = c >= '0' && c <= '9';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (digit || upper || lower) sets[static_cast<std::size_t>(c)] |= 1;
    if (digit || upper || c == '#' || c == '-' || c == '/') sets[static_cast<std::size_t>(c)] |= 2;
    if (digit || upper || lower || c == '-' || c == '_') sets[static_cast<std::size_t>(c)] |= 4;
    if (digit) sets[static_cast<std::size_t>(c)] |= 8;
  }
  return sets;
}
constexpr std::array<std::uint8_t, 256> kCharsets = BuildCharsets();

// The bit of a set in kCharsets.
constexpr std::uint8_t CharsetBit(Charset set) noexcept {
  switch (set) {
    case Charset::kNumeric: return 8;
    case Charset::kCset82: return 1;
    case Charset::kCset39: return 2;
    case Charset::kCset64: return 4;
  }
  return 0;
}

constexpr std::string_view CharsetName(Charset s) noexcept {
  switch (s) {
    case Charset::kNumeric: return "a digit";
    case Charset::kCset82: return "in the GS1 82-character set";
    case Charset::kCset39: return "in the GS1 39-character set";
    case Charset::kCset64: return "in the GS1 64-character set";
  }
  return "";
}

// Eight characters at a time (SWAR): bytes of a 64-bit word, read in memory
// order; the word's byte k is character k on the little-endian machines
// Kavrel is built for.
static_assert(std::endian::native == std::endian::little);
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x80 * kOnes;

std::uint64_t Load8(const char* p) noexcept {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}

// Bit 7 of each byte set where that byte is "0" to "9": at least "0", at
// most "9", below 128; no byte borrows from another.
constexpr std::uint64_t DigitBytes(std::uint64_t x) noexcept {
  const std::uint64_t at_least_0 = (x | kHighBits) - 0x30 * kOnes;
  const std::uint64_t at_most_9 = 0xB9 * kOnes - (x & ~kHighBits);
  return at_least_0 & at_most_9 & ~x & kHighBits;
}

// Bit 7 of each byte set where that byte is `c`.
constexpr std::uint64_t BytesEqual(std::uint64_t x, char c) noexcept {
  const std::uint64_t y = x ^ (static_cast<unsigned char>(c) * kOnes);
  return ~(((y & ~kHighBits) + ~kHighBits) | y) & kHighBits;
}

// Bit k set where byte k of the word has bit 7 set (only those bits set).
constexpr unsigned GatherBits(std::uint64_t high) noexcept {
  return static_cast<unsigned>((high * 0x0002040810204081ull) >> 56);
}
static_assert(GatherBits(DigitBytes(0x3930'2F3A'4139'3130ull)) == 0b1100'0111);  // "019A:/09"
static_assert(GatherBits(BytesEqual(0x1D00'0000'0000'1D1Eull, '\x1D')) == 0b1000'0010);

// True when all n characters at p are digits.
bool AllDigits(const char* p, std::size_t n) noexcept {
  if (n >= 8) {
    // Whole words, the last of them ending with the last character.
    for (std::size_t k = 0; k + 8 < n; k += 8)
      if (DigitBytes(Load8(p + k)) != kHighBits) return false;
    return DigitBytes(Load8(p + n - 8)) == kHighBits;
  }
  for (; n > 0; --n, ++p)
    if (!IsDigit(*p)) return false;
  return true;
}

// The offset in the component of its first character outside its set, or
// npos.
std::size_t OutsideCharset(Charset set, std::string_view part) noexcept {
  switch (set) {
    case Charset::kNumeric:
      for (std::size_t k = 0; k < part.size(); ++k)
        if (!IsDigit(part[k])) return k;
      return std::string_view::npos;
    case Charset::kCset82:
    case Charset::kCset39: {
      const std::uint8_t bit = set == Charset::kCset82 ? 1 : 2;
      for (std::size_t k = 0; k < part.size(); ++k)
        if ((kCharsets[static_cast<unsigned char>(part[k])] & bit) == 0) return k;
      return std::string_view::npos;
    }
    case Charset::kCset64: {
      // "=" pads the end only, after one character at least.
      std::size_t end = part.size();
      while (end > 1 && part[end - 1] == '=') --end;
      for (std::size_t k = 0; k < end; ++k)
        if ((kCharsets[static_cast<unsigned char>(part[k])] & 4) == 0) return k;
      return std::string_view::npos;
    }
  }
  return 0;
}

// A character as a message shows it: itself when printable, else its code.
std::string Shown(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  if (code >= 32 && code < 127) return std::string("'") + ch + "'";
  return "byte " + std::to_string(code);
}

std::string AiLabel(std::string_view ai) { return "AI (" + std::string(ai) + ")"; }

// What went wrong with a text; `reason` is written only when it was refused.
struct Verdict {
  Gs1Refusal refusal = Gs1Refusal::kNone;
  std::string* reason;
  bool Refuse(Gs1Refusal r, std::string text) {
    refusal = r;
    if (reason != nullptr) *reason = std::move(text);
    return false;
  }
};

// The label of a component in a message: the AI, and which component when
// the AI has more than one.
std::string ComponentLabel(const AiFormat& f, std::size_t i) {
  std::string label = AiLabel(f.ai);
  if (f.count > 1) label += " component " + std::to_string(i + 1);
  return label;
}

// The refusals of CheckElement, out of its way: only a refused text builds
// a message.
[[gnu::cold, gnu::noinline]] bool LengthFault(const AiFormat& f, std::string_view data, Verdict& v) {
  if (data.empty())
    return v.Refuse(Gs1Refusal::kLength, AiLabel(f.ai) + " has no data; it takes " + std::string(f.format));
  return v.Refuse(Gs1Refusal::kLength, AiLabel(f.ai) + " takes " + std::string(f.format) + ", got " +
                                           std::to_string(data.size()) +
                                           (data.size() == 1 ? " character" : " characters"));
}

[[gnu::cold, gnu::noinline]] bool CharsetFault(const AiFormat& f, std::size_t i, std::string_view part,
                                               std::size_t offset, Verdict& v) {
  const Component& c = f.parts[i];
  const std::size_t bad = OutsideCharset(c.charset, part);
  const std::string where = Shown(part[bad]) + " at character " + std::to_string(offset + bad + 1) +
                            " of its data is not " + std::string(CharsetName(c.charset));
  std::string reason = AiLabel(f.ai) + ": " + where;
  // A component whose linter gives it a meaning says what it should be.
  for (std::size_t l = 0; l < c.linter_count; ++l) {
    const std::string_view subject = gs1::LinterSubject(c.linters[l]);
    if (subject.empty() || c.linters[l] == Linter::kGcppos1 || c.linters[l] == Linter::kGcppos2) continue;
    reason = ComponentLabel(f, i) + ": '" + std::string(part) + "' is not " + std::string(subject) + " (" + where + ")";
    break;
  }
  return v.Refuse(Gs1Refusal::kCharacter, std::move(reason));
}

[[gnu::cold, gnu::noinline]] bool LinterFault(const AiFormat& f, std::size_t i, Linter linter, std::string_view part,
                                              std::size_t offset, const gs1::LintFault& fault, Verdict& v) {
  const std::string detail = gs1::DescribeLintFault(linter, part, fault);
  const std::string at = " (linter " + std::string(gs1::LinterName(linter)) + ", at character " +
                         std::to_string(offset + fault.position + 1) + " of its data)";
  switch (linter) {
    case Linter::kCsum:
    case Linter::kCsumalpha: return v.Refuse(Gs1Refusal::kCheckDigit, ComponentLabel(f, i) + ": " + detail);
    case Linter::kYymmd0:
    case Linter::kYymmdd:
    case Linter::kYyyymmdd:
    case Linter::kHh:
    case Linter::kHhmi:
    case Linter::kMi:
    case Linter::kSs:
      return v.Refuse(Gs1Refusal::kDate, ComponentLabel(f, i) + ": '" + std::string(part) + "' is not " +
                                             std::string(gs1::LinterSubject(linter)) +
                                             (detail.empty() ? "" : ": " + detail) + at);
    default:
      return v.Refuse(Gs1Refusal::kContent, ComponentLabel(f, i) + ": '" + std::string(part) + "' is not " +
                                                std::string(gs1::LinterSubject(linter)) +
                                                (detail.empty() ? "" : ": " + detail) + at);
  }
}

// True when every character of the component is of its set: the sets of
// the characters, and-ed together.
bool InCharset(Charset set, std::string_view part) noexcept {
  if (set == Charset::kNumeric) return AllDigits(part.data(), part.size());
  if (set == Charset::kCset64) return OutsideCharset(set, part) == std::string_view::npos;
  std::uint8_t all = 0xFF;
  for (char ch : part) all &= kCharsets[static_cast<unsigned char>(ch)];
  return (all & CharsetBit(set)) != 0;
}

// Checks the data of one element string against its AI's components: their
// lengths, characters and linters.
bool CheckComponent(const AiFormat& f, std::size_t i, std::string_view part, std::size_t offset, Verdict& v);

bool CheckElement(const AiFormat& f, std::string_view data, Verdict& v) {
  if (f.count == 1) {  // most AIs: one component, the whole data
    if (data.size() < f.parts[0].min || data.size() > f.parts[0].max) return LengthFault(f, data, v);
    return CheckComponent(f, 0, data, 0, v);
  }
  // Each component takes its length from the front of what is left (the last,
  // which alone may vary, the rest); an optional one may be absent at the end.
  std::array<std::size_t, 6> starts;  // of each component used, and the end; bound: five components
  const std::size_t n = data.size();
  std::size_t pos = 0;
  std::size_t used = 0;
  for (; used < f.count; ++used) {
    const Component& c = f.parts[used];
    const std::size_t left = n - pos;
    if (left == 0 && c.optional) break;
    const std::size_t take = c.min == c.max ? c.max : std::min<std::size_t>(left, c.max);
    if (left < c.min || take > left) return LengthFault(f, data, v);
    starts[used] = pos;
    pos += take;
  }
  if (n == 0 || pos != n) return LengthFault(f, data, v);
  starts[used] = n;

  for (std::size_t i = 0; i < used; ++i)
    if (!CheckComponent(f, i, std::string_view(data.data() + starts[i], starts[i + 1] - starts[i]), starts[i], v))
      return false;
  return true;
}

// Checks the characters, then the linters, of component i, the characters
// at `offset` of the data.
bool CheckComponent(const AiFormat& f, std::size_t i, std::string_view part, std::size_t offset, Verdict& v) {
  const Component& c = f.parts[i];
  if (!InCharset(c.charset, part)) return CharsetFault(f, i, part, offset, v);
  for (std::size_t l = 0; l < c.linter_count; ++l) {
    const Linter linter = c.linters[l];
    gs1::LintFault fault;
    if (linter == Linter::kCsum) {
      // The most common linter, here without a call through the table.
      if (part.back() == gs1::Gs1CheckDigit(part.substr(0, part.size() - 1))) continue;
      fault.position = static_cast<std::uint8_t>(part.size() - 1);
      fault.length = 1;
      return LinterFault(f, i, linter, part, offset, fault, v);
    }
    if (linter == Linter::kYymmd0 || linter == Linter::kYymmdd) {  // the dates, also directly
      if (gs1::LintYymmdd(part, linter == Linter::kYymmd0, fault)) continue;
      return LinterFault(f, i, linter, part, offset, fault, v);
    }
    // A company prefix of digits in a numeric component of two or more: it
    // cannot fail.
    if ((linter == Linter::kGcppos1 || linter == Linter::kGcppos2) && c.charset == Charset::kNumeric && c.min >= 3)
      continue;
    if (!gs1::Lint(linter, part, fault)) return LinterFault(f, i, linter, part, offset, fault, v);
  }
  return true;
}

// The length of "(AI)" or "[AI]" at pos (text[pos] is `open`): 4 to 6, or 0
// when there is none; `number` is then the AI's number (gs1::AiNumber).
std::size_t AiBracketAt(std::string_view text, std::size_t pos, char close, std::size_t& number) noexcept {
  const char* p = text.data() + pos + 1;
  const std::size_t left = text.size() - pos - 1;
  if (left < 3 || !IsDigit(p[0]) || !IsDigit(p[1])) return 0;
  std::size_t n = static_cast<std::size_t>((p[0] - '0') * 10 + (p[1] - '0'));
  if (p[2] == close) {
    number = n;
    return 4;
  }
  if (left < 4 || !IsDigit(p[2])) return 0;
  n = n * 10 + static_cast<std::size_t>(p[2] - '0');
  if (p[3] == close) {
    number = n + 100;
    return 5;
  }
  if (left < 5 || !IsDigit(p[3]) || p[4] != close) return 0;
  number = n * 10 + static_cast<std::size_t>(p[3] - '0') + 1100;
  return 6;
}

// One element string of a text, as views of it; left uninitialised until
// Parse writes it.
struct ElementView {
  const char* ai_at;
  const char* data_at;
  const AiFormat* format;
  std::uint16_t ai_size, data_size;
  std::size_t at;  // the position of its opening bracket in the text
  std::string_view ai() const noexcept { return {ai_at, ai_size}; }
  std::string_view data() const noexcept { return {data_at, data_size}; }
};

// At most 16 element strings fit the 48 data characters: each has an AI of
// two digits or more and one data character or more.
constexpr std::size_t kMaxElements = kGs1MaxDataCharacters / 3;

struct Elements {
  std::array<ElementView, kMaxElements> e;
  std::size_t count = 0;
};

// The element strings of the text, every one checked; false (with the
// verdict) when refused. Nothing is allocated unless it is refused.
bool Parse(std::string_view text, Elements& out, Verdict& v) {
  out.count = 0;
  if (text.empty()) return v.Refuse(Gs1Refusal::kNoData, "no data: give element strings such as (01)09501101530003");
  const char open = text[0];
  if (open != '(' && open != '[') {
    return v.Refuse(Gs1Refusal::kSyntax, "the text must begin with an AI in brackets, such as (01) or [01]");
  }
  const char close = open == '(' ? ')' : ']';
  std::size_t count = 0;
  std::size_t pos = 0;
  bool separator_pending = false;
  // The data ends at the next "(AI)"; with square brackets at the next "[",
  // which no AI's data may hold.
  std::size_t number = 0;
  std::size_t head = text[0] == open ? AiBracketAt(text, 0, close, number) : 0;
  while (pos < text.size()) {
    if (head == 0) {
      return v.Refuse(Gs1Refusal::kSyntax, "at character " + std::to_string(pos + 1) + " (" + Shown(text[pos]) +
                                               "): an AI is 2 to 4 digits in " + std::string(1, open) +
                                               std::string(1, close));
    }
    const std::size_t at = pos;
    const std::string_view ai(text.data() + pos + 1, head - 2);
    const std::size_t ai_number = number;
    pos += head;
    const int row = static_cast<int>(gs1::kAiIndex[ai_number]) - 1;
    const AiFormat* format = row < 0 ? nullptr : &gs1::kAiTable[static_cast<std::size_t>(row)];
    std::size_t end = pos;
    head = 0;
    while (end < text.size()) {
      const void* next = std::memchr(text.data() + end, open, text.size() - end);
      if (next == nullptr) {
        end = text.size();
        break;
      }
      end = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
      head = AiBracketAt(text, end, close, number);
      if (head != 0 || open == '[') break;
      ++end;  // a "(" of the data
    }
    const std::string_view data(text.data() + pos, end - pos);
    pos = end;
    if (format == nullptr) return v.Refuse(Gs1Refusal::kUnknownAi, "unknown AI (" + std::string(ai) + ")");
    if (!CheckElement(*format, data, v)) return false;
    // The data characters so far: AIs, data and the separators after every
    // element string before this one whose AI has no predefined length. A
    // text is refused as soon as they pass the limit.
    if (separator_pending) ++count;
    count += ai.size() + data.size();
    if (count > kGs1MaxDataCharacters) {
      return v.Refuse(Gs1Refusal::kTooLong, std::to_string(count) + " data characters by the end of AI (" +
                                                std::string(ai) +
                                                "), AIs and separators counted; a GS1-128 symbol holds " +
                                                std::to_string(kGs1MaxDataCharacters) + " at most");
    }
    separator_pending = !format->predefined_length();
    // Sizes of at most 4 and 48 characters: the count above bounds them.
    out.e[out.count++] = {
        ai.data(), data.data(), format, static_cast<std::uint16_t>(ai.size()), static_cast<std::uint16_t>(data.size()),
        at};
  }
  return true;
}

// True when some element string other than those of AI `self` matches the
// pattern; `found` is the first.
bool Present(const Elements& el, std::string_view pattern, std::string_view self, std::size_t& found) noexcept {
  for (std::size_t j = 0; j < el.count; ++j) {
    if (el.e[j].ai() != self && gs1::MatchesPattern(pattern, el.e[j].ai())) {
      found = j;
      return true;
    }
  }
  return false;
}

std::string PatternText(std::span<const std::string_view> all) {
  std::string s;
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (k > 0) s += " with ";
    s.append("(").append(all[k]).append(")");
  }
  return s;
}

// The associations of the dictionary over one symbol's element strings: for
// each rule broken, `each(element, message)`; messages are built only then.
template <class Each>
void CheckAssociations(const Elements& el, Each&& each) {
  std::array<std::uint16_t, kMaxElements> excluded{};  // bit j of row i: the pair (i, j) was reported
  for (std::size_t i = 0; i < el.count; ++i) {
    const AiFormat& f = *el.e[i].format;
    for (const gs1::PoolSpan& rule : gs1::Requirements(f)) {
      bool met = false;
      for (const gs1::PoolSpan& alternative : gs1::Groups(rule)) {
        bool all = true;
        for (std::string_view p : gs1::Patterns(alternative)) {
          std::size_t found = 0;
          if (!Present(el, p, el.e[i].ai(), found)) {
            all = false;
            break;
          }
        }
        if (all) {
          met = true;
          break;
        }
      }
      if (met) continue;
      std::string message = AiLabel(f.ai) + " needs ";
      const auto alternatives = gs1::Groups(rule);
      for (std::size_t k = 0; k < alternatives.size(); ++k) {
        if (k > 0) message += k + 1 == alternatives.size() ? " or " : ", ";
        message += PatternText(gs1::Patterns(alternatives[k]));
      }
      each(i, std::move(message));
    }
    for (std::string_view p : gs1::Exclusions(f)) {
      for (std::size_t j = 0; j < el.count; ++j) {
        if (el.e[j].ai() == el.e[i].ai() || !gs1::MatchesPattern(p, el.e[j].ai())) continue;
        if ((excluded[j] >> i) & 1u) continue;  // the same pair, from the other side
        excluded[i] = static_cast<std::uint16_t>(excluded[i] | (1u << j));
        each(i, AiLabel(f.ai) + " and AI (" + std::string(el.e[j].ai()) + ") may not be used together");
      }
    }
  }
}

// The FNC1 of the symbol, as a token of the data (drawn as code128::kFnc1,
// its value in all three code sets).
constexpr char kFnc1Token = '\x1D';

// The most data tokens: FNC1 in first position and 48 data characters,
// separators included.
constexpr std::size_t kMaxTokens = 1 + kGs1MaxDataCharacters;

// Code sets B and C for the fewest symbols. Over the tokens (FNC1, digits,
// other characters) the least number of symbols that draw tokens i onwards,
// with set x current and the next symbol drawing token i, is stay_x(i):
//   stay_b(i) = 1 + best_b(i + 1)
//   stay_c(i) = 1 + best_c(i + 1) for FNC1, 1 + best_c(i + 2) for a digit
//               followed by a digit, unreachable otherwise
// and best_b = min(stay_b, 1 + stay_c), best_c = min(stay_c, 1 + stay_b)
// allow a switch first; the symbol switches where that is strictly shorter,
// and starts in C where C is. best_b - best_c is -1, 0 or 1; after any other
// character it is -1, FNC1 passes it on unchanged and never switches, and in
// a run of digits everything depends only on that difference after the run
// and how many digits are left. So each run reads this table, which the
// recurrence above fills for the three differences (index difference + 1)
// and up to 48 digits left: bit 0 of switches[r], switch from C to B there;
// bit 1, from B to C; delta[r], the difference with r digits left.
struct DigitRun {
  std::array<std::uint8_t, kGs1MaxDataCharacters + 1> switches{};
  std::array<std::int8_t, kGs1MaxDataCharacters + 1> delta{};
};
constexpr std::array<DigitRun, 3> BuildDigitRuns() {
  constexpr int kUnreachable = 1000;
  std::array<DigitRun, 3> runs{};
  for (int after = -1; after <= 1; ++after) {
    DigitRun& d = runs[static_cast<std::size_t>(after + 1)];
    // best_b and best_c with r digits left, less best_c after the run.
    std::array<int, kGs1MaxDataCharacters + 1> b{}, c{};
    b[0] = after;
    c[0] = 0;
    for (std::size_t r = 1; r <= kGs1MaxDataCharacters; ++r) {
      const int stay_b = 1 + b[r - 1];
      const int stay_c = r >= 2 ? 1 + c[r - 2] : kUnreachable;
      d.switches[r] = static_cast<std::uint8_t>((stay_c > 1 + stay_b ? 1 : 0) | (stay_b > 1 + stay_c ? 2 : 0));
      b[r] = std::min(stay_b, 1 + stay_c);
      c[r] = std::min(stay_c, 1 + stay_b);
      d.delta[r] = static_cast<std::int8_t>(b[r] - c[r]);
    }
  }
  return runs;
}
constexpr std::array<DigitRun, 3> kDigitRuns = BuildDigitRuns();
// A lone digit goes in B; before another character, four digits in B are
// not worth the two switches, six are.
static_assert(kDigitRuns[1].switches[1] == 1 && kDigitRuns[1].switches[2] == 0 && kDigitRuns[0].switches[4] == 0 &&
              kDigitRuns[0].switches[6] == 2 && kDigitRuns[2].delta[2] == 1);

// How a run of digits is drawn, from kDigitRuns walked forward: by the
// difference after the run, the set current before it and its length, the
// stretches in order (single digits in B, or pairs in C).
struct RunPlan {
  struct Stretch {
    bool in_c = false;
    std::uint8_t count = 0;  // digits in B, pairs in C
  };
  std::array<Stretch, 3> stretch{};
  std::uint8_t stretches = 0;
};
constexpr std::array<std::array<std::array<RunPlan, kGs1MaxDataCharacters + 1>, 2>, 3> BuildRunPlans() {
  std::array<std::array<std::array<RunPlan, kGs1MaxDataCharacters + 1>, 2>, 3> plans{};
  for (std::size_t after = 0; after < 3; ++after) {
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t length = 1; length <= kGs1MaxDataCharacters; ++length) {
        RunPlan& plan = plans[after][c][length];
        bool in_c = c == 1;
        for (std::size_t r = length; r > 0;) {
          const std::uint8_t bits = kDigitRuns[after].switches[r];
          if (in_c && (bits & 1) != 0) {
            in_c = false;
          } else if (!in_c && (bits & 2) != 0) {
            in_c = true;
          }
          if (plan.stretches == 0 || plan.stretch[plan.stretches - 1].in_c != in_c) {
            if (plan.stretches == plan.stretch.size()) throw "a run of more than three stretches";
            plan.stretch[plan.stretches++].in_c = in_c;
          }
          ++plan.stretch[plan.stretches - 1].count;
          r -= in_c ? 2 : 1;
        }
      }
    }
  }
  return plans;
}
constexpr auto kRunPlans = BuildRunPlans();

// The check sum of a GS1-128 symbol for code128::FinishGlyphs, in 32 bits:
// the start value plus every later value times its place, one
// multiplication and one addition a symbol, reduced once at the end. At most
// 51 values of at most 105 at places of at most 50 keep it below 2^32 (where
// code128::WeightedSum, for any Code 128 text, needs 64 bits).
struct ShortCheckSum {
  std::uint32_t total = 0;
  std::uint32_t place = 0;
  int Value() const noexcept { return static_cast<int>(total % 103); }
};
static_assert(51ull * 105 * 50 < (1ull << 32));

// Writes the GS1-128 glyph string of checked element strings into the sink.
// Nothing is allocated: every buffer is of the bound of an accepted text.
void WriteSymbol(const Elements& el, GlyphSink& out) noexcept {
  using namespace code128;
  // The data as tokens: FNC1 in first position, the AIs and data, an FNC1
  // after every element string whose AI has no predefined length but the
  // last; a zero after them, which is no digit.
  // Bound: the 48 data characters Parse allows, the leading FNC1, and the 4
  // bytes an AI is copied with (of which 2 to 4 count), within 56.
  std::array<char, 56> tokens{};  // read as words of 8 too: 7 words
  std::size_t t = 0;
  tokens[t++] = kFnc1Token;
  for (std::size_t i = 0; i < el.count; ++i) {
    const ElementView& e = el.e[i];
    // Four bytes from the AI on: an AI of two digits or more, its bracket and
    // one data character or more stand there in the text.
    std::memcpy(tokens.data() + t, e.ai_at, 4);
    t += e.ai_size;
    std::memcpy(tokens.data() + t, e.data_at, e.data_size);
    t += e.data_size;
    if (i + 1 < el.count && !e.format->predefined_length()) tokens[t++] = kFnc1Token;
  }

  // Code sets B and C, the fewest symbols (kDigitRuns above): walking back,
  // the difference of best_b and best_c after each run of digits, which is
  // all its walk forward depends on; FNC1 passes it on, any other character
  // makes it -1.
  std::array<std::uint8_t, kMaxTokens + 1> run_length;  // at the first digit of each run; bound: one per token
  std::array<std::int8_t, kMaxTokens + 1> run_after;    // the difference after that run
  // Bit i of `digits` is set where token i is a digit, of `other` where it
  // is neither a digit nor FNC1 (t < 64 tokens).
  std::uint64_t digits = 0, fnc1 = 0;
  for (std::size_t w = 0; w < t; w += 8) {
    const std::uint64_t x = Load8(tokens.data() + w);
    digits |= static_cast<std::uint64_t>(GatherBits(DigitBytes(x))) << w;
    fnc1 |= static_cast<std::uint64_t>(GatherBits(BytesEqual(x, kFnc1Token))) << w;
  }
  const std::uint64_t valid = (std::uint64_t{1} << t) - 1;
  digits &= valid;
  const std::uint64_t other = valid & ~digits & ~fnc1;
  int delta = 0;
  std::size_t end = t;  // the runs from `end` on are done
  for (std::uint64_t rest = digits; rest != 0;) {
    const auto last = static_cast<std::size_t>(63 - std::countl_zero(rest));
    // Another character between this run and the next makes the difference -1.
    if ((other & (valid << (last + 1)) & ((std::uint64_t{1} << end) - 1)) != 0) delta = -1;
    const std::uint64_t gaps = ~rest & ((std::uint64_t{1} << last) - 1);
    const std::size_t start = gaps == 0 ? 0 : static_cast<std::size_t>(64 - std::countl_zero(gaps));
    const std::size_t length = last + 1 - start;
    run_length[start] = static_cast<std::uint8_t>(length);
    run_after[start] = static_cast<std::int8_t>(delta);
    delta = kDigitRuns[static_cast<std::size_t>(delta + 1)].delta[length];
    rest &= (std::uint64_t{1} << start) - 1;
    end = start;
  }
  if ((other & ((std::uint64_t{1} << end) - 1)) != 0) delta = -1;
  // Token 0 is the leading FNC1: the start is C when C is the cheaper after it.

  // Through Code 128's symbol writing, which adds the check symbol and the
  // stop pattern; without a check per glyph where the sink holds the longest
  // symbol and a byte of padding (the exports' scratch buffer does). The
  // values are rows of the table as they stand.
  GlyphCursor cursor(out);
  auto write = [&](auto in_room) {
    constexpr bool kInRoom = decltype(in_room)::value;
    ShortCheckSum sum;
    auto put = [&](int value) {
      code128::PutSymbol<kInRoom>(cursor, value);
      sum.total += static_cast<std::uint32_t>(value) * ++sum.place;
    };
    bool in_c = delta > 0;
    const int start = in_c ? kStartC : kStartB;
    code128::PutSymbol<kInRoom>(cursor, start);
    sum.total = static_cast<std::uint32_t>(start);
    for (std::size_t i = 0; i < t;) {
      const char token = tokens[i];
      if (token == kFnc1Token) {
        put(kFnc1);  // in either set, which it keeps
        ++i;
      } else if (!IsDigit(token)) {
        if (in_c) put(kCodeB);
        in_c = false;
        put(token - 32);
        ++i;
      } else {
        // The run as its plan draws it: up to three stretches, each of single
        // digits in B or pairs in C, with a switch before each that changes set.
        const RunPlan& plan = kRunPlans[static_cast<std::size_t>(run_after[i] + 1)][in_c ? 1 : 0][run_length[i]];
        for (std::size_t k = 0; k < plan.stretches; ++k) {
          const RunPlan::Stretch& st = plan.stretch[k];
          if (st.in_c != in_c) put(st.in_c ? kCodeC : kCodeB);
          in_c = st.in_c;
          if (in_c) {
            for (std::size_t m = 0; m < st.count; ++m, i += 2) put((tokens[i] - '0') * 10 + (tokens[i + 1] - '0'));
          } else {
            for (std::size_t m = 0; m < st.count; ++m, ++i) put(tokens[i] - 32);
          }
        }
      }
    }
    code128::FinishGlyphs<kInRoom>(sum, cursor);
  };
  if (cursor.room() > kGs1128MaxGlyphs) {
    write(std::true_type{});
  } else {
    write(std::false_type{});
  }
}

// The human-readable line: "(01) 09501101530003 (17) 270101".
template <class Put>
void WriteLine(const Elements& el, Put&& put) {
  for (std::size_t i = 0; i < el.count; ++i) {
    if (i > 0) put(std::string_view(" "));
    put(std::string_view("("));
    put(el.e[i].ai());
    put(std::string_view(") "));
    put(el.e[i].data());
  }
}

}  // namespace

namespace {

// Parses the text and judges its associations into a result with refusal,
// reason and associations (Gs1Parsed, Gs1128Symbol); false when refused.
template <class Result>
bool ParseInto(std::string_view text, const Gs1Options& options, Elements& el, Result& out) {
  Verdict v{.reason = &out.reason};
  if (!Parse(text, el, v)) {
    out.refusal = v.refusal;
    return false;
  }
  CheckAssociations(el, [&](std::size_t i, std::string message) {
    out.associations.push_back({el.e[i].at, std::move(message)});
  });
  if (options.strict && !out.associations.empty()) {
    out.refusal = Gs1Refusal::kAssociation;
    out.reason = out.associations.front().message;
    out.associations.clear();
    return false;
  }
  return true;
}

}  // namespace

Gs1Parsed ParseGs1(std::string_view text, const Gs1Options& options) {
  Gs1Parsed parsed;
  Elements el;
  if (!ParseInto(text, options, el, parsed)) return parsed;
  parsed.elements.reserve(el.count);
  for (std::size_t i = 0; i < el.count; ++i)
    parsed.elements.push_back({std::string(el.e[i].ai()), std::string(el.e[i].data())});
  return parsed;
}

Gs1128Symbol EncodeGs1128(std::string_view text, const Gs1Options& options) {
  Gs1128Symbol symbol;
  Elements el;
  if (!ParseInto(text, options, el, symbol)) return symbol;
  symbol.glyphs.resize(kGs1128MaxGlyphs);
  GlyphSink sink(symbol.glyphs.data(), symbol.glyphs.size());
  WriteSymbol(el, sink);
  symbol.glyphs.resize(sink.size());
  WriteLine(el, [&](std::string_view s) { symbol.human_readable += s; });
  return symbol;
}

std::string Gs1128(std::string_view text) { return EncodeGs1128(text).glyphs; }

std::string Gs1128Text(std::string_view text) { return EncodeGs1128(text).human_readable; }

std::optional<std::size_t> Gs1128MaxGlyphs(std::size_t) noexcept { return kGs1128MaxGlyphs; }

// The exports refuse only what the symbol cannot carry: a pairing GS1 judges
// over all the carriers of an item does not stop one symbol.
void EncodeGs1128(std::string_view text, GlyphSink& out) {
  Elements el;
  Verdict v{.reason = nullptr};
  if (Parse(text, el, v)) WriteSymbol(el, out);
}

void EncodeGs1128Text(std::string_view text, GlyphSink& out) {
  Elements el;
  Verdict v{.reason = nullptr};
  if (Parse(text, el, v)) WriteLine(el, [&](std::string_view s) { out.Put(s); });
}

namespace gs1 {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  Elements el;
  Verdict v{.reason = report != nullptr ? &report->refusal : nullptr};
  if (!Parse(text, el, v)) {
    if (report != nullptr && report->refusal.empty()) report->refusal = "refused";
    return;
  }
  // Without a report, and without --strict, the exports' path: nothing is
  // allocated.
  if (report != nullptr || options.strict) {
    bool broken = false;
    CheckAssociations(el, [&](std::size_t i, std::string message) {
      if (options.strict) {
        if (!broken && report != nullptr) report->refusal = std::move(message);
      } else if (report != nullptr) {
        report->notices.push_back(
            {.kind = NoticeKind::kAssociation, .position = el.e[i].at, .count = 1, .characters = std::move(message)});
      }
      broken = true;
    });
    if (options.strict && broken) return;
  }
  if (options.human_readable) {
    WriteLine(el, [&](std::string_view s) { out.Put(s); });
  } else {
    WriteSymbol(el, out);
  }
  if (report != nullptr) WriteLine(el, [&](std::string_view s) { report->caption += s; });
}

}  // namespace gs1

}  // namespace kavrel
