// SPDX-License-Identifier: Apache-2.0
#include "kavrel/postnet.hpp"

#include <cstdint>

#include "ascii/ascii.hpp"
#include "postnet/postnet_row.hpp"
#include "postnet/postnet_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

using ascii::IsDigit;
using postnet::kFrameGlyph;

std::optional<std::size_t> PostNetMaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 3); }

void EncodePostNet(std::string_view text, GlyphSink& sink) noexcept {
  const std::optional<std::size_t> most = PostNetMaxGlyphs(text.size());
  WriteGlyphs(sink, most.value_or(static_cast<std::size_t>(-1)), [&](auto& out) {
    out.Put(kFrameGlyph);
    std::uint64_t sum = 0;  // at most 9 a character: no text is long enough to overflow it
    for (char ch : text) {
      // Separators, and bytes 128 to 255, are skipped.
      const unsigned d = static_cast<unsigned char>(ch) - unsigned{'0'};
      out.PutIf(ch, d <= 9);
      sum += d <= 9 ? d : 0;
    }
    // The correction digit brings the sum of the digits drawn to a multiple of 10.
    out.Put(static_cast<char>('0' + (10 - sum % 10) % 10));
    out.Put(kFrameGlyph);
  });
}

std::string PostNet(std::string_view text) {
  return EncodeToString(PostNetMaxGlyphs(text.size()), [&](GlyphSink& out) { EncodePostNet(text, out); });
}

namespace postnet {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  EncodePostNet(text, out);
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsDigit(text[i])) left_out.Add(i, text[i]);
  const bool no_digit = left_out.count() == text.size();
  left_out.AppendTo(report->notices);
  if (no_digit) notices::NoData(report->notices);
}

}  // namespace postnet

}  // namespace kavrel
