// SPDX-License-Identifier: Apache-2.0
// The table of export cases, shared by every runner that calls the exports:
// the native one through the shared library, and the Windows ones through the
// DLLs under wine. Plain C++, no test framework.
#ifndef KAVREL_TESTS_CASES_EXPORT_CASES_HPP
#define KAVREL_TESTS_CASES_EXPORT_CASES_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/export_table.hpp"

namespace kavrel::cases {

using namespace std::string_view_literals;

using frame::Signature;

struct ExportCase {
  std::string_view name;         // names the row in a failure report
  std::string_view function;     // the export's name
  std::string_view text = {};    // the argument's bytes (its byte length is text.size())
  bool null_text = false;        // pass a null BSTR instead
  std::int16_t option1 = 0;      // first 16-bit option (mode, or the check option)
  std::int16_t option2 = 0;      // second 16-bit option (check)
  std::string_view text2 = {};   // a further text argument's bytes (a domain)
  bool null_text2 = false;       // pass a null BSTR as the further text
  std::string_view expect = {};  // the result's bytes
  bool expect_null = false;      // the result is a null BSTR
};

// The encoder exports and how each is called, from the list the descriptors
// write (frame/export_table.hpp).
using EncoderExport = frame::ExportEntry;

inline constexpr std::size_t kEncoderCount = [] {
  std::size_t n = 0;
  for (const EncoderExport& e : frame::kExports) n += e.encoder;
  return n;
}();

inline constexpr auto kEncoderExports = [] {
  std::array<EncoderExport, kEncoderCount> encoders{};
  std::size_t i = 0;
  for (const EncoderExport& e : frame::kExports)
    if (e.encoder) encoders[i++] = e;
  return encoders;
}();

constexpr const EncoderExport* FindEncoderExport(std::string_view name) {
  for (const EncoderExport& e : kEncoderExports)
    if (e.name == name) return &e;
  return nullptr;
}

// One file of rows per symbology.
inline constexpr ExportCase kExportCases[] = {
#include "cases/codabar.inc"
#include "cases/code128.inc"
#include "cases/code39.inc"
#include "cases/ean_family.inc"
#include "cases/gs1.inc"
#include "cases/human_readable.inc"
#include "cases/imb.inc"
#include "cases/inter25.inc"
#include "cases/postnet.inc"
#include "cases/qrcode.inc"
#include "cases/text_font.inc"
#include "cases/upcean.inc"
#include "cases/datamatrix.inc"
};

}  // namespace kavrel::cases

#endif  // KAVREL_TESTS_CASES_EXPORT_CASES_HPP
