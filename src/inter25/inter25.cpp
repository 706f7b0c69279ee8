// SPDX-License-Identifier: Apache-2.0
#include "kavrel/inter25.hpp"

#include <array>
#include <cstdint>

#include "ascii/ascii.hpp"
#include "inter25/inter25_row.hpp"
#include "inter25/inter25_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

using ascii::IsDigit;

std::optional<std::size_t> Inter25MaxGlyphs(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

namespace {

// The two glyphs of every digit pair, by its value 0 to 99, for one copy a pair.
inline constexpr std::array<std::array<char, 2>, 100> kPairBlocks = [] {
  std::array<std::array<char, 2>, 100> blocks{};
  for (std::size_t v = 0; v < 100; ++v) {
    const inter25::PairGlyphs& g = inter25::Inter25PairGlyphs[v / 10][v % 10];
    blocks[v] = {g.first, g.second};
  }
  return blocks;
}();

}  // namespace

// One pass over the digit string (a leading "0" where it makes the count
// even, the text, the check digit), pair by pair, summing the check on the
// way: the first digit of every pair weighs 3, the second 1, and the check
// digit closes the last pair. A pair holding a non-digit ends the glyph string
// there, without the stop glyph (so the check digit is only needed once every
// character of the text has proved a digit).
void EncodeInter25(std::string_view text, const Inter25Options& options, GlyphSink& sink) noexcept {
  using namespace inter25;
  const bool with_check = options.check;
  const std::size_t n = text.size();
  // A "0" in front makes the digit count even: the check digit adds one more.
  const bool leading_zero = (n % 2 == 1) != with_check;
  // The value of a digit, or a value above 9 for any other character.
  const char* const t = text.data();
  auto value = [t](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(t[i])) - '0'; };
  // Inter25MaxGlyphs: start, the digits with a leading "0" and the check
  // digit, stop. (A view's size is far below the limit of n + 4.)
  const std::size_t most = n + 4;

  WriteGlyphs(sink, most, [&](auto& out) {
    auto pair = [&](unsigned a, unsigned b) { out.template PutN<2>(kPairBlocks[a * 10 + b].data()); };
    out.Put(kStartGlyph);
    std::uint64_t sum = 0;  // at most 36 a pair: no text is long enough to overflow it
    std::size_t i = 0;      // the next character of the text
    if (leading_zero) {
      if (n == 0) {
        // Only the check digit of the empty text, which has no digit: "0" and "0".
        pair(0, 0);
        out.Put(kStopGlyph);
        return;
      }
      const unsigned b = value(0);
      if (b > 9) return;
      pair(0, b);
      sum += b;
      i = 1;
    }
    // The pairs of two text characters; with a check digit, the last character
    // is left for the pair it closes.
    const std::size_t pairs_end = with_check ? n - 1 : n;
    for (; i + 2 <= pairs_end; i += 2) {
      const unsigned a = value(i);
      const unsigned b = value(i + 1);
      if ((a > 9) | (b > 9)) return;
      pair(a, b);
      sum += 3 * a + b;
    }
    if (with_check) {
      const unsigned a = value(n - 1);
      if (a > 9) return;
      sum += 3 * a;
      pair(a, static_cast<unsigned>((10 - sum % 10) % 10));
    }
    out.Put(kStopGlyph);
  });
}

std::string Inter25(std::string_view text, const Inter25Options& options) {
  return EncodeToString(Inter25MaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeInter25(text, options, out); });
}

namespace inter25 {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  const bool check = options.check.value_or(true);
  EncodeInter25(text, {.check = check}, out);
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  const std::size_t n = text.size();
  const std::size_t lead = (n % 2 == 1) != check ? 1 : 0;
  std::size_t drawn = n;  // characters of the text drawn
  for (std::size_t j = 0; j < n; ++j) {
    if (IsDigit(text[j])) continue;
    // The pair that holds the first non-digit is not drawn, nor anything after it.
    const std::size_t pair = (j + lead) / 2 * 2;
    drawn = pair > lead ? pair - lead : 0;
    report->notices.push_back(Notice{
        .kind = NoticeKind::kCutShort, .position = j, .count = n - drawn, .characters = std::string(1, text[j])});
    break;
  }
  if (drawn == 0) notices::NoData(report->notices);
}

}  // namespace inter25

}  // namespace kavrel
