#include "code128/planner.hpp"

#include <optional>
#include <stdexcept>

#include "kavrel/glyph_sink.hpp"

namespace kavrel::code128 {
namespace {

constexpr bool IsDigit(char c) noexcept { return InCharRange(c, '0', '9'); }

// A byte of 128 to 255: drawn as an FNC4 followed by its code minus 128.
constexpr bool IsExtended(char c) noexcept { return static_cast<signed char>(c) < 0; }

// The code a character is drawn as: its own, or, for an extended character,
// its code minus 128.
constexpr int BaseCode(char c) noexcept { return static_cast<unsigned char>(c) & 0x7F; }

// What a character calls for when the planner looks ahead.
enum class Call : std::int8_t {
  kNothing,  // only the terminator
  kEither,   // held by set A and set B: codes 32 to 95
  kSetA,     // a control character: codes 1 to 31 (or 0 as an extended character)
  kSetB,     // the lower group: codes 96 to 127
};

constexpr Call CallOf(char c) noexcept {
  const int code = BaseCode(c);
  if (code >= 96) return Call::kSetB;
  if (code >= 32) return Call::kEither;
  if (code >= 1 || IsExtended(c)) return Call::kSetA;
  return Call::kNothing;
}

// Characters that a run in set A or B takes one at a time (digits are
// measured as runs and never reach these).
constexpr bool IsSetARunCharacter(char c) noexcept {
  return IsExtended(c) ? BaseCode(c) <= 95 : InCharRange(c, 0, 95);
}
constexpr bool IsSetBRunCharacter(char c) noexcept {
  return IsExtended(c) ? BaseCode(c) >= 32 : InCharRange(c, 32, 127);
}

// The plan being written, with the rules for writing one data character.
class PlanWriter {
 public:
  PlanWriter(std::string_view text, std::string& plan) : text_(text), plan_(plan) {}

  void Pair(char letter) {
    plan_ += '/';
    plan_ += letter;
  }

  // The character at pos as data of the current set A or B (or a digit of
  // any set). An extended character is preceded by the FNC4 of the set; a
  // "/" before the last character is written as the control pair of the
  // symbol "/", so that the byte after it keeps its own meaning.
  void Data(std::size_t pos, int set) {
    const char c = text_[pos];
    if (IsExtended(c)) {
      Pair(set == kSetA ? 'e' : 'd');
    } else if (c == '/' && pos + 1 < text_.size()) {
      Pair(kSlashPairByte);
      return;
    }
    plan_ += c;
  }

  // The character at pos taken from the other of sets A and B by a Shift.
  // The FNC4 of an extended character comes first, in the current set, so
  // that the Shift acts on the character itself.
  void Shifted(std::size_t pos, int set) {
    const char c = text_[pos];
    if (IsExtended(c)) Pair(set == kSetA ? 'e' : 'd');
    Pair('b');
    plan_ += c;
  }

 private:
  std::string_view text_;
  std::string& plan_;
};

// The start pair and the set it makes current.
int WriteStart(std::string_view text, PlanWriter& plan) {
  const std::size_t n = text.size();
  if (n == 2 && IsDigit(text[0]) && IsDigit(text[1])) {
    plan.Pair('i');
    return kSetC;
  }
  const std::size_t leading_digits = CountCharsInRange(text, 0, '0', '9');
  if (leading_digits >= 4) {
    if (IsOddCount(leading_digits)) {
      plan.Pair('h');
      return kSetB;
    }
    plan.Pair('i');
    return kSetC;
  }
  // The first character that only one of sets A and B holds decides; the
  // empty text (whose first byte is the terminator) starts in A.
  if (n == 0) {
    plan.Pair('g');
    return kSetA;
  }
  for (char c : text) {
    const Call call = CallOf(c);
    if (call == Call::kSetA || call == Call::kNothing) {
      plan.Pair('g');
      return kSetA;
    }
    if (call == Call::kSetB) {
      plan.Pair('h');
      return kSetB;
    }
  }
  plan.Pair('h');
  return kSetB;
}

}  // namespace

std::size_t CountCharsInRange(std::string_view text, std::size_t pos, char low, char high) noexcept {
  std::size_t i = pos;
  while (i < text.size() && InCharRange(text[i], low, high)) ++i;
  return i - pos;
}

std::size_t CountSetRun(std::string_view text, std::size_t pos, int set) noexcept {
  if (set == kSetC) return CountCharsInRange(text, pos, '0', '9');
  const auto takes = set == kSetA ? IsSetARunCharacter : IsSetBRunCharacter;
  std::size_t i = pos;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      const std::size_t digits = CountCharsInRange(text, i, '0', '9');
      if (digits >= 4) break;  // long enough for set C
      i += digits;
    } else if (takes(text[i])) {
      ++i;
    } else {
      break;
    }
  }
  return i - pos;
}

