// Feeds arbitrary bytes to every row of the table of symbologies and to every
// export, and checks what must hold for every input:
// - each row: its glyph string fits the row's bound, a refused text draws
//   nothing, and every glyph it writes is one its font draws (Code 128 error
//   triples aside, which a notice reports);
// - each export gives exactly what the core gives for the input text (the
//   bytes before the first zero byte), within the export's scratch buffer.
//
// The first byte of the input picks the options; the rest is the argument.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/scratch.hpp"
#include "kavrel/kavrel.h"
#include "kavrel/kavrel.hpp"

namespace {

[[noreturn]] void Fail(const char* what) {
  (void)what;
  __builtin_trap();
}

void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

std::string Bytes(BSTR s) { return s ? std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s)) : ""; }

// Calls an export on the argument, compares with the core and frees the result.
template <class Export>
void Compare(Export call, BSTR arg, const std::string& core, std::optional<std::size_t> units, const char* what) {
  BSTR result = call(arg);
  Check(result != nullptr, what);
  Check(result != arg, what);
  const std::string glyphs = Bytes(result);
  SysFreeString(result);
  Check(glyphs == core, what);
  Check(units.has_value() && glyphs.size() <= 2 * *units, what);
}

bool HasErrorTriple(const kavrel::EncodeResult& r) {
  for (const kavrel::Notice& n : r.notices)
    if (n.kind == kavrel::NoticeKind::kErrorTriple) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view argument(reinterpret_cast<const char*>(data + 1), size - 1);

  // The rows, on the whole argument: a zero byte is a character there.
  const kavrel::EncodeOptions named{.full_ascii = (options & 1) != 0,
                                    .check = (options & 6) == 0 ? std::nullopt : std::optional<bool>((options & 2) != 0)};
  for (const kavrel::SymbologyRow& row : kavrel::Symbologies()) {
    const kavrel::EncodeResult r = kavrel::Encode(row, argument, named);
    Check(r.glyphs.size() <= *row.max_glyphs(argument.size()), "row bound");
    Check(r.ok() || r.glyphs.empty(), "refused text drew glyphs");
    if (row.two_dimensional()) {
      Check(r.glyphs.empty() == !r.ok() && kavrel::MatrixFromGlyphs(r.glyphs).has_value(), "matrix glyphs");
    } else {
      Check(HasErrorTriple(r) || kavrel::DrawPattern(row.symbology, r.glyphs).ok(), "row glyph not drawable");
    }
  }

  // The exports, against the core on the text before the first zero byte.
  if (argument.empty()) return 0;  // a null result; the table of cases covers it
  const std::string_view text = argument.substr(0, argument.find('\0'));
  const std::size_t n = text.size();
  BSTR arg = SysAllocStringByteLen(argument.data(), static_cast<UINT>(argument.size()));
  if (arg == nullptr) return 0;

  const auto mode = static_cast<short>(options & 3);  // 0, 1, 2, 3
  const auto check = static_cast<short>((options >> 2) & 1);
  const auto i25_check = static_cast<short>((options >> 3) & 1);
  using namespace kavrel::frame;
  Compare([&](BSTR a) { return KV_OCode39(a, mode, check); }, arg,
          kavrel::Code39(text, {.full_ascii = mode != 1, .check = mode == 0 && check == 1}), Code39ScratchUnits(n),
          "code39");
  Compare(KV_Code128, arg, kavrel::Code128(text), Code128ScratchUnits(n), "code128");
  Compare(KV_C128test, arg, kavrel::C128Test(text), C128TestScratchUnits(n), "c128test");
  Compare([&](BSTR a) { return KV_OInter25(a, i25_check); }, arg, kavrel::Inter25(text, {.check = i25_check != 0}),
          LinearScratchUnits(n), "inter25");
  Compare(KV_PostNet, arg, kavrel::PostNet(text), LinearScratchUnits(n), "postnet");
  Compare(KV_Codabar, arg, kavrel::Codabar(text), LinearScratchUnits(n), "codabar");
  Compare(KV_UPCA, arg, kavrel::UpcA(text), LinearScratchUnits(n), "upca");
  Compare(KV_UPCE, arg, kavrel::UpcE(text), LinearScratchUnits(n), "upce");
  Compare(KV_EAN13, arg, kavrel::Ean13(text), LinearScratchUnits(n), "ean13");
  Compare(KV_EAN8, arg, kavrel::Ean8(text), LinearScratchUnits(n), "ean8");
  Compare(KV_GS1128, arg, kavrel::Gs1128(text), Gs1128ScratchUnits(n), "gs1128");
  Compare(KV_GS1128Text, arg, kavrel::Gs1128Text(text), Gs1128TextScratchUnits(n), "gs1128 text");
  // A text has its line exactly when it has its symbol.
  Check(kavrel::Gs1128(text).empty() == kavrel::Gs1128Text(text).empty(), "gs1128 line with its symbol");

  // ITF-14, the add-ons and ISBN: the empty glyph string for a refused text;
  // a scratch buffer of 8 units.
  constexpr std::optional<std::size_t> kFamilyUnits = 8;
  Compare(KV_ITF14, arg, kavrel::Itf14(text).glyphs, kFamilyUnits, "itf14");
  Compare(KV_EAN2, arg, kavrel::Ean2(text).glyphs, kFamilyUnits, "ean2");
  Compare(KV_EAN5, arg, kavrel::Ean5(text).glyphs, kFamilyUnits, "ean5");
  Compare(KV_ISBN, arg, kavrel::Isbn(text).glyphs, kFamilyUnits, "isbn");

  // The argument is only read.
  Check(Bytes(arg) == argument, "argument");
  SysFreeString(arg);
  return 0;
}
