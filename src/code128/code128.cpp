#include "kavrel/code128.hpp"

#include <array>
#include <cstdint>

#include "code128/code128_table.hpp"
#include "code128/planner.hpp"
#include "code128/probe.hpp"

namespace kavrel {
namespace {

using namespace code128;


// Where a plan is walked: the current set, the check sum and the FNC4 and
// Shift states.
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
      } else if (set_ == kSetC && InCharRange(c, '0', '9')) {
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

    // The check symbol and the stop pattern. total_ is kept modulo 103.
    const int check = FindSymbolByValue(total_);
    if (check >= 0) {
      PutGlyphs(check);
    } else {
      out_.Put("?v?");
    }
    out_.Put(kStopPattern);
  }

 private:
  void PutGlyphs(int row) noexcept {
    for (char g : Code128Table[static_cast<std::size_t>(row)].glyphs) out_.Put(g);
  }

  // Draws a data or pair symbol and counts it with the next weight.
  void Draw(int row) noexcept {
    PutGlyphs(row);
    Count(Code128Table[static_cast<std::size_t>(row)].value);
  }

  void Count(std::int32_t value) noexcept {
    total_ = static_cast<std::int32_t>((total_ + value * static_cast<std::int64_t>(weight_ % 103)) % 103);
    ++weight_;
  }

  void ControlPair(std::int32_t v) noexcept {
    const int row = FindSymbolByValue(v);
    if (row < 0) {
      // A byte that names no symbol: marked, and counted as nothing.
      out_.Put("?v?");
      return;
    }
    PutGlyphs(row);
    if (weight_ == 0) {
      // The first symbol (the start) counts with weight 1.
      total_ = static_cast<std::int32_t>((total_ + v) % 103);
      ++weight_;
    } else {
      Count(v);
    }
    if ((v == kCodeB && set_ == kSetB) || (v == kCodeA && set_ == kSetA)) {
      fnc4_ = fnc4_ == 4 ? 1 : fnc4_ + 1;
      return;
    }
    switch (v) {
      case kCodeC:
      case kStartC:
        set_ = kSetC;
        break;
      case kCodeB:
      case kStartB:
        set_ = kSetB;
        break;
      case kCodeA:
      case kStartA:
        set_ = kSetA;
        break;
      case kShift:
        shift_ = true;
        break;
      default:
        break;
    }
  }

  void DataCharacter(char c) noexcept {
    // FNC4 states: 1 standard, 2 one extended character pending, 3 latched
    // extended, 4 latched with one standard character pending.
    char key = c;
    if (fnc4_ == 2 || fnc4_ == 3) key = static_cast<char>(static_cast<unsigned char>(c) - 128);
    if (fnc4_ == 2) {
      fnc4_ = 1;
    } else if (fnc4_ == 4) {
      fnc4_ = 3;
    }
    const bool from_a = shift_ ? set_ != kSetA : set_ == kSetA;
    const int row = from_a ? FindSymbolBySetA(key) : FindSymbolBySetB(key);
    if (row >= 0) {
      Draw(row);
    } else {
      out_.Put(shift_ ? "?a?" : "?b?");
    }
    shift_ = false;
  }

  GlyphSink& out_;
  int set_ = kSetB;
  std::size_t weight_ = 0;
  std::int32_t total_ = 0;  // modulo 103
  int fnc4_ = 1;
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

void EncodeCode128(std::string_view text, GlyphSink& out) {
  // The planner reads a zero byte as the end of its text: a text that holds
  // one is refused, and writes nothing.
  if (text.find('\0') != std::string_view::npos) return;
  std::string storage;
  const std::string_view plan = PlanCodeSets(text, storage);
  Walk(out).Run(plan);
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
  if (InCharRange(At(text, 0), '0', '9')) probe[k++] = 'B';
  if (InCharRange(At(text, 1), '0', '9')) probe[k++] = 'C';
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
