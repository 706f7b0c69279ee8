// SPDX-License-Identifier: Apache-2.0
// The text font's glyphs, and its glyph strings made from the plain ones.
#include "upcean/text_font.hpp"

#include <array>
#include <utility>

#include "upcean/upcean_tables.hpp"

namespace kavrel::upcean {

namespace {

// Which set a plain digit glyph is of, and its digit; -1 for another glyph.
struct PlainDigit {
  int set = -1;  // UpcEanGlyphSet
  int digit = -1;
};
constexpr PlainDigit PlainDigitOf(unsigned char glyph) noexcept {
  for (std::size_t s = 0; s < kUpcEanDigitZeroGlyphs.size(); ++s) {
    const int d = glyph - static_cast<unsigned char>(kUpcEanDigitZeroGlyphs[s]);
    if (d >= 0 && d <= 9) return {static_cast<int>(s), d};
  }
  return {};
}

constexpr int DigitOfSet(char first, unsigned char glyph) noexcept {
  const int d = glyph - static_cast<unsigned char>(first);
  return d >= 0 && d <= 9 ? d : -1;
}

// The text font's own sets lie apart from each other and from the plain
// glyphs (',' to 'O', and the space).
constexpr bool OwnSetsApart() {
  constexpr std::array<char, 5> firsts = {kTextLeadDigits, kTextLeftSmallDigits, kTextRightSmallDigits,
                                          kTextLongLeftOdd, kTextLongRight};
  for (int b = 0; b < 256; ++b) {
    int sets = 0;
    for (char f : firsts) sets += DigitOfSet(f, static_cast<unsigned char>(b)) >= 0 ? 1 : 0;
    const bool plain = b == ' ' || (b >= ',' && b <= 'O');
    if (sets > 1 || (sets == 1 && plain)) return false;
  }
  return true;
}
static_assert(OwnSetsApart());
static_assert(kTextRightSmallDigits + 9 == '~' && kTextLongRight == '!', "printable ASCII, every one of them");

// UPC's right quiet zone with the small check digit in it; before an add-on
// it is the gap between the two (9 modules, as the gap glyph), and the add-on
// ends with the space of its own quiet zone.
void PutRightQuietZone(int check, std::string_view addon, GlyphSink& out) noexcept {
  static_assert(kTextSmallModules == kAddOnGapModules.size());
  out.Put(static_cast<char>(kTextRightSmallDigits + check));
  if (addon.empty()) return;
  out.Put(addon.substr(1));
  out.Put(' ');
}

}  // namespace

std::optional<TextFontGlyph> TextFontGlyphOf(unsigned char glyph) noexcept {
  const auto normal = static_cast<unsigned char>(kNormalGuard), centre = static_cast<unsigned char>(kCentreGuard),
             upce_end = static_cast<unsigned char>(kUpcEEndGuard);
  auto modules = [](std::string_view m) { return static_cast<int>(m.size()); };
  const char self = static_cast<char>(glyph);
  if (glyph == normal)
    return TextFontGlyph{kNormalGuardModules, modules(kNormalGuardModules), true, TextPlace::kNone, -1, self};
  if (glyph == centre)
    return TextFontGlyph{kCentreGuardModules, modules(kCentreGuardModules), true, TextPlace::kNone, -1, self};
  if (glyph == upce_end)
    return TextFontGlyph{kUpcEEndGuardModules, modules(kUpcEEndGuardModules), true, TextPlace::kNone, -1, self};
  // The add-on's glyphs as in the plain font.
  for (auto [g, m] : {std::pair{kAddOnGap, kAddOnGapModules}, std::pair{kAddOnGuard, kAddOnGuardModules},
                      std::pair{kAddOnDelineator, kAddOnDelineatorModules}})
    if (glyph == static_cast<unsigned char>(g)) return TextFontGlyph{m, modules(m), false, TextPlace::kNone, -1, self};
  if (const PlainDigit p = PlainDigitOf(glyph); p.set >= 0) {
    const std::string_view m = UpcEanDigitModules(static_cast<UpcEanGlyphSet>(p.set), p.digit);
    return TextFontGlyph{m, modules(m), false, TextPlace::kUnder, p.digit, self};
  }
  if (const int d = DigitOfSet(kTextLongLeftOdd, glyph); d >= 0) {
    const std::string_view m = UpcEanDigitModules(UpcEanGlyphSet::LeftOdd, d);
    return TextFontGlyph{m, modules(m), true, TextPlace::kNone, -1, UpcEanDigitGlyph(UpcEanGlyphSet::LeftOdd, d)};
  }
  if (const int d = DigitOfSet(kTextLongRight, glyph); d >= 0) {
    const std::string_view m = UpcEanDigitModules(UpcEanGlyphSet::Right, d);
    return TextFontGlyph{m, modules(m), true, TextPlace::kNone, -1, UpcEanDigitGlyph(UpcEanGlyphSet::Right, d)};
  }
  if (const int d = DigitOfSet(kTextLeadDigits, glyph); d >= 0)
    return TextFontGlyph{{}, kTextLeadModules, false, TextPlace::kLead, d, 0};
  if (const int d = DigitOfSet(kTextLeftSmallDigits, glyph); d >= 0)
    return TextFontGlyph{{}, kTextSmallModules, false, TextPlace::kLeftSmall, d, 0};
  if (const int d = DigitOfSet(kTextRightSmallDigits, glyph); d >= 0)
    return TextFontGlyph{{}, kTextSmallModules, false, TextPlace::kRightSmall, d, 0};
  return std::nullopt;
}

bool WriteTextFontGlyphs(TextFontSymbol symbol, std::string_view plain, GlyphSink& out) noexcept {
  const bool upce = symbol == TextFontSymbol::kUpcE;
  // Guard, 6 digits, end guard (UPC-E); guard, 6 digits, centre guard, 6
  // digits, guard (UPC-A and EAN-13).
  const std::size_t length = upce ? 8 : 15;
  if (plain.size() < length) return false;
  // An add-on after the symbol: its gap, guard, digits and delineators.
  const std::string_view addon = plain.substr(length);
  plain = plain.substr(0, length);
  if (!addon.empty() && (addon.size() < 3 || addon.front() != kAddOnGap)) return false;
  const char end_guard = upce ? kUpcEEndGuard : kNormalGuard;
  if (plain.front() != kNormalGuard || plain.back() != end_guard || (!upce && plain[7] != kCentreGuard)) return false;
  // The digits and their sets, and the left half's parity as six flags.
  std::array<PlainDigit, 12> d{};
  const std::size_t digits = upce ? 6 : 12;
  unsigned even = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    d[i] = PlainDigitOf(static_cast<unsigned char>(plain[1 + i + (i >= 6 ? 1 : 0)]));
    const bool left = i < 6;
    if (d[i].set < 0 || (left == (d[i].set == static_cast<int>(UpcEanGlyphSet::Right)))) return false;
    if (left && d[i].set == static_cast<int>(UpcEanGlyphSet::LeftEven)) even |= 1u << i;
  }
  // The parity pattern's index: EAN-13's leading digit, UPC-E's check digit.
  auto index_of = [&](const ParityTable& table) {
    for (std::size_t k = 0; k < table.size(); ++k) {
      unsigned flags = 0;
      for (std::size_t place = 0; place < 6; ++place)
        if (ParityGlyphSet(table[k], place) == UpcEanGlyphSet::LeftEven) flags |= 1u << place;
      if (flags == even) return static_cast<int>(k);
    }
    return -1;
  };
  // The whole string or nothing: a sink without room for it is marked.
  auto room_for = [&](std::size_t n) {
    if (out.capacity() - out.size() >= n) return true;
    out.MarkOverflowed();
    return false;
  };
  switch (symbol) {
    case TextFontSymbol::kEan13: {
      const int lead = index_of(Ean13ParityPatterns);
      if (lead < 0) return false;
      if (!room_for(17 + addon.size())) return false;
      out.Put(static_cast<char>(kTextLeadDigits + lead));
      out.Put(plain);
      out.Put(addon);
      out.Put(' ');
      return true;
    }
    case TextFontSymbol::kUpcA: {
      if (even != 0) return false;  // UPC-A's left half is all of number set A
      if (!room_for(17 + addon.size())) return false;
      const int first = d[0].digit, check = d[11].digit;
      out.Put(static_cast<char>(kTextLeftSmallDigits + first));
      out.Put(kNormalGuard);
      out.Put(static_cast<char>(kTextLongLeftOdd + first));
      out.Put(plain.substr(2, 11));
      out.Put(static_cast<char>(kTextLongRight + check));
      out.Put(kNormalGuard);
      PutRightQuietZone(check, addon, out);
      return true;
    }
    case TextFontSymbol::kUpcE: {
      // Number system 0: the check digit chose the parity pattern.
      const int check = index_of(UpcEParityPatterns);
      if (check < 0) return false;
      if (!room_for(10 + addon.size())) return false;
      out.Put(kTextLeftSmallDigits);
      out.Put(plain);
      PutRightQuietZone(check, addon, out);
      return true;
    }
  }
  return false;
}

}  // namespace kavrel::upcean

