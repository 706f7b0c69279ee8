// SPDX-License-Identifier: Apache-2.0
#include "kavrel/code128.hpp"

#include <array>
#include <cstdint>
#include <type_traits>

#include "code128/code128_table.hpp"
#include "code128/encode.hpp"
#include "code128/planner.hpp"
#include "code128/probe.hpp"
#include "code128/symbol_writer.hpp"

namespace kavrel {
namespace {

using namespace code128;

// The symbol value of every byte's character in set A and in set B, or -1:
// for a byte of 128 to 255, the character 128 below it (the one an FNC4 before
// it makes extended).
struct SetValues {
  std::array<std::int8_t, 256> a;
  std::array<std::int8_t, 256> b;
};
inline constexpr SetValues kSetValues = [] {
  SetValues values{};
  for (int byte = 0; byte < 256; ++byte) {
    const char base = static_cast<char>(byte & 0x7F);
    values.a[static_cast<std::size_t>(byte)] = static_cast<std::int8_t>(FindSymbolBySetA(base));
    values.b[static_cast<std::size_t>(byte)] = static_cast<std::int8_t>(FindSymbolBySetB(base));
  }
  return values;
}();

constexpr std::int32_t StartOf(CodeSet set) noexcept {
  return set == CodeSet::kA ? kStartA : set == CodeSet::kB ? kStartB : kStartC;
}
constexpr std::int32_t SwitchTo(CodeSet set) noexcept {
  return set == CodeSet::kA ? kCodeA : set == CodeSet::kB ? kCodeB : kCodeC;
}
// The FNC4 of a set: the symbol that switches to that set from the other one.
constexpr std::int32_t Fnc4Of(CodeSet set) noexcept { return set == CodeSet::kA ? kCodeA : kCodeB; }
constexpr CodeSet OtherOf(CodeSet set) noexcept { return set == CodeSet::kA ? CodeSet::kB : CodeSet::kA; }

// The planner's writer that draws: every decision becomes its symbols at once,
// looked up by index, and is counted into the check sum on the way. kInRoom
// when the sink has room for the longest glyph string of the text, so that no
// write needs a check of its own, and the text is short enough for the
// weighted sum.
template <bool kInRoom>
class SymbolWriter {
 public:
  SymbolWriter(std::string_view text, GlyphSink& out) noexcept : text_(text), out_(out) {}

  void Start(CodeSet set) noexcept {
    PutSymbol<kInRoom>(out_, StartOf(set));
    sum_.CountControl(StartOf(set));
  }
  void Switch(CodeSet set) noexcept { Symbol(SwitchTo(set)); }

  void Plain(std::size_t pos, CodeSet set) noexcept {
    const auto byte = static_cast<unsigned char>(text_[pos]);
    Symbol(set == CodeSet::kA ? kSetValues.a[byte] : kSetValues.b[byte]);
  }

  void Character(std::size_t pos, CodeSet set) noexcept {
    const char c = text_[pos];
    if ((ClassOf(c) & kExtended) != 0) Symbol(Fnc4Of(set));
    Data(c, set, "?b?");
  }

  void Shifted(std::size_t pos, CodeSet set) noexcept {
    const char c = text_[pos];
    if ((ClassOf(c) & kExtended) != 0) Symbol(Fnc4Of(set));
    Symbol(kShift);
    Data(c, OtherOf(set), "?a?");
  }

  void Pairs(std::size_t pos, std::size_t count) noexcept {
    for (std::size_t i = pos, end = pos + count; i < end; i += 2) Symbol((text_[i] - '0') * 10 + (text_[i + 1] - '0'));
  }

  void Finish() noexcept { FinishGlyphs<kInRoom>(sum_, out_); }

 private:
  void Symbol(int value) noexcept {
    PutSymbol<kInRoom>(out_, value);
    sum_.Count(value);
  }

