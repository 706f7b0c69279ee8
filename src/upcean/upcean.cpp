// SPDX-License-Identifier: Apache-2.0
// UPC-A, EAN-8, EAN-13 and UPC-E: guards, the digits of the two halves in
// their glyph sets, and the check digit, computed here and never passed in.
#include "kavrel/upcean.hpp"

#include <array>
#include <cstdint>

#include "kavrel/ean_family.hpp"
#include "symbology/notices.hpp"
#include "upcean/family_rows.hpp"
#include "upcean/upcean_row.hpp"
#include "upcean/upcean_tables.hpp"

namespace kavrel {

namespace {

using namespace upcean;

// The longest glyph string of the four encoders: UPC-A and EAN-13 write 15
// glyphs (two guards, twelve digits and the centre guard of a text of digits
// only), EAN-8 11 and UPC-E 8; a text of any other length writes none. So a
// fixed buffer serves every text, however long.
constexpr std::size_t kMaxGlyphs = 15;

// The weighted modulo-10 check value of a fixed number of characters, in one
// pass without a remainder per step: each character counts as its code, read
// as a signed 8-bit number, minus 48 (so the sum of a dozen stays far inside
// an int), times 3 on the weighted positions; the same value as
// UpcEanCheckValue.
template <std::size_t kCount>
constexpr int CheckValueOf(const char* text, WeightThreeOn weight) noexcept {
  int sum = 0;
  for (std::size_t i = 0; i < kCount; ++i) {
    const bool three = (i % 2 == 0) == (weight == WeightThreeOn::OddPositions);  // position i + 1
    const int v = static_cast<signed char>(text[i]) - 48;
    sum += three ? 3 * v : v;
  }
  const int r = (sum % 10 + 10) % 10;
  return r == 0 ? 0 : 10 - r;
}
static_assert(CheckValueOf<11>("03600029145", WeightThreeOn::OddPositions) ==
              UpcEanCheckValue("03600029145", 11, WeightThreeOn::OddPositions));
static_assert(CheckValueOf<12>("400638133393", WeightThreeOn::EvenPositions) ==
              UpcEanCheckValue("400638133393", 12, WeightThreeOn::EvenPositions));
static_assert(CheckValueOf<7>("\x80 /z!9\xFF", WeightThreeOn::OddPositions) ==
              UpcEanCheckValue("\x80 /z!9\xFF", 7, WeightThreeOn::OddPositions));

// The glyph of a digit value (0 to 9) in a set: that set's glyph of 0 plus
// it. For a larger value, a byte that is written nowhere.
constexpr char DigitGlyph(UpcEanGlyphSet set, unsigned digit) noexcept {
  return static_cast<char>(static_cast<unsigned>(kUpcEanDigitZeroGlyphs[static_cast<std::size_t>(set)]) + digit);
}

// The value of a digit, or a value above 9 for any other character.
constexpr unsigned DigitOrAbove9(char ch) noexcept { return static_cast<unsigned char>(ch) - unsigned{'0'}; }

// A parity pattern as six flags, bit k set where place k of the left half
// takes the even-parity set.
using EvenPlaces = std::array<std::uint8_t, 10>;
constexpr EvenPlaces EvenPlacesOf(const ParityTable& table) noexcept {
  EvenPlaces places{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t k = 0; k < 6; ++k)
      if (ParityGlyphSet(table[i], k) == UpcEanGlyphSet::LeftEven) places[i] |= static_cast<std::uint8_t>(1u << k);
  }
  return places;
}
inline constexpr EvenPlaces kEan13EvenPlaces = EvenPlacesOf(Ean13ParityPatterns);
inline constexpr EvenPlaces kUpcEEvenPlaces = EvenPlacesOf(UpcEParityPatterns);

constexpr UpcEanGlyphSet LeftSet(std::uint8_t even_places, std::size_t place) noexcept {
  return (even_places >> place & 1) != 0 ? UpcEanGlyphSet::LeftEven : UpcEanGlyphSet::LeftOdd;
}

// Normal guard, left half in LeftOdd, centre guard, right half and check
// glyph in Right, normal guard: UPC-A (11 characters, 6 on the left) and
// EAN-8 (7, 4 on the left). A character that is not a digit is not drawn but
// keeps its index: the half of every later digit and the centre guard follow
// the index, and the character still counts in the check value.
template <std::size_t kLength, std::size_t kLeftLength>
void EncodeTwoHalves(std::string_view text, GlyphSink& sink) noexcept {
  if (text.size() != kLength) return;  // rejected: the empty glyph string
  const char* t = text.data();
  // Guards, the digits and the check glyph: the most glyphs of the text.
  constexpr std::size_t kMost = kLength + 4;
  WriteGlyphs(sink, kMost, [&](auto& out) {
    out.Put(kNormalGuard);
    for (std::size_t i = 0; i < kLength; ++i) {
      const unsigned d = DigitOrAbove9(t[i]);
      out.PutIf(DigitGlyph(i < kLeftLength ? UpcEanGlyphSet::LeftOdd : UpcEanGlyphSet::Right, d), d <= 9);
      if (i + 1 == kLeftLength) out.Put(kCentreGuard);
    }
    out.Put(DigitGlyph(UpcEanGlyphSet::Right, CheckValueOf<kLength>(t, WeightThreeOn::OddPositions)));
    out.Put(kNormalGuard);
  });
}

}  // namespace

