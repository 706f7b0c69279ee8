// SPDX-License-Identifier: Apache-2.0
// QR Code's glyph strings for the font "Kavrel Matrix": as the exports give
// them, and through the row of the table of symbologies.
#include <string>

#include "kavrel/digital_link.hpp"
#include "kavrel/qrcode.hpp"
#include "qrcode/qrcode_row.hpp"

namespace kavrel {

// Two routes lead to the encoder. The exports write into a GlyphSink, or into a string sized for
// the largest symbol and then cut to what was written, and they drop the reason of a refusal. The
// row functions first turn EncodeOptions into QrOptions and, if asked, the text into a Digital
// Link URI; they hand out bare matrices and put the reason in the report. The quiet zone is added
// only when a matrix is written as glyphs.
static_assert(QrSize(40) + 2 * kQrQuiet == 185);

void EncodeQrCode(std::string_view text, int level, GlyphSink& out) {
  // A level outside 0 to 3 writes nothing, just as a refused text does below, so QrCode then
  // returns an empty string.
  if (level < 0 || level > 3) return;
  const QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level)});
  if (s.ok()) WriteMatrixGlyphs(s.matrix, kQrQuiet, LineBreak::kCrLf, out);
}

std::string QrCode(std::string_view text, int level) {
  std::string out(kQrMaxGlyphs, '\0');
  GlyphSink sink(out.data(), out.size());
  EncodeQrCode(text, level, sink);
  // The sink writes straight into the string's own buffer, so the string must not be resized
  // before this cut, which drops the unused zeros.
  out.resize(sink.view().size());
  return out;
}

void EncodeGs1DigitalLinkQr(std::string_view element_strings, std::string_view domain, GlyphSink& out) {
  const DigitalLink uri = ToDigitalLink(element_strings, domain.empty() ? kGs1Resolver : domain);
  // Level 1 is M. Element strings that give no URI leave the sink untouched.
  if (uri.ok()) EncodeQrCode(uri.text, 1, out);
}

void EncodeGs1DigitalLinkQr(std::string_view element_strings, GlyphSink& out) {
  EncodeGs1DigitalLinkQr(element_strings, kGs1Resolver, out);
}

std::string Gs1DigitalLinkQr(std::string_view element_strings, std::string_view domain) {
  std::string out(kQrMaxGlyphs, '\0');
  GlyphSink sink(out.data(), out.size());
  EncodeGs1DigitalLinkQr(element_strings, domain, sink);
  out.resize(sink.view().size());
  return out;
}

std::string Gs1DigitalLinkQr(std::string_view element_strings) {
  return Gs1DigitalLinkQr(element_strings, kGs1Resolver);
}

namespace qr {

// Only the level is checked, because it is cast to an enum; version and mask pass through as
// given.
std::optional<QrOptions> OptionsOf(const EncodeOptions& options) noexcept {
  if (options.qr_level < 0 || options.qr_level > 3) return std::nullopt;
  return QrOptions{.level = static_cast<QrLevel>(options.qr_level),
                   .version = options.qr_version,
                   .boost_ecc = options.boost_ecc,
                   .mask = options.qr_mask,
                   .gs1 = options.gs1};
}

// The returned view points into `text` or into the caller's `uri`, so both must outlive it.
// `refusal` is set only when nothing is returned.
std::optional<std::string_view> DataOf(std::string_view text, const EncodeOptions& options, std::string& uri,
                                       std::string& refusal) {
  if (!options.digital_link) return text;
  if (options.gs1) {
    refusal = "GS1 QR (FNC1 in first position) or the Digital Link URI, not both";
    return std::nullopt;
  }
  DigitalLink dl = ToDigitalLink(text, options.domain.empty() ? kGs1Resolver : options.domain);
  if (!dl.ok()) {
    refusal = std::move(dl.reason);
    return std::nullopt;
  }
  // The text moves into `uri` before the view is taken, as `dl` is destroyed on return.
  uri = std::move(dl.text);
  return std::string_view(uri);
}

namespace {

// The encoder's symbols of a row's text: `encode(data, options)` on the
// data and options the row's options give; nothing, with the reason in the
// report, when those are refused.
template <class Encode>
auto EncodeFromRow(std::string_view text, const EncodeOptions& options, EncodeReport* report, Encode&& encode)
    -> std::optional<decltype(encode(text, QrOptions{}))> {
  std::string uri, refusal;
  const std::optional<QrOptions> q = OptionsOf(options);
  const std::optional<std::string_view> data = q ? DataOf(text, options, uri, refusal) : std::nullopt;
  if (!q) refusal = "the error-correction level is 0 to 3 (L, M, Q, H)";
  if (!data) {
    // Either the level was out of range, and DataOf never ran, or DataOf refused. A refusal by the
    // encoder itself does not come here: it travels inside the result, and the callers test ok().
    if (report != nullptr) report->refusal = std::move(refusal);
    return std::nullopt;
  }
  return encode(*data, *q);
}

}  // namespace

void EncodeMatrixRow(std::string_view text, const EncodeOptions& options, Matrix& out, EncodeReport* report) {
  out = Matrix();
  std::optional<QrSymbol> s =
      EncodeFromRow(text, options, report, [](std::string_view data, const QrOptions& q) { return EncodeQr(data, q); });
  // The reason is already in the report at this point.
  if (!s) return;
  if (!s->ok()) {
    if (report != nullptr) report->refusal = std::move(s->reason);
    return;
  }
  out = std::move(s->matrix);
}

void EncodeSeriesMatrixRow(std::string_view text, const EncodeOptions& options, int count, std::vector<Matrix>& out,
                           EncodeReport* report) {
  out.clear();
  std::optional<std::vector<QrSymbol>> series = EncodeFromRow(
      text, options, report,
      [count](std::string_view data, const QrOptions& q) { return EncodeQrStructuredAppend(data, q, count); });
  if (!series) return;
  // The first symbol speaks for the whole series: its refusal leaves `out` empty.
  if (!(*series)[0].ok()) {
    if (report != nullptr) report->refusal = std::move((*series)[0].reason);
    return;
  }
  for (QrSymbol& s : *series) out.push_back(std::move(s.matrix));
}

void EncodeRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  // EncodeMatrixRow writes the report only on a refusal, so an old reason would otherwise survive
  // a success.
  if (report != nullptr) report->Clear();
  Matrix matrix;
  EncodeMatrixRow(text, options, matrix, report);
  // An empty matrix is the sign of a refusal.
  if (!matrix.empty()) WriteMatrixGlyphs(matrix, kQrQuiet, options.line_break, out);
}

// The bound is that of the largest symbol, whatever the length of the text.
std::optional<std::size_t> MaxGlyphs(std::size_t) noexcept { return kQrMaxGlyphs; }

}  // namespace qr
}  // namespace kavrel
