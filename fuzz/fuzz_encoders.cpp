// Feeds arbitrary bytes to every encoder through its export, and checks what
// must hold for every input: the export gives exactly what the core encoder
// gives for the input text (the bytes before the first zero byte), its glyph
// string fits the export's scratch buffer, and every glyph an encoder writes
// is one its font draws (Code 128 error triples aside, which only a
// ready-made plan can produce).
//
// The first byte of the input picks the options; the rest is the argument.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kavrel/kavrel.h"
#include "kavrel/kavrel.hpp"
#include "kavrel/pattern.hpp"

namespace {

using kavrel::Symbology;

[[noreturn]] void Fail(const char* what) {
  __builtin_trap();
  (void)what;
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

std::string Bytes(BSTR s) { return s ? std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s)) : ""; }

// Calls an export on the argument, compares with the core and frees the result.
template <class Export>
std::string Compare(Export call, BSTR arg, const std::string& core, std::size_t scratch_bytes, const char* what) {
  BSTR result = call(arg);
  Check(result != nullptr, what);
  Check(result != arg, what);
  const std::string glyphs = Bytes(result);
  SysFreeString(result);
  Check(glyphs == core, what);
  Check(glyphs.size() <= scratch_bytes, what);
  return glyphs;
}

void Drawable(Symbology s, const std::string& glyphs, const char* what) {
  Check(kavrel::DrawPattern(s, glyphs).ok(), what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view argument(reinterpret_cast<const char*>(data + 1), size - 1);
  if (argument.empty()) return 0;  // a null result; the table of cases covers it
  const std::string_view text = argument.substr(0, argument.find('\0'));
  const std::size_t n = text.size();

  BSTR arg = SysAllocStringByteLen(argument.data(), static_cast<UINT>(argument.size()));
  if (arg == nullptr) return 0;

  const std::int16_t mode = static_cast<std::int16_t>(options & 3);       // 0, 1, 2, 3
  const std::int16_t check = static_cast<std::int16_t>((options >> 2) & 1);
  const std::int16_t i25_check = static_cast<std::int16_t>((options >> 3) & 1);

  Drawable(Symbology::kCode39,
           Compare([&](BSTR a) { return KV_OCode39(a, mode, check); }, arg, kavrel::Code39(text, mode, check),
                   2 * *kavrel::Code39ScratchUnits(n), "code39"),
           "code39 glyphs");
  const std::string c128 =
      Compare(KV_Code128, arg, kavrel::Code128(text), 2 * *kavrel::Code128ScratchUnits(n), "code128");
  if (text.empty() || text[0] != '/') Drawable(Symbology::kCode128, c128, "code128 glyphs");
  Compare(KV_C128test, arg, kavrel::C128Test(text), 2 * *kavrel::C128TestScratchUnits(n), "c128test");
  Drawable(Symbology::kInter25,
           Compare([&](BSTR a) { return KV_OInter25(a, i25_check); }, arg, kavrel::Inter25(text, i25_check),
                   2 * *kavrel::Inter25ScratchUnits(n), "inter25"),
           "inter25 glyphs");
  Drawable(Symbology::kPostNet,
           Compare(KV_PostNet, arg, kavrel::PostNet(text), 2 * *kavrel::PostNetScratchUnits(n), "postnet"),
           "postnet glyphs");
  Drawable(Symbology::kCodabar,
           Compare(KV_Codabar, arg, kavrel::Codabar(text), 2 * *kavrel::CodabarScratchUnits(n), "codabar"),
           "codabar glyphs");
  const std::size_t upc_bytes = 2 * *kavrel::UpcEanScratchUnits(n);
  Drawable(Symbology::kUpcA, Compare(KV_UPCA, arg, kavrel::UpcA(text), upc_bytes, "upca"), "upca glyphs");
  Drawable(Symbology::kUpcE, Compare(KV_UPCE, arg, kavrel::UpcE(text), upc_bytes, "upce"), "upce glyphs");
  Drawable(Symbology::kEan13, Compare(KV_EAN13, arg, kavrel::Ean13(text), upc_bytes, "ean13"), "ean13 glyphs");
  Drawable(Symbology::kEan8, Compare(KV_EAN8, arg, kavrel::Ean8(text), upc_bytes, "ean8"), "ean8 glyphs");
  // GS1-128: the empty glyph string for a refused text, else a Code 128 symbol.
  const std::string gs1 =
      Compare(KV_GS1128, arg, kavrel::Gs1128(text), 2 * *kavrel::Gs1128ScratchUnits(n), "gs1128");
  if (!gs1.empty()) Drawable(Symbology::kCode128, gs1, "gs1128 glyphs");
  const std::string gs1_line =
      Compare(KV_GS1128Text, arg, kavrel::Gs1128Text(text), 2 * *kavrel::Gs1128TextScratchUnits(n), "gs1128 text");
  Check(gs1.empty() == gs1_line.empty(), "gs1128 line with its symbol");

  // The argument is only read.
  Check(Bytes(arg) == argument, "argument");
  SysFreeString(arg);
  return 0;
}
