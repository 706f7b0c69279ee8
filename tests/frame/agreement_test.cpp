// SPDX-License-Identifier: Apache-2.0
// The C++ interface and the exports give the same bytes for every text
// without a zero byte: each row of the table of symbologies against the
// export that draws it, for every option the row reads.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "kavrel/kavrel.h"
#include "kavrel/symbology.hpp"
#include "support/bstr.hpp"

namespace {

using kavrel::EncodeOptions;
using kavrel::SymbologyRow;

// The export of a row, called with the options turned into its 16-bit values.
using ExportCall = BSTR (*)(BSTR, bool full_ascii, bool check);

struct RowExport {
  std::string_view row;
  ExportCall call;
};

constexpr RowExport kRowExports[] = {
#include "cases/row_exports.inc"
};

const RowExport* ExportOf(std::string_view name) {
  for (const RowExport& r : kRowExports)
    if (r.row == name) return &r;
  return nullptr;
}

std::string CallExport(ExportCall call, std::string_view text, const EncodeOptions& options, bool check_by_default) {
  BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
  BSTR result = call(arg, options.full_ascii, options.check.value_or(check_by_default));
  std::string bytes = result ? kavrel::testing::BstrBytes(result) : "null";
  SysFreeString(result);
  SysFreeString(arg);
  return bytes;
}

// Texts of bytes 1 to 255, of digits, and of digits of the UPC/EAN lengths
// with a letter among them.
std::vector<std::string> Texts() {
  std::mt19937 rng(1719);
  std::uniform_int_distribution<int> byte(1, 255);
  std::uniform_int_distribution<int> digit('0', '9');
  std::vector<std::string> texts;
  for (std::size_t n = 1; n <= 40; ++n) {
    std::string any(n, 'x'), digits(n, '0');
    for (char& c : any) c = static_cast<char>(byte(rng));
    for (char& c : digits) c = static_cast<char>(digit(rng));
    texts.push_back(any);
    texts.push_back(digits);
    if (n == 6 || n == 7 || n == 11 || n == 12) {
      digits[n / 2] = 'K';
      texts.push_back(digits);
    }
  }
  texts.push_back("/h/d\xE9");                                // a ready-made Code 128 plan
  texts.push_back("(01)09501101530003(10)ABC123(17)270101");  // GS1 element strings
  texts.push_back("[00]106141411234567897");
  return texts;
}

TEST(Agreement, CppInterfaceAndExportsGiveTheSameBytes) {
  const std::vector<std::string> texts = Texts();
  for (const SymbologyRow& row : kavrel::Symbologies()) {
    SCOPED_TRACE(row.name);
    const RowExport* drawn_by = ExportOf(row.name);
    ASSERT_NE(drawn_by, nullptr) << "the row " << row.name << " is not in row_exports.inc: run scripts/generate.py";
    if (drawn_by->call == nullptr) continue;  // no export draws it (ISSN)
    const ExportCall call = drawn_by->call;
    std::vector<EncodeOptions> options = {{}};
    if (row.options & kavrel::kCheckOption) options = {{.check = false}, {.check = true}};
    if (row.options & kavrel::kFullAsciiOption) {
      for (std::size_t i = 0, n = options.size(); i < n; ++i) {
        options[i].full_ascii = true;
        options.push_back({.full_ascii = false, .check = options[i].check});
      }
    }
    for (const EncodeOptions& o : options) {
      // A native Code 39 symbol has no check character: the row refuses what
      // the export quietly draws without one.
      if (!o.full_ascii && (row.options & kavrel::kFullAsciiOption) && o.check.value_or(false)) continue;
      for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        // A two-dimensional export returns null for a text its row refuses.
        const kavrel::EncodeResult r = kavrel::Encode(row, text, o);
        EXPECT_EQ(row.two_dimensional() && !r.ok() ? "null" : r.glyphs, CallExport(call, text, o, row.check_by_default))
            << "full ASCII " << o.full_ascii << " check " << o.check.value_or(row.check_by_default);
      }
    }
  }
}

}  // namespace
