// The table of export cases, shared by every runner that calls the exports:
// the native one through the shared library, and the Windows ones through the
// DLLs under wine. Plain C++, no test framework.
#ifndef KAVREL_TESTS_CASES_EXPORT_CASES_HPP
#define KAVREL_TESTS_CASES_EXPORT_CASES_HPP

#include <cstdint>
#include <string_view>

namespace kavrel::cases {

using namespace std::string_view_literals;

// How an export is called.
enum class Signature {
  kText,             // BSTR f(BSTR)
  kTextOption,       // BSTR f(BSTR, short)
  kTextModeCheck,    // BSTR f(BSTR, short, short)
};

struct ExportCase {
  std::string_view name;         // names the row in a failure report
  std::string_view function;     // the export's name
  std::string_view text = {};    // the argument's bytes (its byte length is text.size())
  bool null_text = false;        // pass a null BSTR instead
  std::int16_t option1 = 0;      // first 16-bit option (mode, or the check option)
  std::int16_t option2 = 0;      // second 16-bit option (check)
  std::string_view expect = {};  // the result's bytes
  bool expect_null = false;      // the result is a null BSTR
};

// The encoder exports and how each is called.
struct EncoderExport {
  std::string_view name;
  int ordinal;
  Signature signature;
};

inline constexpr EncoderExport kEncoderExports[] = {
    {"KV_Code39", 2, Signature::kText},      {"KV_OCode39", 3, Signature::kTextModeCheck},
    {"KV_Inter25", 4, Signature::kText},     {"KV_OInter25", 5, Signature::kTextOption},
    {"KV_PostNet", 6, Signature::kText},     {"KV_Code128", 7, Signature::kText},
    {"KV_Codabar", 8, Signature::kText},     {"KV_UPCA", 9, Signature::kText},
    {"KV_UPCE", 10, Signature::kText},       {"KV_EAN13", 11, Signature::kText},
    {"KV_EAN8", 12, Signature::kText},       {"KV_C128test", 13, Signature::kText},
    {"KV_SCode39", 14, Signature::kText},    {"KV_GS1128", 18, Signature::kText},
    {"KV_GS1128Text", 19, Signature::kText}, {"KV_ITF14", 20, Signature::kText},
    {"KV_EAN2", 21, Signature::kText},       {"KV_EAN5", 22, Signature::kText},
    {"KV_ISBN", 23, Signature::kText},       {"KV_DataMatrix", 24, Signature::kText},
    {"KV_GS1DataMatrix", 25, Signature::kText},
};

constexpr const EncoderExport* FindEncoderExport(std::string_view name) {
  for (const EncoderExport& e : kEncoderExports)
    if (e.name == name) return &e;
  return nullptr;
}

// One file of rows per symbology.
inline constexpr ExportCase kExportCases[] = {
#include "cases/code39.inc"
#include "cases/code128.inc"
#include "cases/inter25.inc"
#include "cases/postnet.inc"
#include "cases/codabar.inc"
#include "cases/upcean.inc"
#include "cases/ean_family.inc"
#include "cases/gs1.inc"
#include "cases/datamatrix.inc"
};

}  // namespace kavrel::cases

#endif  // KAVREL_TESTS_CASES_EXPORT_CASES_HPP
