#include "kavrel/postnet.hpp"

#include "ascii/ascii.hpp"
#include "postnet/postnet_row.hpp"
#include "postnet/postnet_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

using ascii::IsDigit;
using postnet::kFrameGlyph;

std::optional<std::size_t> PostNetMaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 3); }

void EncodePostNet(std::string_view text, GlyphSink& out) noexcept {
  out.Put(kFrameGlyph);
  int sum = 0;  // kept modulo 10
  for (char ch : text) {
    if (!IsDigit(ch)) continue;  // separators, and bytes 128 to 255, are skipped
    out.Put(ch);
    sum = (sum + (ch - '0')) % 10;
  }
  // The correction digit brings the sum of the digits drawn to a multiple of 10.
  out.Put(static_cast<char>('0' + (10 - sum) % 10));
  out.Put(kFrameGlyph);
}

std::string PostNet(std::string_view text) {
  return EncodeToString(PostNetMaxGlyphs(text.size()), [&](GlyphSink& out) { EncodePostNet(text, out); });
}

namespace postnet {

void EncodeRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  EncodePostNet(text, out);
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsDigit(text[i])) left_out.Add(i, text[i]);
  const bool no_digit = left_out.count() == text.size();
  left_out.AppendTo(report.notices);
  if (no_digit) notices::NoData(report.notices);
}

}  // namespace postnet

}  // namespace kavrel
