// SPDX-License-Identifier: Apache-2.0
// ITF-14: a GTIN-14 drawn in Interleaved 2 of 5, its check digit computed
// from 13 digits or verified on 14. One rule accepts the text, one writer
// draws it; Itf14 adds the reason of a refusal.
#include <array>
#include <cstring>

#include "kavrel/ean_family.hpp"
#include "kavrel/inter25.hpp"
#include "upcean/family_glyphs.hpp"
#include "upcean/gtin.hpp"

namespace kavrel {

namespace {

// What the acceptance rule says of a text.
enum class Itf14Fault { kNone, kLength, kNotDigit, kCheckDigit };

struct Itf14Check {
  Itf14Fault fault;
  std::size_t at = 0;  // kNotDigit: the first character that is not a digit
  char right = 0;      // the check digit of the first 13 digits
};

constexpr Itf14Check CheckItf14(std::string_view text) noexcept {
  using namespace gtin;
  if (text.size() != 13 && text.size() != 14) return {Itf14Fault::kLength};
  if (const std::size_t at = FirstNonDigit(text); at != std::string_view::npos) return {Itf14Fault::kNotDigit, at};
  const char right = CheckDigit(text.substr(0, 13));
  if (text.size() == 14 && text.back() != right) return {Itf14Fault::kCheckDigit, 0, right};
  return {Itf14Fault::kNone, 0, right};
}

}  // namespace

// The fourteen digits (the text's, or its 13 and the check digit) drawn as
// Interleaved 2 of 5 without a check of its own: an even count, so no
// leading "0"; start, 7 pairs, stop.
void family::EncodeItf14(std::string_view text, GlyphSink& out) noexcept {
  const Itf14Check c = CheckItf14(text);
  if (c.fault != Itf14Fault::kNone) return;
  std::array<char, 14> digits;
  std::memcpy(digits.data(), text.data(), 13);
  digits[13] = c.right;
  EncodeInter25({digits.data(), digits.size()}, {.check = false}, out);
}

EncodeResult Itf14(std::string_view text) {
  using namespace gtin;
  const Itf14Check c = CheckItf14(text);
  switch (c.fault) {
    case Itf14Fault::kLength: return WrongLength("13 digits, or 14 with the check digit", text.size());
    case Itf14Fault::kNotDigit: return NotADigit(text, c.at);
    case Itf14Fault::kCheckDigit: return WrongCheckDigit(text, c.right);
    case Itf14Fault::kNone: break;
  }
  EncodeResult r;
  r.digits = std::string(text.substr(0, 13)) + c.right;
  r.glyphs = EncodeToString(16, [&](GlyphSink& out) { family::EncodeItf14(text, out); });
  return r;
}

}  // namespace kavrel
