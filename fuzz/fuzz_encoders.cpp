// SPDX-License-Identifier: Apache-2.0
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
#include <vector>

#include "frame/export_table.hpp"
#include "kavrel/digital_link.hpp"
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

// The same for an export that returns null exactly for a text of n > 0
// bytes that the core refuses (its glyph string empty).
template <class Export>
void CompareOrNull(Export call, BSTR arg, std::size_t n, const std::string& core, std::optional<std::size_t> units,
                   const char* what) {
  BSTR result = call(arg);
  Check((result == nullptr) == (core.empty() && n > 0), what);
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

// The further text arguments the exports are fuzzed with (a domain each):
// none, a host, a host with a path prefix, and no host name.
constexpr std::string_view kFuzzTexts[] = {"", "example.com", "https://example.com/shop", "exa mple.com:80"};

// QR Code with the options the first byte picks: a symbol exactly when the
// text is accepted, of its version's size, scored as QrPenalty scores it; and
// GS1 Digital Link: the element strings of an accepted URI make a URI that
// reads back as the same element strings.
void QrCodeAndDigitalLink(std::uint8_t options, std::string_view argument) {
  const kavrel::QrSymbol s = kavrel::EncodeQr(argument, {.level = static_cast<kavrel::QrLevel>(options & 3),
                                                         .version = (options & 4) != 0 ? 40 : 0,
                                                         .boost_ecc = (options & 8) != 0,
                                                         .mask = (options & 16) != 0 ? (options >> 5) & 7 : -1,
                                                         .gs1 = (options & 0x80) != 0});
  Check(s.ok() != s.matrix.empty(), "QR Code: a symbol exactly when accepted");
  if (s.ok()) {
    Check(s.matrix.width() == static_cast<std::size_t>(kavrel::QrSize(s.version)), "QR Code: the version's size");
    Check(kavrel::QrPenalty(s.matrix) == s.penalties[static_cast<std::size_t>(s.mask)], "QR Code: the penalty");
  }
  // A Structured Append series of 2 to 16 symbols (or the fewest): one
  // refused symbol, or every symbol accepted, of the version asked.
  const int count = (options >> 4) == 1 ? 0 : (options >> 4);
  const std::vector<kavrel::QrSymbol> series = kavrel::EncodeQrStructuredAppend(
      argument, {.level = static_cast<kavrel::QrLevel>(options & 3), .version = (options & 4) != 0 ? 10 : 0}, count);
  Check(!series.empty() && (series[0].ok() || series.size() == 1), "QR Code: a series or one refusal");
  for (const kavrel::QrSymbol& p : series) {
    Check(p.ok() == series[0].ok() && p.ok() != p.matrix.empty(), "QR Code: every symbol of a series accepted");
    if (p.ok() && (options & 4) != 0) Check(p.version == 10, "QR Code: a series of the version asked");
  }
  if (series[0].ok() && count >= 2) Check(series.size() == static_cast<std::size_t>(count), "QR Code: the count asked");
  const kavrel::DigitalLink back = kavrel::FromDigitalLink(argument);
  if (back.ok()) {
    const kavrel::DigitalLink uri = kavrel::ToDigitalLink(back.text);
    Check(uri.ok(), "Digital Link: the element strings of a URI make a URI");
    Check(kavrel::FromDigitalLink(uri.text).text == back.text, "Digital Link: the same element strings");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view argument(reinterpret_cast<const char*>(data + 1), size - 1);
  QrCodeAndDigitalLink(options, argument);

  // The rows, on the whole argument: a zero byte is a character there.
  const kavrel::EncodeOptions named{
      .full_ascii = (options & 1) != 0,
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

  using namespace kavrel::frame;
#include "fuzz_exports.inc"
  // A text has its line exactly when it has its symbol.
  Check(kavrel::Gs1128(text).empty() == kavrel::Gs1128Text(text).empty(), "gs1128 line with its symbol");
  // An Intelligent Mail barcode is 65 bars or nothing.
  const kavrel::EncodeResult imb = kavrel::Imb(text);
  Check(imb.ok() ? imb.glyphs.size() == kavrel::kImbBars : imb.glyphs.empty(), "imb 65 bars or none");

  // The argument is only read.
  Check(Bytes(arg) == argument, "argument");
  SysFreeString(arg);
  return 0;
}
