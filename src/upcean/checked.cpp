// SPDX-License-Identifier: Apache-2.0
// UPC-A, EAN-13, EAN-8 and UPC-E with their check digit verified when it is
// given, and UPC-A numbers compressed to UPC-E.
#include <array>

#include "kavrel/ean_family.hpp"
#include "kavrel/upcean.hpp"
#include "upcean/gtin.hpp"

namespace kavrel {

namespace {

using namespace gtin;

struct FullCode {
  std::size_t length;      // digits of the code, check digit included
  std::string_view needs;  // what a text of another length is told
  std::string (*encode)(std::string_view without_check);
};

constexpr FullCode kUpcA{.length = 12, .needs = "11 digits, or 12 with the check digit", .encode = UpcA};
constexpr FullCode kEan13{.length = 13, .needs = "12 digits, or 13 with the check digit", .encode = Ean13};
constexpr FullCode kEan8{.length = 8, .needs = "7 digits, or 8 with the check digit", .encode = Ean8};

// The short text goes to the encoder as the export takes it; the full code
// must be digits, and its check digit right.
EncodeResult EncodeChecked(std::string_view text, const FullCode& code) {
  EncodeResult r;
  if (text.size() + 1 == code.length) {
    r.glyphs = code.encode(text);
    if (r.glyphs.empty()) return Refused("needs a digit first, which chooses the parity of the left half");
    if (FirstNonDigit(text) == std::string_view::npos) r.digits = std::string(text) + CheckDigit(text);
    return r;
  }
  if (text.size() != code.length) return WrongLength(code.needs, text.size());
  if (const std::size_t at = FirstNonDigit(text); at != std::string_view::npos) return NotADigit(text, at);
  const std::string_view body = text.substr(0, code.length - 1);
  const char right = CheckDigit(body);
  if (text.back() != right) return WrongCheckDigit(text, right);
  r.glyphs = code.encode(body);
  r.digits = std::string(text);
  return r;
}

}  // namespace

EncodeResult CheckedUpcA(std::string_view text) { return EncodeChecked(text, kUpcA); }
EncodeResult CheckedEan13(std::string_view text) { return EncodeChecked(text, kEan13); }
EncodeResult CheckedEan8(std::string_view text) { return EncodeChecked(text, kEan8); }

// The four zero-suppression rules, tried in the order of the sixth UPC-E
// digit that marks them; the first that fits is the one UPC-E uses, and the
// expansion of the result must give the number back.
std::string CompressUpcA(std::string_view a) {
  if (a.size() != 11 || FirstNonDigit(a) != std::string_view::npos || a[0] != '0') return {};
  auto zeros = [&](std::size_t from, std::size_t count) {
    return a.substr(from, count).find_first_not_of('0') == std::string_view::npos;
  };
  std::string six;
  if (a[3] <= '2' && zeros(4, 4)) {
    // manufacturer X1 X2 X6 0 0, product 0 0 X3 X4 X5
    six = {a[1], a[2], a[8], a[9], a[10], a[3]};
  } else if (zeros(4, 5)) {
    // manufacturer X1 X2 X3 0 0, product 0 0 0 X4 X5
    six = {a[1], a[2], a[3], a[9], a[10], '3'};
  } else if (zeros(5, 5)) {
    // manufacturer X1 X2 X3 X4 0, product 0 0 0 0 X5
    six = {a[1], a[2], a[3], a[4], a[10], '4'};
  } else if (zeros(6, 4) && a[10] >= '5') {
    // manufacturer X1 X2 X3 X4 X5, product 0 0 0 0 X6 with X6 from 5 to 9
    six = {a[1], a[2], a[3], a[4], a[5], a[10]};
  } else {
    return {};
  }
  return upcean::View(upcean::UpcEExpand(six)) == a ? six : std::string();
}

EncodeResult CheckedUpcE(std::string_view text) {
  EncodeResult r;
  if (text.size() == 6) {
    r.glyphs = UpcE(text);
    if (FirstNonDigit(text) == std::string_view::npos) {
      r.digits = "0" + std::string(text) + CheckDigit(upcean::View(upcean::UpcEExpand(text)));
      // Drawn as they are; the notice names the form of their UPC-A number.
      const std::string canonical = CompressUpcA(upcean::View(upcean::UpcEExpand(text)));
      if (canonical != text)
        r.notices.push_back(
            {.kind = NoticeKind::kNotZeroSuppressed, .position = 0, .count = 6, .characters = canonical});
    }
    return r;
  }
  if (text.size() != 11 && text.size() != 12)
    return WrongLength("6 digits, or a UPC-A number of 11 digits or 12 with the check digit", text.size());
  if (const std::size_t at = FirstNonDigit(text); at != std::string_view::npos) return NotADigit(text, at);
  const std::string_view number = text.substr(0, 11);
  const char check = CheckDigit(number);
  if (text.size() == 12 && text.back() != check) return WrongCheckDigit(text, check);
  if (number[0] != '0')
    return Refused("UPC-E draws number system 0 only, and " + std::string(number) + " begins with " +
                   std::string(1, number[0]));
  const std::string six = CompressUpcA(number);
  if (six.empty())
    return Refused("cannot compress " + std::string(number) +
                   " to UPC-E: its zeros are not where a zero-suppression rule puts them");
  r.glyphs = UpcE(six);
  r.digits = "0" + six + check;
  return r;
}

}  // namespace kavrel
