// SPDX-License-Identifier: Apache-2.0
#include "kavrel/imb.hpp"

#include <array>
#include <string>

#include "imb/imb_code.hpp"
#include "imb/imb_row.hpp"

namespace kavrel {

namespace {

enum class Fault : std::uint8_t {
  kNone,
  kNotDigit,        // a character that is neither digit nor separator
  kLoneSeparator,   // a hyphen or space that does not stand between two digits
  kLength,          // not 20, 25, 29 or 31 digits in all
  kTrackingLength,  // the tracking code given apart is not 20 digits
  kRoutingLength,   // the routing code given apart is not 0, 5, 9 or 11 digits
  kServiceDigit,    // the second digit above 4
};

// The digits of a code, read once; what is wrong with it, if anything.
struct Digits {
  std::array<char, 32> digits{};  // 31 digits at most; one more marks "too many"
  std::size_t count = 0;          // digits seen, counted on past the 32 kept
  Fault fault = Fault::kNone;
  std::size_t position = 0;  // of the fault, counted from 1 in its part
  char character = 0;
  std::string_view part = {};  // the part the fault is in, when the parts came apart
};

// Appends the digits of a part, a single hyphen or space allowed between any
// two of them.
void ReadDigits(std::string_view text, std::string_view part, Digits& d) noexcept {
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
    if (separator && after_digit && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9') {
      after_digit = false;
      continue;
    }
    d.fault = separator ? Fault::kLoneSeparator : Fault::kNotDigit;
    d.position = i + 1;
    d.character = c;
    d.part = part;
    return;
  }
}

bool LengthFits(std::size_t n) noexcept { return n == 20 || n == 25 || n == 29 || n == 31; }

// The whole code, or the tracking code and the routing code apart.
Digits Read(std::string_view text, std::optional<std::string_view> routing) noexcept {
  Digits d;
  ReadDigits(text, routing ? "tracking code" : "", d);
  if (d.fault != Fault::kNone) return d;
  if (routing) {
    if (d.count != 20) {
      d.fault = Fault::kTrackingLength;
      return d;
    }
    ReadDigits(*routing, "routing code", d);
    if (d.fault != Fault::kNone) return d;
    if (!LengthFits(d.count)) {
      d.fault = Fault::kRoutingLength;
      return d;
    }
  }
  if (!LengthFits(d.count)) {
    d.fault = Fault::kLength;
  } else if (d.digits[1] > '4') {
    d.fault = Fault::kServiceDigit;
  }
  return d;
}

// The refusal in words.
std::string Describe(const Digits& d) {
  const std::string at =
      "position " + std::to_string(d.position) + (d.part.empty() ? "" : " of the " + std::string(d.part));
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
    case Fault::kTrackingLength: return "the tracking code is 20 digits, not " + std::to_string(d.count);
    case Fault::kRoutingLength: return "the routing code is 0, 5, 9 or 11 digits, not " + std::to_string(d.count - 20);
    case Fault::kServiceDigit:
      return "the second digit of the tracking code is 0 to 4, not " + std::string(1, d.digits[1]);
    case Fault::kNone: break;
  }
  return {};
}

// The 65 glyphs of an accepted code.
void PutBars(const Digits& d, GlyphSink& out) noexcept {
  const std::string_view all(d.digits.data(), d.count);
  const std::array<char, kImbBars> bars = imb::Encode(all.substr(0, 20), all.substr(20));
  out.Put(std::string_view(bars.data(), bars.size()));
}

EncodeResult ResultOf(const Digits& d) {
  EncodeResult r;
  if (d.fault != Fault::kNone) {
    r.refusal = Describe(d);
    return r;
  }
  char buffer[kImbBars];
  GlyphSink sink(buffer, sizeof buffer);
  PutBars(d, sink);
  r.glyphs.assign(sink.view());
  r.digits.assign(d.digits.data(), d.count);
  return r;
}

}  // namespace

std::optional<std::size_t> ImbMaxGlyphs(std::size_t) noexcept { return kImbBars; }

EncodeResult Imb(std::string_view text) { return ResultOf(Read(text, std::nullopt)); }

EncodeResult Imb(std::string_view tracking, std::string_view routing) { return ResultOf(Read(tracking, routing)); }

bool EncodeImb(std::string_view text, GlyphSink& out) noexcept {
  const Digits d = Read(text, std::nullopt);
  if (d.fault != Fault::kNone) return false;
  PutBars(d, out);
  return true;
}

namespace imb {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  const Digits d = Read(text, options.routing.empty() ? std::nullopt : std::optional(options.routing));
  if (d.fault != Fault::kNone) {
    if (report != nullptr) report->refusal = Describe(d);
    return;
  }
  PutBars(d, out);
}

}  // namespace imb

}  // namespace kavrel
