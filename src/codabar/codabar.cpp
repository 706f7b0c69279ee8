#include "kavrel/codabar.hpp"

#include "codabar/codabar_row.hpp"
#include "codabar/codabar_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

std::optional<std::size_t> CodabarMaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 3); }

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
  return EncodeToString(CodabarMaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeCodabar(text, out); });
}

namespace codabar {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  EncodeCodabar(text, out);
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (FindCodabarByCharacter(text[i]) < 0) left_out.Add(i, text[i]);
  const bool no_data = left_out.count() == text.size();
  left_out.AppendTo(report.notices);
  if (no_data) notices::NoData(report.notices);
}

}  // namespace codabar

}  // namespace kavrel