std::optional<std::size_t> UpcEanMaxGlyphs(std::size_t n) noexcept { return n < kMaxGlyphs - 4 ? n + 4 : kMaxGlyphs; }

void EncodeUpcA(std::string_view text, GlyphSink& out) noexcept { EncodeTwoHalves<11, 6>(text, out); }

void EncodeEan8(std::string_view text, GlyphSink& out) noexcept { EncodeTwoHalves<7, 4>(text, out); }

// The leading digit draws no glyph: it chooses the parity pattern of the six
// left-half digits. A leading character that is not a digit chooses none, so
// the text is rejected like one of the wrong length.
void EncodeEan13(std::string_view text, GlyphSink& sink) noexcept {
  constexpr std::size_t kLength = 12;
  constexpr std::size_t kCentreAfter = 6;  // index of the last left-half character
  if (text.size() != kLength) return;
  const int lead = DigitValue(text[0]);
  if (lead < 0) return;
  const std::uint8_t even_places = kEan13EvenPlaces[static_cast<std::size_t>(lead)];
  const char* t = text.data();
  constexpr std::size_t kMost = 15;  // guards, eleven digits and the check glyph
  WriteGlyphs(sink, kMost, [&](auto& out) {
    out.Put(kNormalGuard);
    for (std::size_t i = 1; i < kLength; ++i) {
      const unsigned d = DigitOrAbove9(t[i]);
      out.PutIf(DigitGlyph(i <= kCentreAfter ? LeftSet(even_places, i - 1) : UpcEanGlyphSet::Right, d), d <= 9);
      if (i == kCentreAfter) out.Put(kCentreGuard);
    }
    out.Put(DigitGlyph(UpcEanGlyphSet::Right, CheckValueOf<kLength>(t, WeightThreeOn::EvenPositions)));
    out.Put(kNormalGuard);
  });
}

// The six characters in the left-half sets, with the parity pattern that the
// check value of their UPC-A expansion chooses; neither the number system nor
// the check digit gets a glyph of its own.
void EncodeUpcE(std::string_view text, GlyphSink& sink) noexcept {
  constexpr std::size_t kLength = 6;
  if (text.size() != kLength) return;
  const UpcEExpansion expansion = UpcEExpand(text);
  const int check = CheckValueOf<expansion.size()>(expansion.data(), WeightThreeOn::OddPositions);  // 0 to 9
  const std::uint8_t even_places = kUpcEEvenPlaces[static_cast<std::size_t>(check)];
  const char* t = text.data();
  constexpr std::size_t kMost = 8;  // guards and six digits
  WriteGlyphs(sink, kMost, [&](auto& out) {
    out.Put(kNormalGuard);
    for (std::size_t k = 0; k < kLength; ++k) {
      const unsigned d = DigitOrAbove9(t[k]);
      out.PutIf(DigitGlyph(LeftSet(even_places, k), d), d <= 9);
    }
    out.Put(kUpcEEndGuard);
  });
}

