// ITF-14: a GTIN-14 drawn in Interleaved 2 of 5, its check digit computed
// from 13 digits or verified on 14.
#include <array>
#include <cstring>

#include "kavrel/ean_family.hpp"
#include "kavrel/inter25.hpp"
#include "upcean/family_glyphs.hpp"
#include "upcean/gtin.hpp"

namespace kavrel {

CodeResult Itf14(std::string_view text) {
  using namespace gtin;
  if (text.size() != 13 && text.size() != 14)
    return WrongLength("13 digits, or 14 with the check digit", text.size());
  if (const std::size_t at = FirstNonDigit(text); at != std::string_view::npos) return NotADigit(text, at);
  const std::string_view body = text.substr(0, 13);
  const char right = CheckDigit(body);
  if (text.size() == 14 && text.back() != right) return WrongCheckDigit(text, right);
  CodeResult r;
  r.digits = std::string(body) + right;
  // Fourteen digits: an even count, so no leading "0"; start, 7 pairs, stop.
  r.glyphs = Inter25(r.digits, {.check = false});
  return r;
}

// The same acceptance as Itf14; the fourteen digits (the text's, or its 13
// and the check digit) drawn as Interleaved 2 of 5 without a check of its own.
void family::EncodeItf14(std::string_view text, GlyphSink& out) noexcept {
  using namespace gtin;
  if (text.size() != 13 && text.size() != 14) return;
  if (FirstNonDigit(text) != std::string_view::npos) return;
  const char right = CheckDigit(text.substr(0, 13));
  if (text.size() == 14 && text.back() != right) return;
  std::array<char, 14> digits;
  std::memcpy(digits.data(), text.data(), 13);
  digits[13] = right;
  EncodeInter25({digits.data(), digits.size()}, {.check = false}, out);
}

}  // namespace kavrel
