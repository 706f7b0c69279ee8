// SPDX-License-Identifier: Apache-2.0
// What each glyph of each barcode font draws, and the pattern of a glyph string.
#include "kavrel/pattern.hpp"

#include <cstdint>
#include <stdexcept>

#include "kavrel/symbology.hpp"

namespace kavrel {

void Pattern::Add(Ink ink, std::uint32_t modules) {
  if (modules == 0) return;
  if (!elements.empty() && elements.back().ink == ink) {
    elements.back().modules += modules;
  } else {
    elements.push_back({ink, modules});
  }
}

std::size_t Pattern::modules() const noexcept {
  std::size_t sum = 0;
  for (const Element& e : elements) sum += e.modules;
  return sum;
}

std::string Pattern::ToModuleString() const {
  std::string out;
  out.reserve(modules());
  for (const Element& e : elements) {
    constexpr char kModule[] = {'0', '1', 'h', 'a', 'd', 't'};  // by Ink
    const char c = kModule[static_cast<std::size_t>(e.ink)];
    out.append(e.modules, c);
  }
  return out;
}

namespace {

// The drawer and the wide width, checked.
GlyphDrawer CheckedDrawer(Symbology symbology, int wide) {
  if (wide < 2 || wide > 3) throw std::invalid_argument("kavrel: a wide element is 2 or 3 modules");
  for (const SymbologyRow& row : Symbologies()) {
    if (row.symbology != symbology) continue;
    if (row.draw == nullptr) throw std::invalid_argument("kavrel: a two-dimensional symbol is a matrix, not a pattern");
    return row.draw;
  }
  throw std::invalid_argument("kavrel: unknown symbology");
}

}  // namespace

std::optional<Pattern> DrawGlyph(Symbology symbology, unsigned char glyph, int wide) {
  const GlyphDrawer draw = CheckedDrawer(symbology, wide);
  Pattern out;
  if (!draw(glyph, static_cast<std::uint32_t>(wide), out)) return std::nullopt;
  return out;
}

PatternResult DrawPattern(Symbology symbology, std::string_view glyphs, const PatternOptions& options) {
  const GlyphDrawer draw = CheckedDrawer(symbology, options.wide);
  // The glyphs drawn one after the other into one pattern: the same elements
  // as DrawGlyph's, joined, with equal neighbours across glyphs merged.
  Pattern out;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto glyph = static_cast<unsigned char>(glyphs[i]);
    if (!draw(glyph, static_cast<std::uint32_t>(options.wide), out)) return PatternResult{{}, UnknownGlyph{i, glyph}};
  }
  // Spaces at either end belong to the quiet zones.
  std::vector<Element>& e = out.elements;
  if (!e.empty() && e.back().ink == Ink::kSpace) e.pop_back();
  if (!e.empty() && e.front().ink == Ink::kSpace) e.erase(e.begin());
  return PatternResult{std::move(out), std::nullopt};
}

// Drawn at wide 2 and at wide 3, an element of a narrow and b wide modules
// (equal neighbours merged, so a and b may both be above 1) is a + 2b and
// a + 3b modules wide: the difference is b. The two drawings have the same
// elements, only their widths differ.
PatternResult DrawPatternInUnits(Symbology symbology, std::string_view glyphs, std::uint32_t narrow,
                                 std::uint32_t wide) {
  if (narrow < 1 || wide < narrow || wide > kMaxUnitsPerElement)
    throw std::invalid_argument("kavrel: narrow and wide units are 1 <= narrow <= wide <= 1000");
  PatternResult at2 = DrawPattern(symbology, glyphs, {.wide = 2});
  if (!at2.ok()) return at2;
  const PatternResult at3 = DrawPattern(symbology, glyphs, {.wide = 3});
  std::vector<Element>& e = at2.pattern.elements;
  for (std::size_t i = 0; i < e.size(); ++i) {
    const std::uint64_t b = at3.pattern.elements[i].modules - e[i].modules;
    const std::uint64_t a = e[i].modules - 2 * b;
    const std::uint64_t units = a * narrow + b * wide;  // at most 2^32 x 1000 each: no overflow in 64 bits
    if (units > UINT32_MAX) throw std::length_error("kavrel: pattern too wide");
    e[i].modules = static_cast<std::uint32_t>(units);
  }
  return at2;
}

}  // namespace kavrel
