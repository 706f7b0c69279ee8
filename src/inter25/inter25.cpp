#include "kavrel/inter25.hpp"

#include "inter25/inter25_table.hpp"

namespace kavrel {

namespace {
constexpr bool IsDigit(char ch) noexcept { return ch >= '0' && ch <= '9'; }
}  // namespace

std::optional<std::size_t> Inter25ScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

void EncodeInter25(std::string_view text, std::int16_t check, GlyphSink& out) noexcept {
  using namespace inter25;
  const bool with_check = check != 0;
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

std::string Inter25(std::string_view text, std::int16_t check) {
  // The glyph string needs at most n + 4 bytes: start, stop and n + 2 digits.
  return EncodeToString(CheckedLinear(1, text.size(), 4),
                        [&](GlyphSink& out) { EncodeInter25(text, check, out); });
}

}  // namespace kavrel
