// SPDX-License-Identifier: Apache-2.0
// QR Code's glyph strings for the font "Kavrel Matrix", as the exports give them.
#include <string>

#include "kavrel/digital_link.hpp"
#include "kavrel/qrcode.hpp"

namespace kavrel {

static_assert(QrSize(40) + 2 * kQrQuiet == 185);

void EncodeQrCode(std::string_view text, int level, GlyphSink& out) {
  if (level < 0 || level > 3) return;
  const QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level)});
  if (s.ok()) WriteMatrixGlyphs(s.matrix, kQrQuiet, LineBreak::kCrLf, out);
}

std::string QrCode(std::string_view text, int level) {
  std::string out(kQrMaxGlyphs, '\0');
  GlyphSink sink(out.data(), out.size());
  EncodeQrCode(text, level, sink);
  out.resize(sink.view().size());
  return out;
}

void EncodeGs1DigitalLinkQr(std::string_view element_strings, GlyphSink& out) {
  const DigitalLink uri = ToDigitalLink(element_strings);
  if (uri.ok()) EncodeQrCode(uri.text, 1, out);
}

std::string Gs1DigitalLinkQr(std::string_view element_strings) {
  std::string out(kQrMaxGlyphs, '\0');
  GlyphSink sink(out.data(), out.size());
  EncodeGs1DigitalLinkQr(element_strings, sink);
  out.resize(sink.view().size());
  return out;
}

}  // namespace kavrel
