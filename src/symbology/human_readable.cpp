// SPDX-License-Identifier: Apache-2.0
// The human-readable text of every row, from what its symbol draws; the
// EAN/UPC family's groups and ISBN ranges are that folder's
// (upcean/human_readable.hpp).
#include "upcean/human_readable.hpp"

#include <string>

#include "kavrel/symbology.hpp"

namespace kavrel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// A control character as the tool's escapes write it (\t, \xHH); the others
// as they are.
void AppendShown(std::string_view text, std::string& out) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\t') {
      out += "\\t";
    } else if (c < 32 || c == 127) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

// The GS1 modulo-10 check digit of Interleaved 2 of 5's digits: weight 3 on
// the last digit and on every second one before it.
char Mod10(std::string_view digits) {
  int sum = 0;
  bool three = true;
  for (std::size_t i = digits.size(); i-- > 0;) {
    sum += (digits[i] - '0') * (three ? 3 : 1);
    three = !three;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The digits Interleaved 2 of 5 draws: those before the first non-digit, a
// leading "0" where their count (with the check digit) is odd, the check digit.
std::string Inter25Line(std::string_view text, bool check) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  std::string d(text.substr(0, n));
  if ((d.size() + (check ? 1 : 0)) % 2 == 1) d.insert(d.begin(), '0');
  if (check) d += Mod10(d);
  return d;
}

// The glyphs between the start and stop glyphs.
std::string_view Inner(std::string_view glyphs) {
  return glyphs.size() >= 2 ? glyphs.substr(1, glyphs.size() - 2) : std::string_view{};
}

}  // namespace

HumanReadableText HumanReadable(const SymbologyRow& row, std::string_view text, const EncodeOptions& options,
                                std::string_view glyphs, std::string_view caption) {
  HumanReadableText t;
  if (row.two_dimensional()) return t;
  switch (row.symbology) {
    case Symbology::kCode39: {
      std::string inner;
      if (options.full_ascii) {
        std::string ascii;
        for (char c : text)
          if (static_cast<unsigned char>(c) < 128) ascii += c;
        AppendShown(ascii, inner);
        if (options.check.value_or(row.check_by_default) && glyphs.size() >= 3) inner += glyphs[glyphs.size() - 2];
      } else {
        inner = std::string(Inner(glyphs));
      }
      t.line = options.asterisks ? "*" + inner + "*" : inner;
      break;
    }
    case Symbology::kCode128: AppendShown(text, t.line); break;
    case Symbology::kInter25: t.line = Inter25Line(text, options.check.value_or(row.check_by_default)); break;
    case Symbology::kPostNet: t.line = std::string(Inner(glyphs)); break;
    case Symbology::kCodabar: t.line = std::string(glyphs); break;
    case Symbology::kGs1128: t.line = std::string(caption); break;
    case Symbology::kImb: t.line = std::string(text); break;
    default: t = upcean::FamilyLine(row.symbology, text, options); break;
  }
  return t;
}

HumanReadableText HumanReadable(Symbology symbology, std::string_view text, const EncodeOptions& options) {
  return Encode(symbology, text, options).human_readable;
}

std::optional<char> Gs1CheckDigit(std::string_view digits) noexcept { return upcean::Gs1CheckDigit(digits); }

std::optional<std::size_t> HumanReadableMaxBytes(std::size_t n) noexcept { return CheckedLinear(4, n, 24); }

void EncodeHumanReadable(std::string_view text, short symbology, GlyphSink& out) {
  const auto rows = Symbologies();
  if (symbology < 0 || static_cast<std::size_t>(symbology) >= rows.size()) return;
  const SymbologyRow& row = rows[static_cast<std::size_t>(symbology)];
  // Full codes too, their check digit verified, as the tool takes them.
  const EncodeResult r = Encode(row, text, {.full_code = true});
  if (!r.ok()) return;
  const HumanReadableText& t = r.human_readable;
  out.Put(t.above.empty() ? t.line : t.above);
}

void EncodeCheckDigit(std::string_view text, GlyphSink& out) noexcept {
  if (const std::optional<char> c = Gs1CheckDigit(text)) out.Put(*c);
}

std::string HumanReadableLine(std::string_view text, short symbology) {
  return EncodeToString(HumanReadableMaxBytes(text.size()),
                        [&](GlyphSink& out) { EncodeHumanReadable(text, symbology, out); });
}

std::string CheckDigitOf(std::string_view digits) {
  const std::optional<char> c = Gs1CheckDigit(digits);
  return c ? std::string(1, *c) : std::string();
}

}  // namespace kavrel