namespace kavrel {

namespace {

// The plain symbol into a buffer of its own, then the text font's string of it.
void EncodeText(std::string_view text, void (*plain)(std::string_view, GlyphSink&) noexcept,
                upcean::TextFontSymbol symbol, GlyphSink& out) noexcept {
  std::array<char, 15> buffer{};  // the longest plain symbol: two guards, twelve digits, the centre guard
  GlyphSink symbol_glyphs(buffer.data(), buffer.size());
  plain(text, symbol_glyphs);
  if (!symbol_glyphs.overflowed()) upcean::WriteTextFontGlyphs(symbol, symbol_glyphs.view(), out);
}

}  // namespace

void EncodeUpcAText(std::string_view text, GlyphSink& out) noexcept {
  EncodeText(text, EncodeUpcA, upcean::TextFontSymbol::kUpcA, out);
}
void EncodeUpcEText(std::string_view text, GlyphSink& out) noexcept {
  EncodeText(text, EncodeUpcE, upcean::TextFontSymbol::kUpcE, out);
}
void EncodeEan13Text(std::string_view text, GlyphSink& out) noexcept {
  EncodeText(text, EncodeEan13, upcean::TextFontSymbol::kEan13, out);
}

std::string UpcAText(std::string_view text) {
  return EncodeToString(kTextFontMaxGlyphs, [&](GlyphSink& out) { EncodeUpcAText(text, out); });
}
std::string UpcEText(std::string_view text) {
  return EncodeToString(kTextFontMaxGlyphs, [&](GlyphSink& out) { EncodeUpcEText(text, out); });
}
std::string Ean13Text(std::string_view text) {
  return EncodeToString(kTextFontMaxGlyphs, [&](GlyphSink& out) { EncodeEan13Text(text, out); });
}

}  // namespace kavrel
