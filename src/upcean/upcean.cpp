// UPC-A, EAN-8, EAN-13 and UPC-E: guards, the digits of the two halves in
// their glyph sets, and the check digit, computed here and never passed in.
#include "kavrel/upcean.hpp"

#include "symbology/notices.hpp"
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

// UPC-A and EAN-8 differ only in these numbers.
struct TwoHalfLayout {
  std::size_t length;       // characters of the text, without the check digit
  std::size_t left_length;  // of which the first ones form the left half
};
constexpr TwoHalfLayout kUpcALayout{.length = 11, .left_length = 6};
constexpr TwoHalfLayout kEan8Layout{.length = 7, .left_length = 4};

// Normal guard, left half in LeftOdd, centre guard, right half and check
// glyph in Right, normal guard. A character that is not a digit is not drawn
// but keeps its index: the half of every later digit and the centre guard
// follow the index, and the character still counts in the check value.
void EncodeTwoHalves(std::string_view text, const TwoHalfLayout& layout, GlyphSink& out) noexcept {
  if (text.size() != layout.length) return;  // rejected: the empty glyph string
  const int check = UpcEanCheckValue(text, layout.length, WeightThreeOn::OddPositions);
  out.Put(kNormalGuard);
  for (std::size_t i = 0; i < layout.length; ++i) {
    const int d = DigitValue(text[i]);
    if (d >= 0) out.Put(UpcEanDigitGlyph(i < layout.left_length ? UpcEanGlyphSet::LeftOdd : UpcEanGlyphSet::Right, d));
    if (i + 1 == layout.left_length) out.Put(kCentreGuard);
  }
  out.Put(UpcEanDigitGlyph(UpcEanGlyphSet::Right, check));
  out.Put(kNormalGuard);
}

}  // namespace

std::optional<std::size_t> UpcEanMaxGlyphs(std::size_t n) noexcept { return n < kMaxGlyphs - 4 ? n + 4 : kMaxGlyphs; }

void EncodeUpcA(std::string_view text, GlyphSink& out) noexcept { EncodeTwoHalves(text, kUpcALayout, out); }

void EncodeEan8(std::string_view text, GlyphSink& out) noexcept { EncodeTwoHalves(text, kEan8Layout, out); }

// The leading digit draws no glyph: it chooses the parity pattern of the six
// left-half digits. A leading character that is not a digit chooses none, so
// the text is rejected like one of the wrong length.
void EncodeEan13(std::string_view text, GlyphSink& out) noexcept {
  constexpr std::size_t kLength = 12;
  constexpr std::size_t kCentreAfter = 6;  // index of the last left-half character
  if (text.size() != kLength) return;
  const ParityPattern pattern = ParityPatternAt(Ean13ParityPatterns, DigitValue(text[0]));
  if (pattern.empty()) return;
  const int check = UpcEanCheckValue(text, kLength, WeightThreeOn::EvenPositions);
  out.Put(kNormalGuard);
  for (std::size_t i = 1; i < kLength; ++i) {
    const int d = DigitValue(text[i]);
    if (d >= 0) out.Put(UpcEanDigitGlyph(i <= kCentreAfter ? ParityGlyphSet(pattern, i - 1) : UpcEanGlyphSet::Right, d));
    if (i == kCentreAfter) out.Put(kCentreGuard);
  }
  out.Put(UpcEanDigitGlyph(UpcEanGlyphSet::Right, check));
  out.Put(kNormalGuard);
}

// The six characters in the left-half sets, with the parity pattern that the
// check value of their UPC-A expansion chooses; neither the number system nor
// the check digit gets a glyph of its own.
void EncodeUpcE(std::string_view text, GlyphSink& out) noexcept {
  constexpr std::size_t kLength = 6;
  if (text.size() != kLength) return;
  const UpcEExpansion expansion = UpcEExpand(text);
  const int check = UpcEanCheckValue(View(expansion), expansion.size(), WeightThreeOn::OddPositions);
  const ParityPattern pattern = ParityPatternAt(UpcEParityPatterns, check);  // check is 0 to 9
  out.Put(kNormalGuard);
  for (std::size_t k = 0; k < kLength; ++k) {
    const int d = DigitValue(text[k]);
    if (d >= 0) out.Put(UpcEanDigitGlyph(ParityGlyphSet(pattern, k), d));
  }
  out.Put(kUpcEEndGuard);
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
                   void (*encode)(std::string_view, GlyphSink&) noexcept, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  if (text.size() != length || (first_digit && DigitValue(text[0]) < 0)) {
    report.refusal = std::string(title) + " takes " + std::to_string(length) + " characters" +
                     (first_digit ? ", the first a digit" : "") + " (got " + std::to_string(text.size()) + ")";
    return;
  }
  encode(text, out);
  notices::CharacterNotice not_digits(NoticeKind::kNotDigits);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (DigitValue(text[i]) < 0) not_digits.Add(i, text[i]);
  const bool no_digit = not_digits.count() == length;
  not_digits.AppendTo(report.notices);
  if (no_digit) notices::NoData(report.notices);
}

}  // namespace

void EncodeUpcARow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  EncodeChecked("UPC-A", 11, false, text, EncodeUpcA, out, report);
}
void EncodeUpcERow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  EncodeChecked("UPC-E", 6, false, text, EncodeUpcE, out, report);
}
void EncodeEan13Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  EncodeChecked("EAN-13", 12, true, text, EncodeEan13, out, report);
}
void EncodeEan8Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  EncodeChecked("EAN-8", 7, false, text, EncodeEan8, out, report);
}

}  // namespace upcean

}  // namespace kavrel
