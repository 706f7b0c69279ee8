// SPDX-License-Identifier: Apache-2.0
#include "upcean/upcean_row.hpp"

#include "pattern/draw.hpp"
#include "upcean/upcean_tables.hpp"

namespace kavrel::upcean {

namespace {

// The modules a glyph draws: the digit glyphs read back through the codes of
// digit 0 of each set. Empty when the font has no such glyph.
std::string_view GlyphModules(unsigned char glyph) noexcept {
  if (glyph == static_cast<unsigned char>(kNormalGuard)) return kNormalGuardModules;
  if (glyph == static_cast<unsigned char>(kCentreGuard)) return kCentreGuardModules;
  if (glyph == static_cast<unsigned char>(kUpcEEndGuard)) return kUpcEEndGuardModules;
  if (glyph == static_cast<unsigned char>(kAddOnGap)) return kAddOnGapModules;
  if (glyph == static_cast<unsigned char>(kAddOnGuard)) return kAddOnGuardModules;
  if (glyph == static_cast<unsigned char>(kAddOnDelineator)) return kAddOnDelineatorModules;
  for (std::size_t s = 0; s < kUpcEanDigitZeroGlyphs.size(); ++s) {
    const int digit = glyph - static_cast<unsigned char>(kUpcEanDigitZeroGlyphs[s]);
    if (digit >= 0 && digit <= 9) return UpcEanDigitModules(static_cast<UpcEanGlyphSet>(s), digit);
  }
  return {};
}

}  // namespace

bool DrawUpcEanGlyph(unsigned char glyph, std::uint32_t, Pattern& out) {
  const std::string_view modules = GlyphModules(glyph);
  if (modules.empty()) return false;
  pattern::AddModules(out, modules);
  return true;
}

}  // namespace kavrel::upcean