  // The character, or for a byte of 128 to 255 the one 128 below it, in the
  // set. The planner gives every character a set that holds it; the error
  // triple would mark one that did not.
  void Data(char c, CodeSet set, const char (&error)[4]) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    const int row = set == CodeSet::kA ? kSetValues.a[byte] : kSetValues.b[byte];
    if (row < 0) {
      out_.Put(error);  // never in room only: an error triple is no longer than a symbol
      return;
    }
    Symbol(row);
  }

  std::string_view text_;
  GlyphCursor out_;
  std::conditional_t<kInRoom, WeightedSum, CheckSum> sum_;
};

// FNC4 states of a ready-made plan: a single FNC4 makes the next data
// character an extended one (128 above the character its symbol stands for),
// two in a row latch extended characters until two more, and a single one in
// the latch makes the next character a standard one.
enum class Fnc4State : std::uint8_t {
  kStandard,
  kOneExtended,         // the next data character is extended
  kLatched,             // data characters are extended
  kLatchedOneStandard,  // latched, but the next data character is standard
};

constexpr Fnc4State AfterFnc4(Fnc4State s) noexcept {
  switch (s) {
    case Fnc4State::kStandard: return Fnc4State::kOneExtended;
    case Fnc4State::kOneExtended: return Fnc4State::kLatched;
    case Fnc4State::kLatched: return Fnc4State::kLatchedOneStandard;
    case Fnc4State::kLatchedOneStandard: return Fnc4State::kStandard;
  }
  return Fnc4State::kStandard;
}

constexpr Fnc4State AfterData(Fnc4State s) noexcept {
  switch (s) {
    case Fnc4State::kStandard:
    case Fnc4State::kOneExtended: return Fnc4State::kStandard;
    case Fnc4State::kLatched:
    case Fnc4State::kLatchedOneStandard: return Fnc4State::kLatched;
  }
  return Fnc4State::kStandard;
}

// Where a ready-made plan is walked: the current set, the check sum and the
// FNC4 and Shift states.
class Walk {
 public:
  explicit Walk(GlyphSink& out) noexcept : out_(out) {}

  void Run(std::string_view plan) noexcept {
    std::size_t p = 0;
    do {
      const char c = At(plan, p);
      if (c == '/' && At(plan, p + 1) != '\0') {
        ControlPair(static_cast<signed char>(At(plan, p + 1)));
        p += 2;
      } else if (set_ == CodeSet::kC && (ClassOf(c) & kDigit) != 0) {
        const int row = FindSymbolByPair(c, At(plan, p + 1));
        p += 2;
        if (row >= 0) {
          Draw(row);
        } else {
          out_.Put("?c?");
        }
        shift_ = false;
      } else {
        ++p;
        DataCharacter(c);
      }
    } while (At(plan, p) != '\0');
    FinishGlyphs(sum_, out_);
  }

 private:
  // The byte at pos, or NUL at and past the end of the plan.
  static char At(std::string_view plan, std::size_t pos) noexcept { return pos < plan.size() ? plan[pos] : '\0'; }

  void Draw(int row) noexcept {
    PutSymbol(out_, row);
    sum_.Count(row);
  }

  void ControlPair(std::int32_t v) noexcept {
    const int row = FindSymbolByValue(v);
    if (row < 0) {
      // A byte that names no symbol: marked, and counted as nothing.
      out_.Put("?v?");
      return;
    }
    PutSymbol(out_, row);
    sum_.CountControl(v);
    if (v == Fnc4Of(set_) && set_ != CodeSet::kC) {
      fnc4_ = AfterFnc4(fnc4_);
      return;
    }
    switch (v) {
      case kCodeC:
      case kStartC: set_ = CodeSet::kC; break;
      case kCodeB:
      case kStartB: set_ = CodeSet::kB; break;
      case kCodeA:
      case kStartA: set_ = CodeSet::kA; break;
      case kShift: shift_ = true; break;
      default: break;
    }
  }

