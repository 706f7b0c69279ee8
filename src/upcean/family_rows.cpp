#include "upcean/family_rows.hpp"

#include "kavrel/ean_family.hpp"

namespace kavrel::upcean {

namespace {

void FromResult(std::string_view title, const CodeResult& r, GlyphSink& out, EncodeReport& report) {
  report.Clear();
  if (!r.ok()) {
    report.refusal = std::string(title) + ": " + r.refusal;
    return;
  }
  out.Put(r.glyphs);
}

}  // namespace

std::optional<std::size_t> FamilyMaxGlyphs(std::size_t) noexcept { return 16; }

void EncodeItf14Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  FromResult("ITF-14", Itf14(text), out, report);
}
void EncodeEan2Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  FromResult("EAN-2", Ean2(text), out, report);
}
void EncodeEan5Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  FromResult("EAN-5", Ean5(text), out, report);
}
void EncodeIsbnRow(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport& report) {
  FromResult("ISBN", Isbn(text), out, report);
}

}  // namespace kavrel::upcean
