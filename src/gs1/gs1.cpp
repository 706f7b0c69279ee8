#include "kavrel/gs1.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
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
// CSET 64 (without its padding "=").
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
  }
  return sets;
}
constexpr std::array<std::uint8_t, 256> kCharsets = BuildCharsets();

constexpr std::string_view CharsetName(Charset s) noexcept {
  switch (s) {
    case Charset::kNumeric: return "a digit";
    case Charset::kCset82: return "in the GS1 82-character set";
    case Charset::kCset39: return "in the GS1 39-character set";
    case Charset::kCset64: return "in the GS1 64-character set";
  }
  return "";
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

// Checks the data of one element string against its AI's components: their
// lengths, characters and linters.
bool CheckElement(const AiFormat& f, std::string_view data, Verdict& v) {
  if (data.empty())
    return v.Refuse(Gs1Refusal::kLength, AiLabel(f.ai) + " has no data; it takes " + std::string(f.format));
  auto length_fault = [&] {
    return v.Refuse(Gs1Refusal::kLength, AiLabel(f.ai) + " takes " + std::string(f.format) + ", got " +
                                             std::to_string(data.size()) +
                                             (data.size() == 1 ? " character" : " characters"));
  };
  // Each component takes its length from the front of what is left (the last,
  // which alone may vary, the rest); an optional one may be absent at the end.
  std::array<std::string_view, 5> parts{};
  std::size_t pos = 0;
  std::size_t used = 0;
  for (std::size_t i = 0; i < f.count; ++i) {
    const Component& c = f.parts[i];
    const std::size_t left = data.size() - pos;
    if (left == 0 && c.optional) break;
    const std::size_t take = c.min == c.max ? c.max : std::min<std::size_t>(left, c.max);
    if (left < c.min || take > left) return length_fault();
    parts[i] = data.substr(pos, take);
    pos += take;
    used = i + 1;
  }
  if (pos != data.size()) return length_fault();

  // Characters, then the linters of each component.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < used; ++i) {
    const Component& c = f.parts[i];
    const std::string_view part = parts[i];
    const std::size_t bad = OutsideCharset(c.charset, part);
    if (bad != std::string_view::npos) {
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
    for (std::size_t l = 0; l < c.linter_count; ++l) {
      const Linter linter = c.linters[l];
      gs1::LintFault fault;
      if (gs1::Lint(linter, part, fault)) continue;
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
    offset += part.size();
  }
  return true;
}

// The length of "(AI)" or "[AI]" at pos: 4 to 6, or 0 when there is none.
std::size_t AiBracketAt(std::string_view text, std::size_t pos, char open, char close) noexcept {
  if (pos >= text.size() || text[pos] != open) return 0;
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos <= 5 && IsDigit(text[end])) ++end;
  const std::size_t digits = end - pos - 1;
  if (end >= text.size() || text[end] != close || digits < 2 || digits > 4) return 0;
  return digits + 2;
}

// One element string of a text, as views of it.
struct ElementView {
  std::string_view ai;
  std::string_view data;
  const AiFormat* format;
  std::size_t at;  // the position of its opening bracket in the text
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
  while (pos < text.size()) {
    const std::size_t head = AiBracketAt(text, pos, open, close);
    if (head == 0) {
      return v.Refuse(Gs1Refusal::kSyntax, "at character " + std::to_string(pos + 1) + " (" + Shown(text[pos]) +
                                               "): an AI is 2 to 4 digits in " + std::string(1, open) +
                                               std::string(1, close));
    }
    const std::size_t at = pos;
    const std::string_view ai = text.substr(pos + 1, head - 2);
    pos += head;
    // The data runs to the next "(AI)"; with square brackets, to the next
    // "[", which no AI's data may hold.
    std::size_t end = pos;
    if (open == '[') {
      const std::size_t next = text.find('[', pos);
      end = next == std::string_view::npos ? text.size() : next;
    } else {
      while (end < text.size() && (text[end] != '(' || AiBracketAt(text, end, open, close) == 0)) ++end;
    }
    const std::string_view data = text.substr(pos, end - pos);
    pos = end;
    const AiFormat* format = gs1::FindAi(ai);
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
    out.e[out.count++] = {ai, data, format, at};
  }
  return true;
}

// True when some element string other than those of AI `self` matches the
// pattern; `found` is the first.
bool Present(const Elements& el, std::string_view pattern, std::string_view self, std::size_t& found) noexcept {
  for (std::size_t j = 0; j < el.count; ++j) {
    if (el.e[j].ai != self && gs1::MatchesPattern(pattern, el.e[j].ai)) {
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
          if (!Present(el, p, el.e[i].ai, found)) {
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
        if (el.e[j].ai == el.e[i].ai || !gs1::MatchesPattern(p, el.e[j].ai)) continue;
        if ((excluded[j] >> i) & 1u) continue;  // the same pair, from the other side
        excluded[i] = static_cast<std::uint16_t>(excluded[i] | (1u << j));
        each(i, AiLabel(f.ai) + " and AI (" + std::string(el.e[j].ai) + ") may not be used together");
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

// Writes the GS1-128 glyph string of checked element strings into the sink.
// Nothing is allocated: every buffer is of the bound of an accepted text.
void WriteSymbol(const Elements& el, GlyphSink& out) noexcept {
  using namespace code128;
  // The data as tokens: FNC1 in first position, the AIs and data, an FNC1
  // after every element string whose AI has no predefined length but the last.
  std::array<char, kMaxTokens> tokens;  // bound: the 48 data characters Parse allows, and the leading FNC1
  std::size_t t = 0;
  tokens[t++] = kFnc1Token;
  for (std::size_t i = 0; i < el.count; ++i) {
    const ElementView& e = el.e[i];
    for (char c : e.ai) tokens[t++] = c;
    for (char c : e.data) tokens[t++] = c;
    if (i + 1 < el.count && !e.format->predefined_length()) tokens[t++] = kFnc1Token;
  }

  // Code sets B and C, the fewest symbols: stay_x[i] is the least number of
  // symbols that draw tokens i onwards when set x is current and the next
  // symbol draws token i; best_x[i] also allows a switch first. FNC1 (value
  // 102) is drawn in either set and keeps set C for the digits after it. All
  // characters of the GS1 sets are in set B.
  constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
  auto digit = [&](std::size_t i) { return i < t && IsDigit(tokens[i]); };
  std::array<int, kMaxTokens + 2> stay_b{}, stay_c{}, best_b{}, best_c{};
  for (std::size_t i = t; i-- > 0;) {
    stay_b[i] = 1 + best_b[i + 1];
    if (tokens[i] == kFnc1Token) {
      stay_c[i] = 1 + best_c[i + 1];
    } else if (digit(i) && digit(i + 1)) {
      stay_c[i] = 1 + best_c[i + 2];
    } else {
      stay_c[i] = kUnreachable;
    }
    best_b[i] = std::min(stay_b[i], 1 + stay_c[i]);
    best_c[i] = std::min(stay_c[i], 1 + stay_b[i]);
  }

  // Through Code 128's writer, which counts the check sum (reduced once, at
  // the end) and adds the check symbol and the stop pattern; without a check
  // per glyph where the sink holds the longest symbol and a byte of padding
  // (the exports' scratch buffer does).
  auto write = [&](auto& writer) {
    bool in_c = stay_c[0] < stay_b[0];
    writer.Start(in_c ? kStartC : kStartB);
    for (std::size_t i = 0; i < t;) {
      if (in_c && stay_c[i] > 1 + stay_b[i]) {
        writer.Put(kCodeB);
        in_c = false;
      } else if (!in_c && stay_b[i] > 1 + stay_c[i]) {
        writer.Put(kCodeC);
        in_c = true;
      }
      if (tokens[i] == kFnc1Token) {
        writer.Put(kFnc1);
        ++i;
      } else if (in_c) {
        writer.Put((tokens[i] - '0') * 10 + (tokens[i + 1] - '0'));
        i += 2;
      } else {
        writer.Put(tokens[i] - 32);
        ++i;
      }
    }
    writer.Finish();
  };
  if (out.capacity() - out.size() > kGs1128MaxGlyphs) {
    code128::ValueWriter<true> writer(out);
    write(writer);
  } else {
    code128::ValueWriter<false> writer(out);
    write(writer);
  }
}

// The human-readable line: "(01) 09501101530003 (17) 270101".
template <class Put>
void WriteLine(const Elements& el, Put&& put) {
  for (std::size_t i = 0; i < el.count; ++i) {
    if (i > 0) put(std::string_view(" "));
    put(std::string_view("("));
    put(el.e[i].ai);
    put(std::string_view(") "));
    put(el.e[i].data);
  }
}

}  // namespace

Gs1Parsed ParseGs1(std::string_view text, const Gs1Options& options) {
  Gs1Parsed parsed;
  Elements el;
  Verdict v{.reason = &parsed.reason};
  if (!Parse(text, el, v)) {
    parsed.refusal = v.refusal;
    return parsed;
  }
  CheckAssociations(el, [&](std::size_t i, std::string message) {
    parsed.associations.push_back({el.e[i].at, std::move(message)});
  });
  if (options.strict && !parsed.associations.empty()) {
    parsed.refusal = Gs1Refusal::kAssociation;
    parsed.reason = parsed.associations.front().message;
    parsed.associations.clear();
    return parsed;
  }
  parsed.elements.reserve(el.count);
  for (std::size_t i = 0; i < el.count; ++i)
    parsed.elements.push_back({std::string(el.e[i].ai), std::string(el.e[i].data)});
  return parsed;
}

Gs1128Symbol EncodeGs1128(std::string_view text, const Gs1Options& options) {
  Gs1128Symbol symbol;
  Elements el;
  Verdict v{.reason = &symbol.reason};
  if (!Parse(text, el, v)) {
    symbol.refusal = v.refusal;
    return symbol;
  }
  CheckAssociations(el, [&](std::size_t i, std::string message) {
    symbol.associations.push_back({el.e[i].at, std::move(message)});
  });
  if (options.strict && !symbol.associations.empty()) {
    symbol.refusal = Gs1Refusal::kAssociation;
    symbol.reason = symbol.associations.front().message;
    symbol.associations.clear();
    return symbol;
  }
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
