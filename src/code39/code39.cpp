#include "kavrel/code39.hpp"

#include "code39/code39_row.hpp"
#include "code39/code39_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

std::optional<std::size_t> Code39MaxGlyphs(std::size_t n) noexcept { return CheckedLinear(2, n, 3); }

void EncodeCode39(std::string_view text, const Code39Options& options, GlyphSink& out) noexcept {
  using namespace code39;
  const bool native = !options.full_ascii;
  const bool with_check = options.full_ascii && options.check;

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

std::string Code39(std::string_view text, const Code39Options& options) {
  return EncodeToString(Code39MaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeCode39(text, options, out); });
}

namespace code39 {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  const bool check = options.check.value_or(false);
  if (check && !options.full_ascii) {
    report.refusal = "the check character needs full ASCII (a native Code 39 symbol has none)";
    return;
  }
  EncodeCode39(text, {.full_ascii = options.full_ascii, .check = check}, out);
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int row = FindCode39ByCharacter(text[i]);
    if (row < 0 || (!options.full_ascii && Code39Table[static_cast<std::size_t>(row)].native_glyph == 0))
      left_out.Add(i, text[i]);
  }
  const bool no_data = left_out.count() == text.size();
  left_out.AppendTo(report.notices);
  if (no_data) notices::NoData(report.notices);
}

}  // namespace code39

}  // namespace kavrel
