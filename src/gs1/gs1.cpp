#include "kavrel/gs1.hpp"

#include <array>
#include <cstdint>
#include <limits>

#include "ascii/ascii.hpp"
#include "code128/code128_table.hpp"
#include "gs1/ai_table.hpp"
#include "gs1/gs1_row.hpp"

namespace kavrel {
namespace {

// A character as a message shows it: itself when printable, else its code.
std::string Shown(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  if (code >= 32 && code < 127) return std::string("'") + ch + "'";
  return "byte " + std::to_string(code);
}

using gs1::AiFormat;
using gs1::Charset;
using gs1::Check;
using gs1::Component;

using ascii::IsDigit;

// The GS1 AI encodable character set 82.
constexpr bool InCset82(char c) noexcept {
  constexpr std::string_view kPunctuation = "!\"%&'()*+,-./:;<=>?_";
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || kPunctuation.find(c) != std::string_view::npos;
}
constexpr bool InCset39(char c) noexcept { return IsDigit(c) || (c >= 'A' && c <= 'Z') || c == '#' || c == '-' || c == '/'; }
constexpr bool InCset64(char c) noexcept {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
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

int Number(std::string_view digits) noexcept {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// The GS1 modulo-10 check digit of the digits before it: weight 3 on the
// digit next to it and on every second one before that, weight 1 on the rest.
char CheckDigitOf(std::string_view digits) noexcept {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};

// Days in a month of a year; a two-digit year is of the century the GS1
// rules give it for any date in use, in which every fourth year is a leap year.
int DaysIn(int month, int year) noexcept {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

// What is wrong with a date of year `year` (two or four digits) and the
// digits MMDD, or nothing.
std::optional<std::string> DateFault(int year, std::string_view mmdd, bool day_zero_allowed) {
  const int month = Number(mmdd.substr(0, 2));
  const int day = Number(mmdd.substr(2, 2));
  if (month < 1 || month > 12) return "month " + std::string(mmdd.substr(0, 2));
  if (day == 0) {
    if (day_zero_allowed) return std::nullopt;
    return std::string("day 00");
  }
  if (day > DaysIn(month, year)) {
    return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " has no day " + std::string(mmdd.substr(2, 2));
  }
  return std::nullopt;
}

std::optional<std::string> TimeFault(std::string_view hh, std::string_view mm) {
  if (Number(hh) > 23) return "hour " + std::string(hh);
  if (!mm.empty() && Number(mm) > 59) return "minute " + std::string(mm);
  return std::nullopt;
}

// What is wrong with the digits of a component under its check, or nothing.
// The digits are of the component's length.
std::optional<std::string> CheckFault(Check check, std::string_view d) {
  switch (check) {
    case Check::kNone:
    case Check::kCheckDigit:
    case Check::kYesNo:
      return std::nullopt;
    case Check::kYymmdd:
      return DateFault(Number(d.substr(0, 2)), d.substr(2, 4), false);
    case Check::kYymmd0:
      return DateFault(Number(d.substr(0, 2)), d.substr(2, 4), true);
    case Check::kYymmddhh:
      if (auto f = DateFault(Number(d.substr(0, 2)), d.substr(2, 4), false)) return f;
      return TimeFault(d.substr(6, 2), {});
    case Check::kYymmddhhmm:
      if (auto f = DateFault(Number(d.substr(0, 2)), d.substr(2, 4), false)) return f;
      return TimeFault(d.substr(6, 2), d.substr(8, 2));
    case Check::kHhmm:
      return TimeFault(d.substr(0, 2), d.substr(2, 2));
    case Check::kMinuteSecond:
      if (d.size() != 2 && d.size() != 4) return "minutes and seconds are MM or MMSS, not " + std::to_string(d.size()) + " digits";
      if (Number(d.substr(0, 2)) > 59) return "minute " + std::string(d.substr(0, 2));
      if (d.size() == 4 && Number(d.substr(2, 2)) > 59) return "second " + std::string(d.substr(2, 2));
      return std::nullopt;
    case Check::kYyyymmdd:
      return DateFault(Number(d.substr(0, 4)), d.substr(4, 4), false);
    case Check::kYyyymmddhhmm:
      if (auto f = DateFault(Number(d.substr(0, 4)), d.substr(4, 4), false)) return f;
      return TimeFault(d.substr(8, 2), d.substr(10, 2));
  }
  return std::nullopt;
}

// The AI's format in the notation of the GS1 tables: "N14", "X..20",
// "N13 [X..17]".
std::string FormatOf(const AiFormat& f) {
  std::string out;
  for (std::size_t i = 0; i < f.count; ++i) {
    const Component& c = f.parts[i];
    if (i > 0) out += ' ';
    if (c.optional) out += '[';
    switch (c.charset) {
      case Charset::kNumeric: out += 'N'; break;
      case Charset::kCset82: out += 'X'; break;
      case Charset::kCset39: out += 'Y'; break;
      case Charset::kCset64: out += 'Z'; break;
    }
    if (c.min == c.max) {
      out += std::to_string(c.max);
    } else {
      if (c.min > 1) out += std::to_string(c.min);
      out += ".." + std::to_string(c.max);
    }
    if (c.optional) out += ']';
  }
  return out;
}

struct Fault {
  Gs1Refusal refusal;
  std::string reason;
};

std::string AiLabel(std::string_view ai) { return "AI (" + std::string(ai) + ")"; }

// Checks the data of one element string against its AI's format.
std::optional<Fault> CheckElement(const AiFormat& f, std::string_view data) {
  const std::string label = AiLabel(f.ai);
  if (data.empty()) return Fault{Gs1Refusal::kLength, label + " has no data; it takes " + FormatOf(f)};
  auto length_fault = [&] {
    return Fault{Gs1Refusal::kLength, label + " takes " + FormatOf(f) + ", got " + std::to_string(data.size()) +
                                          (data.size() == 1 ? " character" : " characters")};
  };
  // Split the data into its components: fixed ones take their length, the
  // last variable one the rest; an optional one may be absent at the end.
  std::array<std::string_view, 3> parts{};
  std::size_t pos = 0;
  std::size_t used = 0;
  for (std::size_t i = 0; i < f.count; ++i) {
    const Component& c = f.parts[i];
    const std::size_t left = data.size() - pos;
    if (left == 0 && c.optional) break;
    std::size_t take = c.min == c.max ? c.max : left;
    if (left < c.min || take > c.max || take > left) return length_fault();
    parts[i] = data.substr(pos, take);
    pos += take;
    used = i + 1;
  }
  if (pos != data.size()) return length_fault();

  // Characters, then the checks of each component.
  std::size_t offset = 0;
  for (std::size_t i = 0; i < used; ++i) {
    const Component& c = f.parts[i];
    const std::string_view part = parts[i];
    for (std::size_t k = 0; k < part.size(); ++k) {
      const char ch = part[k];
      bool fits = false;
      switch (c.charset) {
        case Charset::kNumeric: fits = IsDigit(ch); break;
        case Charset::kCset82: fits = InCset82(ch); break;
        case Charset::kCset39: fits = InCset39(ch); break;
        case Charset::kCset64:
          // "=" pads the end only.
          fits = InCset64(ch) || (ch == '=' && part.find_first_not_of('=', k) == std::string_view::npos && k > 0);
          break;
      }
      if (!fits) {
        return Fault{Gs1Refusal::kCharacter, label + ": " + Shown(ch) + " at character " +
                                                 std::to_string(offset + k + 1) + " of its data is not " +
                                                 std::string(CharsetName(c.charset))};
      }
    }
    if (c.check == Check::kCheckDigit) {
      const char right = CheckDigitOf(part.substr(0, part.size() - 1));
      if (part.back() != right) {
        return Fault{Gs1Refusal::kCheckDigit, label + ": check digit " + std::string(1, part.back()) +
                                                  " is wrong; the right check digit is " + std::string(1, right)};
      }
    } else if (c.check == Check::kYesNo) {
      if (part != "0" && part != "1") {
        return Fault{Gs1Refusal::kCharacter, label + ": " + std::string(part) + " is neither 0 (no) nor 1 (yes)"};
      }
    } else if (const std::optional<std::string> fault = CheckFault(c.check, part)) {
      return Fault{Gs1Refusal::kDate, label + ": " + std::string(part) + " is not a valid date or time (" + *fault + ")"};
    }
    offset += part.size();
  }
  return std::nullopt;
}

Gs1Parsed Refuse(Gs1Refusal refusal, std::string reason) {
  Gs1Parsed p;
  p.refusal = refusal;
  p.reason = std::move(reason);
  return p;
}

// The length of "(AI)" or "[AI]" at pos: 4 to 6, or 0 when there is none.
std::size_t AiBracketAt(std::string_view text, std::size_t pos, char open, char close) noexcept {
  if (pos >= text.size() || text[pos] != open) return 0;
  std::size_t end = pos + 1;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const std::size_t digits = end - pos - 1;
  if (end >= text.size() || text[end] != close || digits < 2 || digits > 4) return 0;
  return digits + 2;
}

// The FNC1 of the symbol, as a token of the data, and its symbol value in
// all three code sets.
constexpr int kFnc1Token = -1;
constexpr std::int32_t kFnc1Symbol = 102;

}  // namespace

Gs1Parsed ParseGs1(std::string_view text) {
  if (text.empty()) return Refuse(Gs1Refusal::kNoData, "no data: give element strings such as (01)09501101530003");
  const char open = text[0];
  if (open != '(' && open != '[') {
    return Refuse(Gs1Refusal::kSyntax,
                  "the text must begin with an AI in brackets, such as (01) or [01]");
  }
  const char close = open == '(' ? ')' : ']';

  Gs1Parsed parsed;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t head = AiBracketAt(text, pos, open, close);
    if (head == 0) {
      return Refuse(Gs1Refusal::kSyntax, "at character " + std::to_string(pos + 1) + " (" + Shown(text[pos]) +
                                             "): an AI is 2 to 4 digits in " + std::string(1, open) +
                                             std::string(1, close));
    }
    const std::string_view ai = text.substr(pos + 1, head - 2);
    pos += head;
    // The data runs to the next "(AI)"; with square brackets, to the next
    // "[", which no AI's data may hold.
    std::size_t end = pos;
    while (end < text.size()) {
      if (open == '[' ? text[end] == '[' : AiBracketAt(text, end, open, close) != 0) break;
      ++end;
    }
    const std::string_view data = text.substr(pos, end - pos);
    pos = end;
    const AiFormat* format = gs1::FindAi(ai);
    if (format == nullptr) return Refuse(Gs1Refusal::kUnknownAi, "unknown AI (" + std::string(ai) + ")");
    if (std::optional<Fault> fault = CheckElement(*format, data)) return Refuse(fault->refusal, fault->reason);
    // The data characters so far: AIs, data and the separators after every
    // element string before this one whose AI has no predefined length. A
    // text is refused as soon as they pass the limit, so that a long text is
    // never held element by element.
    if (!parsed.elements.empty() && !gs1::HasPredefinedLength(parsed.elements.back().ai)) ++count;
    count += ai.size() + data.size();
    if (count > kGs1MaxDataCharacters) {
      return Refuse(Gs1Refusal::kTooLong, std::to_string(count) + " data characters by the end of AI (" +
                                              std::string(ai) + "), AIs and separators counted; a GS1-128 symbol holds " +
                                              std::to_string(kGs1MaxDataCharacters) + " at most");
    }
    parsed.elements.push_back({std::string(ai), std::string(data)});
  }
  return parsed;
}

Gs1128Symbol EncodeGs1128(std::string_view text) {
  using namespace code128;
  Gs1128Symbol symbol;
  Gs1Parsed parsed = ParseGs1(text);
  if (!parsed.ok()) {
    symbol.refusal = parsed.refusal;
    symbol.reason = std::move(parsed.reason);
    return symbol;
  }

  // The data as tokens: FNC1 in first position, the AIs and data, an FNC1
  // after every element string whose AI has no predefined length but the last.
  std::vector<int> tokens{kFnc1Token};
  for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
    const Gs1Element& e = parsed.elements[i];
    for (char c : e.ai) tokens.push_back(c);
    for (char c : e.data) tokens.push_back(c);
    if (i + 1 < parsed.elements.size() && !gs1::HasPredefinedLength(e.ai)) tokens.push_back(kFnc1Token);
    if (!symbol.human_readable.empty()) symbol.human_readable += ' ';
    symbol.human_readable += "(" + e.ai + ") " + e.data;
  }

  // Code sets B and C, the fewest symbols: stay[s][i] is the least number of
  // symbols that draw tokens i onwards when set s is current and the next
  // symbol draws token i; best[s][i] also allows a switch first. FNC1 (value
  // 102) is drawn in either set and keeps set C for the digits after it. All
  // characters of the GS1 sets are in set B.
  const std::size_t t = tokens.size();
  constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
  auto digit = [&](std::size_t i) { return i < t && tokens[i] != kFnc1Token && IsDigit(static_cast<char>(tokens[i])); };
  std::vector<int> stay_b(t + 1, 0), stay_c(t + 1, 0), best_b(t + 1, 0), best_c(t + 1, 0);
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

  std::vector<int> values;
  bool in_c = stay_c[0] < stay_b[0];
  values.push_back(in_c ? kStartC : kStartB);
  for (std::size_t i = 0; i < t;) {
    if (in_c && stay_c[i] > 1 + stay_b[i]) {
      values.push_back(kCodeB);
      in_c = false;
    } else if (!in_c && stay_b[i] > 1 + stay_c[i]) {
      values.push_back(kCodeC);
      in_c = true;
    }
    if (tokens[i] == kFnc1Token) {
      values.push_back(kFnc1Symbol);
      ++i;
    } else if (in_c) {
      values.push_back(FindSymbolByPair(static_cast<char>(tokens[i]), static_cast<char>(tokens[i + 1])));
      i += 2;
    } else {
      values.push_back(FindSymbolBySetB(static_cast<char>(tokens[i])));
      ++i;
    }
  }

  // The check symbol: the start value plus every later value times its position.
  int total = values[0];
  for (std::size_t i = 1; i < values.size(); ++i) total = (total + values[i] * static_cast<int>(i % 103)) % 103;
  values.push_back(total);

  symbol.glyphs.reserve(3 * values.size() + kStopPattern.size());
  for (int v : values) {
    const auto& glyphs = Code128Table[static_cast<std::size_t>(FindSymbolByValue(v))].glyphs;
    symbol.glyphs.append(glyphs.data(), glyphs.size());
  }
  symbol.glyphs += kStopPattern;
  return symbol;
}

std::string Gs1128(std::string_view text) { return EncodeGs1128(text).glyphs; }

std::string Gs1128Text(std::string_view text) { return EncodeGs1128(text).human_readable; }

std::optional<std::size_t> Gs1128MaxGlyphs(std::size_t) noexcept { return kGs1128MaxGlyphs; }

void EncodeGs1128(std::string_view text, GlyphSink& out) { out.Put(EncodeGs1128(text).glyphs); }

void EncodeGs1128Text(std::string_view text, GlyphSink& out) { out.Put(EncodeGs1128(text).human_readable); }

namespace gs1 {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  Gs1128Symbol symbol = EncodeGs1128(text);
  if (!symbol.ok()) {
    report.refusal = std::move(symbol.reason);
    return;
  }
  out.Put(symbol.glyphs);
}

}  // namespace gs1

}  // namespace kavrel
