// SPDX-License-Identifier: Apache-2.0
// The EAN-2 and EAN-5 add-ons: the gap after the main symbol, the add-on
// guard, and the digits in number sets A and B, a delineator between each
// two. The parity pattern carries a checksum; no check character is drawn.
// One writer draws them; Ean2 and Ean5 add the reason of a refusal.
#include <optional>

#include "kavrel/ean_family.hpp"
#include "upcean/family_glyphs.hpp"
#include "upcean/gtin.hpp"

namespace kavrel {

namespace {

using namespace gtin;
using namespace upcean;

// Two digits: 5 glyphs; five digits: 11 glyphs.
constexpr std::size_t kAddOnGlyphs[6] = {0, 0, 5, 0, 0, 11};

// The add-on's glyphs into the sink.
void PutAddOn(std::string_view digits, AddOnPattern pattern, GlyphSink& sink) noexcept {
  GlyphCursor out(sink);
  out.Put(kAddOnGap);
  out.Put(kAddOnGuard);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0) out.Put(kAddOnDelineator);
    const auto set = pattern[i] == 'E' ? UpcEanGlyphSet::LeftEven : UpcEanGlyphSet::LeftOdd;
    out.Put(UpcEanDigitGlyph(set, digits[i] - '0'));
  }
}

// The add-on of `length` digits, or its refusal, from the one writer.
EncodeResult AddOnOf(std::string_view digits, std::size_t length, std::string_view needs,
                     void (*encode)(std::string_view, GlyphSink&) noexcept) {
  if (digits.size() != length) return WrongLength(needs, digits.size());
  if (const std::size_t at = FirstNonDigit(digits); at != std::string_view::npos) return NotADigit(digits, at);
  EncodeResult r;
  r.digits = std::string(digits);
  r.glyphs = EncodeToString(kAddOnGlyphs[length], [&](GlyphSink& out) { encode(digits, out); });
  return r;
}

}  // namespace

void family::EncodeEan2(std::string_view digits, GlyphSink& out) noexcept {
  if (digits.size() != 2 || FirstNonDigit(digits) != std::string_view::npos) return;
  const int value = (digits[0] - '0') * 10 + (digits[1] - '0');
  PutAddOn(digits, Ean2ParityPatterns[static_cast<std::size_t>(value % 4)], out);
}

void family::EncodeEan5(std::string_view digits, GlyphSink& out) noexcept {
  if (digits.size() != 5 || FirstNonDigit(digits) != std::string_view::npos) return;
  auto d = [&](std::size_t i) { return digits[i] - '0'; };
  const int checksum = (3 * (d(0) + d(2) + d(4)) + 9 * (d(1) + d(3))) % 10;
  PutAddOn(digits, Ean5ParityPatterns[static_cast<std::size_t>(checksum)], out);
}

EncodeResult Ean2(std::string_view digits) { return AddOnOf(digits, 2, "2 digits", family::EncodeEan2); }

EncodeResult Ean5(std::string_view digits) { return AddOnOf(digits, 5, "5 digits", family::EncodeEan5); }

EncodeResult AddOn(std::string_view digits) {
  if (digits.size() == 5) return Ean5(digits);
  if (digits.size() == 2) return Ean2(digits);
  return WrongLength("2 digits (EAN-2) or 5 (EAN-5)", digits.size());
}

}  // namespace kavrel
