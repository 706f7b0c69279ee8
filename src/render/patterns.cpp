// What each glyph of each barcode font draws, and the pattern of a glyph string.
#include <array>
#include <stdexcept>

#include "kavrel/render.hpp"
#include "render/pattern_tables.hpp"

namespace kavrel::render {

std::size_t Pattern::modules() const noexcept {
  std::size_t sum = 0;
  for (const Element& e : elements) sum += e.modules;
  return sum;
}

std::string Pattern::ToModuleString() const {
  std::string out;
  out.reserve(modules());
  for (const Element& e : elements) {
    const char c = e.ink == Ink::kSpace ? '0' : e.ink == Ink::kBar ? '1' : 'h';
    out.append(e.modules, c);
  }
  return out;
}

namespace {

using namespace tables;

// Collects elements left to right, merging neighbours of equal ink.
class PatternBuilder {
 public:
  void Add(Ink ink, std::uint32_t modules) {
    if (modules == 0) return;
    if (!elements_.empty() && elements_.back().ink == ink) {
      elements_.back().modules += modules;
    } else {
      elements_.push_back({ink, modules});
    }
  }
  // Alternating bar and space, starting with `first`, from wide/narrow flags.
  void AddWideNarrow(std::string_view flags, Ink first, std::uint32_t wide) {
    Ink ink = first;
    for (char f : flags) {
      Add(ink, f == '1' ? wide : 1);
      ink = ink == Ink::kSpace ? Ink::kBar : Ink::kSpace;
    }
  }
  // One module per flag: '1' bar, '0' space.
  void AddModules(std::string_view modules) {
    for (char m : modules) Add(m == '1' ? Ink::kBar : Ink::kSpace, 1);
  }
  Pattern Finish() {
    // Spaces at either end belong to the quiet zones.
    if (!elements_.empty() && elements_.back().ink == Ink::kSpace) elements_.pop_back();
    if (!elements_.empty() && elements_.front().ink == Ink::kSpace) elements_.erase(elements_.begin());
    return Pattern{std::move(elements_)};
  }

 private:
  std::vector<Element> elements_;
};

// Each function draws one glyph into the builder; false when the font has no
// such glyph.
using GlyphDrawer = bool (*)(unsigned char glyph, std::uint32_t wide, PatternBuilder& out);

// Code 39 and Codabar: a character of wide and narrow elements, from a bar,
// then the narrow inter-character gap.
template <const auto& Table>
bool DrawCharacterGlyph(unsigned char glyph, std::uint32_t wide, PatternBuilder& out) {
  const CharacterPattern* row = FindCharacterPattern(Table, glyph);
  if (row == nullptr) return false;
  out.AddWideNarrow(row->flags, Ink::kBar, wide);
  out.Add(Ink::kSpace, 1);
  return true;
}

bool DrawInter25Glyph(unsigned char glyph, std::uint32_t wide, PatternBuilder& out) {
  if (glyph == kInter25Start) {
    out.AddWideNarrow("0000", Ink::kBar, wide);
    return true;
  }
  if (glyph == kInter25Stop) {
    out.AddWideNarrow("100", Ink::kBar, wide);
    return true;
  }
  const std::optional<Inter25Half> half = Inter25GlyphHalf(glyph);
  if (!half) return false;
  out.AddWideNarrow(std::string_view(half->flags.data(), 5), half->first, wide);
  return true;
}

bool DrawCode128Glyph(unsigned char glyph, std::uint32_t, PatternBuilder& out) {
  if (glyph == kCode128FinalBar) {
    out.Add(Ink::kBar, 2);
    return true;
  }
  const Code128Pair pair = Code128GlyphPairs[glyph];
  if (pair.bar == 0) return false;
  out.Add(Ink::kBar, pair.bar);
  out.Add(Ink::kSpace, pair.space);
  return true;
}

bool DrawUpcEanGlyph(unsigned char glyph, std::uint32_t, PatternBuilder& out) {
  const std::string_view modules = UpcEanGlyphModules(glyph);
  if (modules.empty()) return false;
  out.AddModules(modules);
  return true;
}

bool DrawPostNetGlyph(unsigned char glyph, std::uint32_t, PatternBuilder& out) {
  if (glyph == kPostNetFrame) {
    out.Add(Ink::kBar, 1);
    out.Add(Ink::kSpace, 1);
    return true;
  }
  if (glyph < '0' || glyph > '9') return false;
  for (char full : PostNetDigitPatterns[glyph - '0']) {
    out.Add(full == '1' ? Ink::kBar : Ink::kHalfBar, 1);
    out.Add(Ink::kSpace, 1);
  }
  return true;
}

GlyphDrawer DrawerOf(Symbology s) noexcept {
  switch (s) {
    case Symbology::kCode39: return DrawCharacterGlyph<Code39GlyphPatterns>;
    case Symbology::kCode128: return DrawCode128Glyph;
    case Symbology::kInter25: return DrawInter25Glyph;
    case Symbology::kPostNet: return DrawPostNetGlyph;
    case Symbology::kCodabar: return DrawCharacterGlyph<CodabarGlyphPatterns>;
    case Symbology::kUpcA:
    case Symbology::kUpcE:
    case Symbology::kEan13:
    case Symbology::kEan8: return DrawUpcEanGlyph;
  }
  return nullptr;
}

}  // namespace

PatternResult DrawPattern(Symbology symbology, std::string_view glyphs, const PatternOptions& options) {
  if (options.wide < 2 || options.wide > 3) throw std::invalid_argument("kavrel: a wide element is 2 or 3 modules");
  const GlyphDrawer draw = DrawerOf(symbology);
  if (draw == nullptr) throw std::invalid_argument("kavrel: unknown symbology");
  PatternBuilder builder;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto glyph = static_cast<unsigned char>(glyphs[i]);
    if (!draw(glyph, static_cast<std::uint32_t>(options.wide), builder)) {
      return PatternResult{{}, UnknownGlyph{i, glyph}};
    }
  }
  return PatternResult{builder.Finish(), std::nullopt};
}

QuietZone DefaultQuietZone(Symbology symbology) noexcept {
  switch (symbology) {
    case Symbology::kCode39:
    case Symbology::kCode128:
    case Symbology::kInter25:
    case Symbology::kCodabar: return {10, 10};
    case Symbology::kPostNet: return {6, 6};  // 1/8 inch at one bar width of 0.02 inch
    case Symbology::kUpcA: return {9, 9};
    case Symbology::kUpcE: return {9, 7};
    case Symbology::kEan13: return {11, 7};
    case Symbology::kEan8: return {7, 7};
  }
  return {10, 10};
}

int DefaultHeight(Symbology symbology) noexcept {
  switch (symbology) {
    case Symbology::kPostNet: return 6;  // 0.125 inch full bars at 0.02 inch bars
    case Symbology::kUpcA:
    case Symbology::kUpcE:
    case Symbology::kEan13:
    case Symbology::kEan8: return 69;  // 22.85 mm at the nominal 0.33 mm module
    default: return 50;
  }
}

}  // namespace kavrel::render
