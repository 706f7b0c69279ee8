// SPDX-License-Identifier: Apache-2.0
#include "kavrel/codabar.hpp"

#include <cstdint>

#include "codabar/codabar_row.hpp"
#include "codabar/codabar_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

std::optional<std::size_t> CodabarMaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 3); }

void EncodeCodabar(std::string_view text, GlyphSink& sink) noexcept {
  using namespace codabar;
  const std::optional<std::size_t> most = CodabarMaxGlyphs(text.size());
  WriteGlyphs(sink, most.value_or(static_cast<std::size_t>(-1)), [&](auto& out) {
    out.Put(kStartGlyph);
    // The check covers the start and stop characters as well as the text; a
    // byte that is not a Codabar character is dropped and counts nothing.
    std::uint64_t sum = static_cast<std::uint64_t>(CodabarValue(kStartGlyph) + CodabarValue(kStopGlyph));
    for (char ch : text) {
      const int row = FindCodabarByCharacter(ch);
      out.PutIf(ch, row >= 0);
      sum += static_cast<std::uint64_t>(row >= 0 ? CodabarTable[static_cast<std::size_t>(row)].value : 0);
    }
    // The check value, 0 to 15, is never one of the letters.
    out.Put(CodabarGlyph(static_cast<int>((16 - sum % 16) % 16)));
    out.Put(kStopGlyph);
  });
}

std::string Codabar(std::string_view text) {
  return EncodeToString(CodabarMaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeCodabar(text, out); });
}

namespace codabar {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  EncodeCodabar(text, out);
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  // The letters are drawn as data, but a reader takes the first of them as
  // the symbol's stop and reads nothing of it.
  notices::CharacterNotice stop_in_data(NoticeKind::kStopInData);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (FindCodabarByCharacter(text[i]) < 0) {
      left_out.Add(i, text[i]);
    } else if (text[i] >= 'A' && text[i] <= 'D') {
      stop_in_data.Add(i, text[i]);
    }
  }
  const bool no_data = left_out.count() == text.size();
  left_out.AppendTo(report->notices);
  stop_in_data.AppendTo(report->notices);
  if (no_data) notices::NoData(report->notices);
}

}  // namespace codabar

}  // namespace kavrel
