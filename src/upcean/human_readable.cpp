// SPDX-License-Identifier: Apache-2.0
// The human-readable text of the EAN/UPC family and ITF-14 as GS1 prints it:
// the digits the symbol draws, check digit included, in their groups.
#include "upcean/human_readable.hpp"

#include <array>
#include <string>

#include "kavrel/ean_family.hpp"
#include "upcean/gtin.hpp"
#include "upcean/upcean_tables.hpp"

namespace kavrel::upcean {

namespace {

using gtin::CheckDigit;

std::string Cut(std::string_view d, std::size_t at, std::size_t n) { return std::string(d.substr(at, n)); }

// The ranges of the registration group 978-0 (English language): a
// registrant element of 2 to 7 digits after the group digit, chosen by the
// first seven digits after it (ISBN International Agency, registration
// group and registrant ranges). Other groups are left without hyphens
// between group, registrant and publication.
struct RegistrantRange {
  std::string_view first;  // the seven digits after the group element, inclusive
  std::string_view last;
  std::size_t length;  // digits of the registrant element
};
constexpr std::array<RegistrantRange, 6> kGroup9780 = {{
    {"0000000", "1999999", 2},
    {"2000000", "6999999", 3},
    {"7000000", "8499999", 4},
    {"8500000", "8999999", 5},
    {"9000000", "9499999", 6},
    {"9500000", "9999999", 7},
}};
constexpr bool RangesCoverAll() {
  for (std::size_t i = 1; i < kGroup9780.size(); ++i) {
    std::string_view prev = kGroup9780[i - 1].last, next = kGroup9780[i].first;
    if (!(prev < next) || prev.size() != 7 || next.size() != 7) return false;
  }
  return kGroup9780.front().first == "0000000" && kGroup9780.back().last == "9999999";
}
static_assert(RangesCoverAll());

// "978-0-201-37962-4" where the ranges are known, else the 13 digits as they are.
std::string HyphenatedIsbn(std::string_view d) {
  if (d.substr(0, 4) != "9780") return std::string(d);
  const std::string_view seven = d.substr(4, 7);
  for (const RegistrantRange& r : kGroup9780)
    if (seven >= r.first && seven <= r.last)
      return Cut(d, 0, 3) + "-" + Cut(d, 3, 1) + "-" + Cut(d, 4, r.length) + "-" + Cut(d, 4 + r.length, 8 - r.length) +
             "-" + Cut(d, 12, 1);
  return std::string(d);
}

// The 13 digits of an EAN-13 in their three groups.
std::string Ean13Line(std::string_view d) { return Cut(d, 0, 1) + " " + Cut(d, 1, 6) + " " + Cut(d, 7, 6); }

// A short form (its check digit computed as the encoder does) or a full
// code (verified by the encoder).
std::string WithCheck(std::string_view text, std::size_t short_length) {
  if (text.size() != short_length) return std::string(text);
  return std::string(text) + CheckDigit(text);
}

}  // namespace

HumanReadableText FamilyLine(Symbology symbology, std::string_view text, const EncodeOptions& options) {
  HumanReadableText t;
  switch (symbology) {
    case Symbology::kUpcA: {
      const std::string d = WithCheck(text, 11);
      t.line = Cut(d, 0, 1) + " " + Cut(d, 1, 5) + " " + Cut(d, 6, 5) + " " + Cut(d, 11, 1);
      break;
    }
    case Symbology::kUpcE: {
      std::string six(text);
      if (text.size() != 6) six = CompressUpcA(text.substr(0, 11));
      if (six.size() != 6) return t;
      const UpcEExpansion a = UpcEExpand(six);
      t.line = "0 " + six + " " + CheckDigit(View(a).substr(0, 11));
      break;
    }
    case Symbology::kEan13: t.line = Ean13Line(WithCheck(text, 12)); break;
    case Symbology::kEan8: {
      const std::string d = WithCheck(text, 7);
      t.line = Cut(d, 0, 4) + " " + Cut(d, 4, 4);
      break;
    }
    case Symbology::kEan2:
    case Symbology::kEan5: t.addon = std::string(text); return t;
    case Symbology::kIsbn: {
      const EncodeResult r = IsbnToEan13(text);
      if (!r.ok()) return t;
      t.line = Ean13Line(r.digits);
      t.above = "ISBN " + HyphenatedIsbn(r.digits);
      break;
    }
    case Symbology::kIssn: {
      const EncodeResult r = IssnToEan13(text, options.variant.empty() ? std::string_view("00") : options.variant);
      if (!r.ok()) return t;
      t.line = Ean13Line(r.digits);
      const std::string seven = r.digits.substr(3, 7);
      t.above = "ISSN " + seven.substr(0, 4) + "-" + seven.substr(4) + gtin::Mod11CheckCharacter(seven);
      break;
    }
    case Symbology::kItf14: {
      const std::string d = WithCheck(text, 13);
      t.line = Cut(d, 0, 1) + " " + Cut(d, 1, 2) + " " + Cut(d, 3, 5) + " " + Cut(d, 8, 5) + " " + Cut(d, 13, 1);
      return t;
    }
    default: return t;
  }
  if (symbology != Symbology::kEan8) t.addon = std::string(options.addon);
  return t;
}

std::optional<char> Gs1CheckDigit(std::string_view digits) noexcept {
  switch (digits.size()) {
    case 7:   // GTIN-8
    case 11:  // GTIN-12
    case 12:  // GTIN-13, GLN
    case 13:  // GTIN-14
    case 17:  // SSCC
      break;
    default: return std::nullopt;
  }
  if (gtin::FirstNonDigit(digits) != std::string_view::npos) return std::nullopt;
  return CheckDigit(digits);
}

}  // namespace kavrel::upcean
