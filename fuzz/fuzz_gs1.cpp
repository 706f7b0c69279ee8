// SPDX-License-Identifier: Apache-2.0
// GS1 parsing on arbitrary bytes, and what must hold for every input:
// - the parser and the encoder agree: both refuse a text for the same reason,
//   or both take it, and the encoder's glyphs are those of the parsed element
//   strings written again in either bracket style;
// - round trips: an accepted text written in the other bracket style parses
//   to the same element strings (round brackets back from square ones only
//   where no data holds a "(");
// - bounds: the glyph string and the line within their documented bounds,
//   and a sink of any room written as far as it fits;
// - strict: refused exactly when the text breaks an association, with the
//   first of the rules the default reports;
// - the exports give exactly what the core gives (the text before its first
//   zero byte), for the glyphs and for the line.
#include <cstdint>
#include <string>
#include <string_view>

#include "kavrel/gs1.hpp"
#include "kavrel/kavrel.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string Written(const kavrel::Gs1Parsed& p, char open, char close) {
  std::string text;
  for (const kavrel::Gs1Element& e : p.elements) text += open + e.ai + close + e.data;
  return text;
}

std::string Bytes(BSTR s) { return s ? std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s)) : ""; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kavrel::Gs1Parsed parsed = kavrel::ParseGs1(text);
  const kavrel::Gs1128Symbol symbol = kavrel::EncodeGs1128(text);
  Check(parsed.refusal == symbol.refusal);
  Check(parsed.reason == symbol.reason);
  Check(parsed.associations == symbol.associations);
  Check(parsed.ok() == parsed.reason.empty());
  Check(symbol.glyphs.size() <= kavrel::kGs1128MaxGlyphs);
  Check(symbol.human_readable.size() <= kavrel::kGs1128MaxTextLength);
  if (!parsed.ok()) {
    Check(parsed.elements.empty() && symbol.glyphs.empty() && symbol.human_readable.empty());
  } else {
    Check(!parsed.elements.empty() && !symbol.glyphs.empty());
    // The other bracket style, and the same style again.
    const char open = text[0];
    const std::string square = Written(parsed, '[', ']');
    const kavrel::Gs1Parsed again = kavrel::ParseGs1(square);
    Check(again.ok() && again.elements == parsed.elements);
    Check(kavrel::Gs1128(square) == symbol.glyphs);
    bool paren_in_data = false;
    for (const kavrel::Gs1Element& e : parsed.elements) paren_in_data |= e.data.find('(') != std::string::npos;
    if (open == '(' || !paren_in_data) {
      const std::string round = Written(parsed, '(', ')');
      const kavrel::Gs1Parsed back = kavrel::ParseGs1(round);
      Check(back.ok() && back.elements == parsed.elements);
      Check(kavrel::Gs1128Text(round) == symbol.human_readable);
    }
    // A sink of any room: the same glyphs as far as they fit.
    for (std::size_t room : {symbol.glyphs.size(), symbol.glyphs.size() - 1, symbol.glyphs.size() / 2}) {
      std::string buffer(room, '\0');
      kavrel::GlyphSink sink(buffer.data(), buffer.size());
      kavrel::EncodeGs1128(text, sink);
      Check(sink.overflowed() == (room < symbol.glyphs.size()));
      Check(sink.view() == std::string_view(symbol.glyphs).substr(0, room));
    }
  }
  const kavrel::Gs1Parsed strict = kavrel::ParseGs1(text, {.strict = true});
  if (parsed.ok() && !parsed.associations.empty()) {
    Check(strict.refusal == kavrel::Gs1Refusal::kAssociation && strict.reason == parsed.associations.front().message);
  } else {
    Check(strict.refusal == parsed.refusal && strict.elements == parsed.elements);
  }

  // The exports on the bytes: the core's answer for the text before the
  // first zero byte.
  if (size == 0) return 0;
  const std::string_view before_zero = text.substr(0, text.find('\0'));
  const kavrel::Gs1128Symbol core = kavrel::EncodeGs1128(before_zero);
  BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
  if (arg == nullptr) return 0;
  BSTR glyphs = KV_GS1128(arg);
  BSTR line = KV_GS1128Text(arg);
  Check(Bytes(glyphs) == core.glyphs && Bytes(line) == core.human_readable);
  SysFreeString(glyphs);
  SysFreeString(line);
  SysFreeString(arg);
  return 0;
}
