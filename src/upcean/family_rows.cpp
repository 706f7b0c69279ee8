// SPDX-License-Identifier: Apache-2.0
#include "upcean/family_rows.hpp"

#include "kavrel/ean_family.hpp"
#include "upcean/family_glyphs.hpp"
#include "upcean/gtin.hpp"

namespace kavrel::upcean {

namespace {

// The rows with a reason: the result of the family's function. Without a
// report, `quiet` draws the same glyphs with nothing built as a string.
void FromResult(EncodeResult (*encode)(std::string_view), std::string_view text,
                void (*quiet)(std::string_view, GlyphSink&) noexcept, GlyphSink& out, EncodeReport* report) {
  // ISBN passes no quiet writer, so it builds the full result even when nobody asked for a report.
  if (report == nullptr && quiet != nullptr) {
    quiet(text, out);
    return;
  }
  if (report != nullptr) report->Clear();
  const EncodeResult r = encode(text);
  // A refused text leaves the sink as it was; EncodeIsbnRow relies on this to tell refusal from
  // success.
  if (!r.ok()) {
    if (report != nullptr) report->refusal = r.refusal;
    return;
  }
  out.Put(r.glyphs);
}

// False for an empty string too, which is how AppendAddOn does nothing when no add-on is asked
// for.
bool AddOnDigits(std::string_view digits) noexcept {
  return (digits.size() == 2 || digits.size() == 5) && gtin::FirstNonDigit(digits) == std::string_view::npos;
}

}  // namespace

// Bounds the main symbol alone: an ISBN with a five-digit add-on takes 15 + 11 = 26 glyphs, so
// kAddOnMaxGlyphs comes on top.
std::optional<std::size_t> FamilyMaxGlyphs(std::size_t) noexcept { return 16; }

void EncodeItf14Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  FromResult(Itf14, text, family::EncodeItf14, out, report);
}
void EncodeEan2Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  FromResult(Ean2, text, family::EncodeEan2, out, report);
}
void EncodeEan5Row(std::string_view text, const EncodeOptions&, GlyphSink& out, EncodeReport* report) {
  FromResult(Ean5, text, family::EncodeEan5, out, report);
}
void EncodeIsbnRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (!AddOnAccepted(options, report)) return;
  const std::size_t start = out.size();
  FromResult(Isbn, text, nullptr, out, report);
  // FromResult returns nothing, so growth of the sink is the sign that the main symbol was drawn;
  // without this test a refused ISBN would leave a lone add-on.
  if (out.size() > start) AppendAddOn(options, out, start, report);
}
void EncodeIssnRow(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) {
  if (!AddOnAccepted(options, report)) return;
  if (report != nullptr) report->Clear();
  // Issn takes the variant as a second argument, so this row cannot go through FromResult and
  // repeats its steps.
  const EncodeResult r = Issn(text, options.variant.empty() ? std::string_view("00") : options.variant);
  if (!r.ok()) {
    if (report != nullptr) report->refusal = r.refusal;
    return;
  }
  const std::size_t start = out.size();
  out.Put(r.glyphs);
  AppendAddOn(options, out, start, report);
}

bool AddOnAccepted(const EncodeOptions& options, EncodeReport* report) {
  if (options.addon.empty() || AddOnDigits(options.addon)) return true;
  if (report != nullptr) {
    report->Clear();
    // AddOn runs only for its reason: "1x" gives "the add-on holds 'x' at character 2, and only
    // digits are drawn".
    report->refusal = "the add-on " + AddOn(options.addon).refusal;
  }
  return false;
}

void AppendAddOn(const EncodeOptions& options, GlyphSink& out, std::size_t start, EncodeReport* report) noexcept {
  if (!AddOnDigits(options.addon)) return;
  const std::size_t at = out.size();
  if (options.addon.size() == 2) {
    family::EncodeEan2(options.addon, out);
  } else {
    family::EncodeEan5(options.addon, out);
  }
  // Relative to the main symbol, not the sink: after the 15 glyphs of an EAN-13 it is 15, the
  // index of the gap glyph that opens the add-on, whatever the sink held before `start`.
  if (report != nullptr) report->addon_at = at - start;
}

}  // namespace kavrel::upcean