std::string UpcA(std::string_view text) {
  return EncodeToString(kMaxGlyphs, [&](GlyphSink& out) { EncodeUpcA(text, out); });
}
std::string UpcE(std::string_view text) {
  return EncodeToString(kMaxGlyphs, [&](GlyphSink& out) { EncodeUpcE(text, out); });
}
std::string Ean13(std::string_view text) {
  return EncodeToString(kMaxGlyphs, [&](GlyphSink& out) { EncodeEan13(text, out); });
}
std::string Ean8(std::string_view text) {
  return EncodeToString(kMaxGlyphs, [&](GlyphSink& out) { EncodeEan8(text, out); });
}

namespace upcean {

namespace {

// The refusal of a text of the wrong length, or with a first character that
// chooses no parity pattern; then the encoding, with notices of the
// characters that are not digits and of a symbol without any digit.
void EncodeChecked(std::string_view title, std::size_t length, bool first_digit, std::string_view text,
                   void (*encode)(std::string_view, GlyphSink&) noexcept, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  if (text.size() != length || (first_digit && DigitValue(text[0]) < 0)) {
    if (report != nullptr)
      report->refusal = std::string(title) + " takes " + std::to_string(length) + " characters" +
                        (first_digit ? ", the first a digit" : "") + " (got " + std::to_string(text.size()) + ")";
    return;
  }
  encode(text, out);
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  notices::CharacterNotice not_digits(NoticeKind::kNotDigits);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (DigitValue(text[i]) < 0) not_digits.Add(i, text[i]);
  const bool no_digit = not_digits.count() == length;
  not_digits.AppendTo(report->notices);
  if (no_digit) notices::NoData(report->notices);
}

}  // namespace

// A full code (UPC-E: a UPC-A number), its check digit verified, when the
// options ask for full codes and the text is not of the short length; the
// short form otherwise. Then the add-on the options ask for.
void EncodeShortOrFull(std::string_view title, std::size_t length, bool first_digit, std::string_view text,
                       const EncodeOptions& options, void (*encode)(std::string_view, GlyphSink&) noexcept,
                       EncodeResult (*checked)(std::string_view), GlyphSink& out, EncodeReport* report) {
  if (!AddOnAccepted(options, report)) return;
  const std::size_t start = out.size();
  if (options.full_code && text.size() != length) {
    if (report != nullptr) report->Clear();
    const EncodeResult r = checked(text);
    if (!r.ok()) {
      if (report != nullptr) report->refusal = r.refusal;
      return;
    }
    out.Put(r.glyphs);
  } else {
    EncodeChecked(title, length, first_digit, text, encode, out, report);
  }
  if (out.size() > start) AppendAddOn(options, out, start, report);
}

void EncodeUpcARow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  EncodeShortOrFull("UPC-A", 11, false, text, options, EncodeUpcA, CheckedUpcA, out, report);
}
void EncodeUpcERow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  EncodeShortOrFull("UPC-E", 6, false, text, options, EncodeUpcE, CheckedUpcE, out, report);
  if (report == nullptr || report->refused() || text.size() != 6) return;
  for (char c : text)
    if (DigitValue(c) < 0) return;
  // Six digits draw whatever they say, but only the canonical form of their
  // UPC-A number is that number's UPC-E: 910706 stands for 09107000006, which
  // compresses to 910764.
  const std::string canonical = CompressUpcA(View(UpcEExpand(text)));
  if (canonical != text)
    report->notices.push_back(
        {.kind = NoticeKind::kNotZeroSuppressed, .position = 0, .count = text.size(), .characters = canonical});
}
void EncodeEan13Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  EncodeShortOrFull("EAN-13", 12, true, text, options, EncodeEan13, CheckedEan13, out, report);
}
void EncodeEan8Row(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  EncodeOptions without_addon = options;  // EAN-8 takes none
  without_addon.addon = {};
  EncodeShortOrFull("EAN-8", 7, false, text, without_addon, EncodeEan8, CheckedEan8, out, report);
}

}  // namespace upcean

}  // namespace kavrel
