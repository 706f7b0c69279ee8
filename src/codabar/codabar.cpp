#include "kavrel/codabar.hpp"

#include "codabar/codabar_table.hpp"

namespace kavrel {

std::optional<std::size_t> CodabarScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

void EncodeCodabar(std::string_view text, GlyphSink& out) noexcept {
  using namespace codabar;
  // The check covers the start and stop characters as well as the text.
  int sum = (CodabarValue(kStartGlyph) + CodabarValue(kStopGlyph)) % 16;  // kept modulo 16
  for (char ch : text) sum = (sum + CodabarValue(ch)) % 16;

  out.Put(kStartGlyph);
  for (char ch : text)
    if (FindCodabarByCharacter(ch) >= 0) out.Put(ch);  // every other byte is dropped
  // The check value, 0 to 15, is never one of the letters.
  out.Put(CodabarGlyph((16 - sum) % 16));
  out.Put(kStopGlyph);
}

std::string Codabar(std::string_view text) {
  // The glyph string needs at most n + 3 bytes: the text, start, check and stop.
  return EncodeToString(CheckedLinear(1, text.size(), 3), [&](GlyphSink& out) { EncodeCodabar(text, out); });
}

}  // namespace kavrel
