#include "kavrel/inter25.hpp"

#include "ascii/ascii.hpp"
#include "inter25/inter25_row.hpp"
#include "inter25/inter25_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

using ascii::IsDigit;

std::optional<std::size_t> Inter25MaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

void EncodeInter25(std::string_view text, const Inter25Options& options, GlyphSink& out) noexcept {
  using namespace inter25;
  const bool with_check = options.check;
  const std::size_t n = text.size();
  // A "0" in front makes the digit count even: the check digit adds one more.
  const bool leading_zero = (n % 2 == 1) != with_check;

  // The digit string is the leading "0", the text and the check digit; its
  // characters are read by position rather than copied.
  const std::size_t lead = leading_zero ? 1 : 0;
  const char check_digit = with_check ? Inter25CheckDigit(text, leading_zero) : '0';
  auto digit_at = [&](std::size_t i) -> char {
    if (i < lead) return '0';
    i -= lead;
    return i < n ? text[i] : check_digit;
  };
  // Never more than n + 2; n is a string_view size, far below the size_t limit.
  const std::size_t length = lead + n + (with_check ? 1 : 0);

  out.Put(kStartGlyph);
  for (std::size_t i = 0; i + 1 < length; i += 2) {
    const char first = digit_at(i);
    const char second = digit_at(i + 1);
    // A pair holding a non-digit ends the glyph string here, without the stop glyph.
    if (!IsDigit(first) || !IsDigit(second)) return;
    const PairGlyphs& glyphs = Inter25PairGlyphs[static_cast<std::size_t>(first - '0')][static_cast<std::size_t>(second - '0')];
    out.Put(glyphs.first);
    out.Put(glyphs.second);
  }
  out.Put(kStopGlyph);
}

std::string Inter25(std::string_view text, const Inter25Options& options) {
  return EncodeToString(Inter25MaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeInter25(text, options, out); });
}

namespace inter25 {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  const bool check = options.check.value_or(true);
  EncodeInter25(text, {.check = check}, out);
  const std::size_t n = text.size();
  const std::size_t lead = (n % 2 == 1) != check ? 1 : 0;
  std::size_t drawn = n;  // characters of the text drawn
  for (std::size_t j = 0; j < n; ++j) {
    if (IsDigit(text[j])) continue;
    // The pair that holds the first non-digit is not drawn, nor anything after it.
    const std::size_t pair = (j + lead) / 2 * 2;
    drawn = pair > lead ? pair - lead : 0;
    report.notices.push_back(
        Notice{.kind = NoticeKind::kCutShort, .position = j, .count = n - drawn, .characters = std::string(1, text[j])});
    break;
  }
  if (drawn == 0) notices::NoData(report.notices);
}

}  // namespace inter25

}  // namespace kavrel