int NeededSet(std::string_view text, std::size_t pos) noexcept {
  bool noted = false;
  for (std::size_t i = pos; i < text.size(); ++i) {
    switch (CallOf(text[i])) {
      case Call::kSetB:
        return kSetB;
      case Call::kSetA:
        return kSetA;
      case Call::kEither:
        noted = true;
        break;
      case Call::kNothing:
        break;
    }
  }
  return noted ? kSetB : 0;
}

std::vector<std::int8_t> NeededSets(std::string_view text) {
  // need[i] is NeededSet(text, i): a character that calls for a set decides
  // at once; one of either set leaves what follows in charge, or 2 where
  // nothing decides after it.
  const std::size_t n = text.size();
  std::vector<std::int8_t> need(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) {
    switch (CallOf(text[i])) {
      case Call::kSetB:
        need[i] = kSetB;
        break;
      case Call::kSetA:
        need[i] = kSetA;
        break;
      case Call::kEither:
        need[i] = need[i + 1] != 0 ? need[i + 1] : kSetB;
        break;
      case Call::kNothing:
        need[i] = need[i + 1];
        break;
    }
  }
  return need;
}

std::string_view PlanCodeSets(std::string_view text, std::string& storage) {
  if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  if (!text.empty() && text[0] == '/') return text;  // a ready-made plan

  const std::size_t n = text.size();
  // Bytes of plan per character, at most: a switch (2) before it, or the
  // FNC4 (2) and Shift (2) of a shifted extended character, then the
  // character; 5 in all. Plus the start pair.
  const std::optional<std::size_t> plan_bound = CheckedLinear(5, n, 2);
  if (!plan_bound) throw std::length_error("kavrel: text too long to plan");
  storage.clear();
  storage.reserve(*plan_bound);

  const std::vector<std::int8_t> need = NeededSets(text);
  PlanWriter plan(text, storage);
  int set = WriteStart(text, plan);

  std::size_t pos = 0;
  for (;;) {
    const std::size_t run = CountSetRun(text, pos, set);
    for (std::size_t end = pos + run; pos < end; ++pos) plan.Data(pos, set);
    if (pos >= n) break;

    const char c = text[pos];
    if (set != kSetC && IsDigit(c)) {
      // A run of four or more digits: set C takes an even number of them.
      if (IsOddCount(CountCharsInRange(text, pos, '0', '9'))) plan.Data(pos++, set);
      plan.Pair('c');
      set = kSetC;
    } else if (set == kSetA) {
      // c is of the lower group: shift it in when the rest goes on in A.
      if (need[pos] == kSetB && need[pos + 1] == kSetA) {
        plan.Shifted(pos++, set);
      } else if (need[pos] == kSetB) {
        plan.Pair('d');
        set = kSetB;
      }
    } else if (set == kSetB) {
      // c is a control character: shift it in when the rest goes on in B.
      if (need[pos] == kSetA && need[pos + 1] == kSetB) {
        plan.Shifted(pos++, set);
      } else if (need[pos] == kSetA) {
        plan.Pair('e');
        set = kSetA;
      }
    } else if (need[pos] == kSetA) {
      plan.Pair('e');
      set = kSetA;
    } else if (need[pos] == kSetB) {
      plan.Pair('d');
      set = kSetB;
    }
  }
  return storage;
}

}  // namespace kavrel::code128
