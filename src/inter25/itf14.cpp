// ITF-14: a GTIN-14 drawn in Interleaved 2 of 5, its check digit computed
// from 13 digits or verified on 14.
#include "kavrel/ean_family.hpp"
#include "kavrel/inter25.hpp"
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

}  // namespace kavrel
