#include "kavrel/postnet.hpp"

#include "postnet/postnet_table.hpp"

namespace kavrel {

namespace {
using postnet::kFrameGlyph;

constexpr bool IsDigit(char ch) noexcept { return ch >= '0' && ch <= '9'; }
}  // namespace

std::optional<std::size_t> PostNetScratchUnits(std::size_t n) noexcept { return CheckedLinear(1, n, 4); }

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
  // The glyph string needs at most n + 3 bytes: the digits, the correction digit, two frames.
  return EncodeToString(CheckedLinear(1, text.size(), 3), [&](GlyphSink& out) { EncodePostNet(text, out); });
}

}  // namespace kavrel
