// The encoder exports: each reads its argument through the frame, calls the
// core encoder and makes the result. Here alone the 16-bit option values
// become the core's named options.
#include "code128/encode.hpp"
#include "frame/frame.hpp"
#include "upcean/family_glyphs.hpp"
#include "frame/scratch.hpp"
#include "kavrel/kavrel.hpp"

using kavrel::GlyphSink;
using kavrel::frame::RunEncoder;
using namespace kavrel::frame;

namespace {

// Mode 1 is native Code 39; every other mode full ASCII, with the check
// character only in mode 0 with check 1.
kavrel::Code39Options Code39OptionsOf(short mode, short check) noexcept {
  return {.full_ascii = mode != 1, .check = mode == 0 && check == 1};
}

// The exports with options, called by their plain forms directly rather than
// through the exported entry points.
BSTR OCode39(BSTR text, short mode, short check) noexcept {
  return RunEncoder(text, Code39ScratchUnits, [&](std::string_view t, GlyphSink& out) {
    kavrel::EncodeCode39(t, Code39OptionsOf(mode, check), out);
  });
}

BSTR OInter25(BSTR text, short check) noexcept {
  return RunEncoder(text, LinearScratchUnits, [&](std::string_view t, GlyphSink& out) {
    kavrel::EncodeInter25(t, {.check = check != 0}, out);
  });
}

}  // namespace

namespace {

// The scratch buffer of the exports below: 8 units, 16 bytes, room for the
// longest of their glyph strings (ITF-14: start, seven pairs, stop).
std::optional<std::size_t> FamilyScratchUnits(std::size_t) noexcept { return 8; }

// Runs an encoder that returns a CodeResult: its glyph string, or the empty
// glyph string of a refused text.
template <class Encode>
BSTR RunChecked(BSTR text, Encode encode) noexcept {
  return RunEncoder(text, FamilyScratchUnits, [&](std::string_view t, GlyphSink& out) {
    const kavrel::CodeResult r = encode(t);
    if (r.ok()) out.Put(r.glyphs);
  });
}

// Runs a two-dimensional row: its glyph string, or null for a refused text.
BSTR RunMatrix(BSTR text, kavrel::Symbology symbology) noexcept {
  const std::optional<std::string_view> t = kavrel::frame::ReadInputText(text);
  if (!t) return nullptr;
  try {
    const kavrel::EncodeResult r = kavrel::Encode(symbology, *t);
    return r.ok() ? kavrel::frame::NewBstr(r.glyphs) : nullptr;
  } catch (...) {
    return nullptr;  // out of memory: no result
  }
}

}  // namespace

extern "C" {

KAVREL_API BSTR KV_CALLEE KV_OCode39(BSTR text, short mode, short check) { return OCode39(text, mode, check); }

KAVREL_API BSTR KV_CALLEE KV_Code39(BSTR text) { return OCode39(text, 1, 0); }

KAVREL_API BSTR KV_CALLEE KV_SCode39(BSTR text) {
  // The encoder gets a copy of exactly the input text; an empty text gives an
  // empty (not null) result.
  const std::optional<std::string_view> t = kavrel::frame::ReadInputText(text);
  if (!t || t->empty()) return kavrel::frame::NewBstr({});
  BSTR copy = kavrel::frame::NewBstr(*t);
  if (copy == nullptr) return nullptr;
  BSTR result = OCode39(copy, 1, 0);
  SysFreeString(copy);
  return result;
}

KAVREL_API BSTR KV_CALLEE KV_Code128(BSTR text) {
  // The input text holds no zero byte: the frame cut it at the first one.
  return RunEncoder(text, Code128ScratchUnits, kavrel::code128::EncodeWithoutZero);
}

KAVREL_API BSTR KV_CALLEE KV_C128test(BSTR text) {
  return RunEncoder(text, C128TestScratchUnits, kavrel::EncodeC128Test);
}

KAVREL_API BSTR KV_CALLEE KV_OInter25(BSTR text, short check) { return OInter25(text, check); }

KAVREL_API BSTR KV_CALLEE KV_Inter25(BSTR text) { return OInter25(text, 1); }

KAVREL_API BSTR KV_CALLEE KV_PostNet(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodePostNet);
}

KAVREL_API BSTR KV_CALLEE KV_Codabar(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodeCodabar);
}

KAVREL_API BSTR KV_CALLEE KV_UPCA(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodeUpcA);
}

KAVREL_API BSTR KV_CALLEE KV_UPCE(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodeUpcE);
}

KAVREL_API BSTR KV_CALLEE KV_EAN13(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodeEan13);
}

KAVREL_API BSTR KV_CALLEE KV_EAN8(BSTR text) {
  return RunEncoder(text, LinearScratchUnits, kavrel::EncodeEan8);
}

KAVREL_API BSTR KV_CALLEE KV_GS1128(BSTR text) {
  return RunEncoder(text, Gs1128ScratchUnits,
                    [](std::string_view t, GlyphSink& out) { kavrel::EncodeGs1128(t, out); });
}

KAVREL_API BSTR KV_CALLEE KV_GS1128Text(BSTR text) {
  return RunEncoder(text, Gs1128TextScratchUnits, kavrel::EncodeGs1128Text);
}

// The EAN/UPC family beyond the four symbols: each refuses a text it cannot
// draw whole with the empty glyph string.
KAVREL_API BSTR KV_CALLEE KV_ITF14(BSTR text) {
  return RunEncoder(text, FamilyScratchUnits, kavrel::family::EncodeItf14);
}

KAVREL_API BSTR KV_CALLEE KV_EAN2(BSTR text) { return RunEncoder(text, FamilyScratchUnits, kavrel::family::EncodeEan2); }

KAVREL_API BSTR KV_CALLEE KV_EAN5(BSTR text) { return RunEncoder(text, FamilyScratchUnits, kavrel::family::EncodeEan5); }

KAVREL_API BSTR KV_CALLEE KV_ISBN(BSTR text) { return RunChecked(text, kavrel::Isbn); }

KAVREL_API BSTR KV_CALLEE KV_DataMatrix(BSTR text) { return RunMatrix(text, kavrel::Symbology::kDataMatrix); }

KAVREL_API BSTR KV_CALLEE KV_GS1DataMatrix(BSTR text) { return RunMatrix(text, kavrel::Symbology::kGs1DataMatrix); }

}  // extern "C"