  void DataCharacter(char c) noexcept {
    const bool extended = fnc4_ == Fnc4State::kOneExtended || fnc4_ == Fnc4State::kLatched;
    const char key = extended ? static_cast<char>(static_cast<unsigned char>(c) - 128) : c;
    fnc4_ = AfterData(fnc4_);
    const bool from_a = shift_ ? set_ != CodeSet::kA : set_ == CodeSet::kA;
    const int row = from_a ? FindSymbolBySetA(key) : FindSymbolBySetB(key);
    if (row >= 0) {
      Draw(row);
    } else {
      out_.Put(shift_ ? "?a?" : "?b?");
    }
    shift_ = false;
  }

  GlyphCursor out_;
  CodeSet set_ = CodeSet::kB;
  CheckSum sum_;
  Fnc4State fnc4_ = Fnc4State::kStandard;
  bool shift_ = false;
};

}  // namespace

std::optional<std::size_t> Code128MaxGlyphs(std::size_t n) noexcept {
  // Symbols per text character, at most three: an extended character with a
  // switch or with its Shift (switch or FNC4, Shift, the character). With the
  // start that is 3n + 1 symbols of three glyphs, and the check symbol and
  // stop pattern add 7: 9n + 10 glyphs. A plan written by the caller draws at
  // most one symbol per byte, 3n + 7 glyphs.
  return CheckedLinear(9, n, 10);
}

void EncodeCode128(std::string_view text, GlyphSink& out) noexcept {
  // The planner reads a zero byte as the end of its text: a text that holds
  // one is refused, and writes nothing.
  if (text.find('\0') != std::string_view::npos) return;
  code128::EncodeWithoutZero(text, out);
}

void code128::EncodeWithoutZero(std::string_view text, GlyphSink& out) noexcept {
  if (!text.empty() && text[0] == '/') {
    Walk(out).Run(text);  // a ready-made plan
    return;
  }
  EncodeDataWithoutZero(text, out);
}

void code128::EncodeDataWithoutZero(std::string_view text, GlyphSink& out) noexcept {
  // Room for the longest glyph string of the text lets the writer go without
  // a check per symbol (the frame's scratch buffer is sized so).
  // (9n + 10, the bound of Code128MaxGlyphs, cannot overflow below the limit.)
  if (text.size() <= kWeightedSumLimit && out.capacity() - out.size() >= 9 * text.size() + 10) {
    SymbolWriter<true> writer(text, out);
    PlanCodeSets(text, writer);
    writer.Finish();
  } else {
    SymbolWriter<false> writer(text, out);
    PlanCodeSets(text, writer);
    writer.Finish();
  }
}

std::string Code128(std::string_view text) {
  return EncodeToString(Code128MaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeCode128(text, out); });
}

namespace code128 {

std::array<char, 5> ProbeStartSet(std::string_view text) noexcept {
  std::array<char, 5> probe{};
  std::size_t k = 0;
  probe[k++] = static_cast<char>(static_cast<unsigned char>((text.size() + 33) % 256));
  if (text.size() == 2) probe[k++] = 'A';
  if (text.size() >= 1 && (ClassOf(text[0]) & kDigit) != 0) probe[k++] = 'B';
  if (text.size() >= 2 && (ClassOf(text[1]) & kDigit) != 0) probe[k++] = 'C';
  probe[k] = '\0';
  return probe;
}

}  // namespace code128

void EncodeC128Test(std::string_view text, GlyphSink& out) noexcept {
  const std::array<char, 5> probe = code128::ProbeStartSet(text);
  // The first byte always, then every byte above 1 up to the NUL.
  out.Put(probe[0]);
  for (std::size_t i = 1; i < probe.size() && static_cast<signed char>(probe[i]) > 1; ++i) out.Put(probe[i]);
}

std::string C128Test(std::string_view text) {
  return EncodeToString(std::optional<std::size_t>(kC128TestMaxGlyphs),
                        [&](GlyphSink& out) { EncodeC128Test(text, out); });
}

}  // namespace kavrel
