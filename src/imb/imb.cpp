#include "kavrel/imb.hpp"

#include <array>
#include <string>

#include "imb/imb_code.hpp"
#include "imb/imb_row.hpp"

namespace kavrel {

namespace {

enum class Fault : std::uint8_t { kNone, kNotDigit, kLoneSeparator, kLength, kServiceDigit };

// The digits of a text, read once: at most 31 are kept (more is a fault of
// length, whatever follows).
struct Digits {
  std::array<char, 32> digits{};  // 31 digits at most; one more marks "too many"
  std::size_t count = 0;          // digits seen, counted on past the 32 kept
  Fault fault = Fault::kNone;
  std::size_t position = 0;  // of the fault, counted from 1
  char character = 0;
};

// Digits, with a single hyphen or space between any two of them.
void ReadDigits(std::string_view text, Digits& d) {
  bool after_digit = false;  // the last character was a digit
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (d.count < d.digits.size()) d.digits[d.count] = c;
      ++d.count;
      after_digit = true;
      continue;
    }
    const bool separator = c == '-' || c == ' ';
    // A separator must follow a digit and be followed by one.
    if (separator && after_digit && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      after_digit = false;
      continue;
    }
    d.fault = separator ? Fault::kLoneSeparator : Fault::kNotDigit;
    d.position = i + 1;
    d.character = c;
    return;
  }
}

bool LengthFits(std::size_t n) { return n == 20 || n == 25 || n == 29 || n == 31; }

// The refusal in words; `part` names the part the text is ("routing code"),
// empty for the whole code.
std::string Describe(const Digits& d, std::string_view part) {
  const std::string at =
      "position " + std::to_string(d.position) + (part.empty() ? "" : " of the " + std::string(part));
  auto shown = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 32 && u < 127 ? "\"" + std::string(1, c) + "\"" : "code " + std::to_string(u);
  };
  switch (d.fault) {
    case Fault::kNotDigit: return "not a digit at " + at + ": " + shown(d.character);
    case Fault::kLoneSeparator: return shown(d.character) + " at " + at + " does not stand between two digits";
    case Fault::kLength:
      return "the tracking code is 20 digits and the routing code 0, 5, 9 or 11, which makes 20, 25, 29 or 31; "
             "the text has " +
             std::to_string(d.count) + " digit(s)";
    case Fault::kServiceDigit:
      return "the second digit of the tracking code is 0 to 4, not " + std::string(1, d.digits[1]);
    case Fault::kNone: break;
  }
  return {};
}

void CheckDigits(Digits& d) {
  if (d.fault != Fault::kNone) return;
  if (!LengthFits(d.count)) {
    d.fault = Fault::kLength;
  } else if (d.digits[1] > '4') {
    d.fault = Fault::kServiceDigit;
  }
}

std::array<char, kImbBars> BarsOf(const Digits& d) noexcept {
  const std::string_view all(d.digits.data(), d.count);
  return imb::Encode(all.substr(0, 20), all.substr(20));
}

CodeResult FromDigits(const Digits& d, std::string_view part) {
  CodeResult r;
  if (d.fault != Fault::kNone) {
    r.refusal = Describe(d, part);
    return r;
  }
  const std::array<char, kImbBars> bars = BarsOf(d);
  r.glyphs.assign(bars.data(), bars.size());
  r.digits.assign(d.digits.data(), d.count);
  return r;
}

}  // namespace

std::optional<std::size_t> ImbMaxGlyphs(std::size_t) noexcept { return kImbBars; }

CodeResult Imb(std::string_view text) {
  Digits d;
  ReadDigits(text, d);
  CheckDigits(d);
  return FromDigits(d, "");
}

CodeResult Imb(std::string_view tracking, std::string_view routing) {
  Digits t;
  ReadDigits(tracking, t);
  if (t.fault != Fault::kNone) return FromDigits(t, "tracking code");
  if (t.count != 20) {
    CodeResult r;
    r.refusal = "the tracking code is 20 digits, not " + std::to_string(t.count);
    return r;
  }
  // The routing code's digits follow the tracking code's.
  Digits r = t;
  ReadDigits(routing, r);
  if (r.fault != Fault::kNone) return FromDigits(r, "routing code");
  if (!LengthFits(r.count)) {
    CodeResult out;
    out.refusal = "the routing code is 0, 5, 9 or 11 digits, not " + std::to_string(r.count - 20);
    return out;
  }
  CheckDigits(r);
  return FromDigits(r, "");
}

bool EncodeImb(std::string_view text, GlyphSink& out) noexcept {
  Digits d;
  ReadDigits(text, d);
  CheckDigits(d);
  if (d.fault != Fault::kNone) return false;
  const std::array<char, kImbBars> bars = BarsOf(d);
  out.Put(std::string_view(bars.data(), bars.size()));
  return true;
}

namespace imb {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  Digits d;
  ReadDigits(text, d);
  CheckDigits(d);
  if (d.fault != Fault::kNone) {
    report.refusal = "Intelligent Mail barcode: " + Describe(d, "");
    return;
  }
  const std::array<char, kImbBars> bars = BarsOf(d);
  out.Put(std::string_view(bars.data(), bars.size()));
}

}  // namespace imb

}  // namespace kavrel
