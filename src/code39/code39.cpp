#include "kavrel/code39.hpp"

#include "code39/code39_table.hpp"

namespace kavrel {

std::optional<std::size_t> Code39ScratchUnits(std::size_t n) noexcept { return CheckedLinear(2, n, 3); }

void EncodeCode39(std::string_view text, std::int16_t mode, std::int16_t check, GlyphSink& out) noexcept {
  using namespace code39;
  const bool native = mode == 1;
  const bool with_check = mode == 0 && check == 1;

  out.Put(kStartStopGlyph);
  int sum = 0;  // kept modulo 43, so no text is long enough to overflow it
  for (char ch : text) {
    const int row = FindCode39ByCharacter(ch);
    if (row < 0) continue;  // bytes 128 to 255 have no row
    const Code39Character& c = Code39Table[static_cast<std::size_t>(row)];
    if (native) {
      if (c.native_glyph != 0) out.Put(c.native_glyph);
      continue;
    }
    for (char glyph : c.full_ascii) {
      out.Put(glyph);
      sum = (sum + Code39GlyphValue(glyph)) % 43;
    }
  }
  if (with_check) {
    const int row = FindCode39ByValue(sum);
    out.Put(Code39Table[static_cast<std::size_t>(row)].native_glyph);
  }
  out.Put(kStartStopGlyph);
}

std::string Code39(std::string_view text, std::int16_t mode, std::int16_t check) {
  // The glyph string needs at most 2n + 3 bytes; the export's scratch buffer is
  // twice that, because it counts 16-bit units.
  return EncodeToString(CheckedLinear(2, text.size(), 3),
                        [&](GlyphSink& out) { EncodeCode39(text, mode, check, out); });
}

}  // namespace kavrel
