// SPDX-License-Identifier: Apache-2.0
#include "kavrel/code39.hpp"

#include <array>
#include <cstdint>

#include "code39/code39_row.hpp"
#include "code39/code39_table.hpp"
#include "symbology/notices.hpp"

namespace kavrel {

std::optional<std::size_t> Code39MaxGlyphs(std::size_t n) noexcept { return CheckedLinear(2, n, 3); }

namespace {

// What every byte draws, in one small row: its native glyph (0 where it has
// none: bytes of 128 to 255 and the characters only full ASCII draws), its
// one or two full-ASCII glyphs (none for bytes of 128 to 255) and the sum of
// their check values.
struct ByteGlyphs {
  char native = 0;
  std::array<char, 2> full{};
  std::uint8_t full_count = 0;
  std::uint8_t full_value = 0;
};

constexpr std::array<ByteGlyphs, 256> MakeByteGlyphs() {
  using namespace code39;
  std::array<ByteGlyphs, 256> bytes{};
  for (const Code39Character& row : Code39Table) {
    ByteGlyphs& b = bytes[static_cast<unsigned char>(row.character)];
    b.native = row.native_glyph;
    int value = 0;
    for (char glyph : row.full_ascii) {
      b.full[b.full_count++] = glyph;
      value += Code39GlyphValue(glyph);
    }
    b.full_value = static_cast<std::uint8_t>(value);
  }
  return bytes;
}
inline constexpr std::array<ByteGlyphs, 256> kByteGlyphs = MakeByteGlyphs();

// Every full-ASCII glyph is a native one, with a check value of 0 to 42.
constexpr bool FullAsciiGlyphsHaveValues() {
  for (const code39::Code39Character& row : code39::Code39Table) {
    if (row.full_ascii.empty() || row.full_ascii.size() > 2) return false;
    for (char glyph : row.full_ascii)
      if (code39::Code39GlyphValue(glyph) < 0 || code39::Code39GlyphValue(glyph) > 42) return false;
  }
  return true;
}
static_assert(FullAsciiGlyphsHaveValues());

}  // namespace

void EncodeCode39(std::string_view text, const Code39Options& options, GlyphSink& sink) noexcept {
  using namespace code39;
  const std::optional<std::size_t> most = Code39MaxGlyphs(text.size());
  WriteGlyphs(sink, most.value_or(static_cast<std::size_t>(-1)), [&](auto& out) {
    out.Put(kStartStopGlyph);
    if (!options.full_ascii) {
      for (char ch : text) {
        const char glyph = kByteGlyphs[static_cast<unsigned char>(ch)].native;
        out.PutIf(glyph, glyph != 0);
      }
      out.Put(kStartStopGlyph);
      return;
    }
    std::uint64_t sum = 0;  // at most 84 a character: no text is long enough to overflow it
    for (char ch : text) {
      const ByteGlyphs& b = kByteGlyphs[static_cast<unsigned char>(ch)];
      out.PutIf(b.full[0], b.full_count != 0);  // bytes 128 to 255 have no row
      out.PutIf(b.full[1], b.full_count == 2);
      sum += b.full_value;
    }
    if (options.check) {
      const int row = FindCode39ByValue(static_cast<std::int32_t>(sum % 43));
      out.Put(Code39Table[static_cast<std::size_t>(row)].native_glyph);
    }
    out.Put(kStartStopGlyph);
  });
}

std::string Code39(std::string_view text, const Code39Options& options) {
  return EncodeToString(Code39MaxGlyphs(text.size()), [&](GlyphSink& out) { EncodeCode39(text, options, out); });
}

namespace code39 {

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (report != nullptr) report->Clear();
  const bool check = options.check.value_or(false);
  if (check && !options.full_ascii) {
    if (report != nullptr) report->refusal = "the check character needs full ASCII (a native Code 39 symbol has none)";
    return;
  }
  EncodeCode39(text, {.full_ascii = options.full_ascii, .check = check}, out);
  if (report == nullptr) return;  // the exports' path: no notices, nothing allocated
  notices::CharacterNotice left_out(NoticeKind::kLeftOut);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int row = FindCode39ByCharacter(text[i]);
    if (row < 0 || (!options.full_ascii && Code39Table[static_cast<std::size_t>(row)].native_glyph == 0))
      left_out.Add(i, text[i]);
  }
  const bool no_data = left_out.count() == text.size();
  left_out.AppendTo(report->notices);
  if (no_data) notices::NoData(report->notices);
}

}  // namespace code39

}  // namespace kavrel
