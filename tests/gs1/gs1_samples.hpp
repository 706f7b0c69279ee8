// SPDX-License-Identifier: Apache-2.0
// Valid data for any AI of the table, built from its components and their
// linters: every fixed component at its length, a variable one at a chosen
// length, optional ones present or left out, check digits and check pairs
// right, dates, codes and counts taken from values each linter accepts.
#ifndef KAVREL_TESTS_GS1_SAMPLES_HPP
#define KAVREL_TESTS_GS1_SAMPLES_HPP

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "gs1/ai_table.hpp"
#include "gs1/linters.hpp"

namespace kavrel::testing {

// A value the linter takes whatever the length asked, or nothing when the
// linter takes a filled-in value of any length.
inline std::optional<std::string_view> FixedSample(gs1::Linter l) {
  using gs1::Linter;
  switch (l) {
    case Linter::kYymmd0:
    case Linter::kYymmdd: return "270101";
    case Linter::kYyyymmdd: return "20270101";
    case Linter::kHh: return "12";
    case Linter::kHhmi: return "1230";
    case Linter::kMi: return "30";
    case Linter::kSs: return "59";
    case Linter::kIso3166:
    case Linter::kIso3166999: return "250";
    case Linter::kIso3166alpha2: return "FR";
    case Linter::kIso4217: return "978";
    case Linter::kIso5218: return "1";
    case Linter::kIban: return "GB82WEST12345698765432";
    case Linter::kLatitude: return "0900000000";
    case Linter::kLongitude: return "1800000000";
    case Linter::kCouponcode: return "106141416543213500110000310123196000";
    case Linter::kCouponposoffer: return "006141416543210000001";
    case Linter::kPieceoftotal: return "0102";
    case Linter::kPosinseqslash: return "1/2";
    case Linter::kZero: return "0";
    case Linter::kYesno: return "1";
    case Linter::kWinding: return "0";
    case Linter::kMediatype: return "01";
    case Linter::kImporteridx: return "A";
    case Linter::kPackagetype: return "BX";
    case Linter::kHyphen: return "-";
    default: return std::nullopt;
  }
}

// Data of the AI's format: a variable component of `variable` characters
// (kept within its bounds), optional components present when `optional`.
inline std::string SampleData(const gs1::AiFormat& f, std::size_t variable, bool optional = true) {
  using gs1::Charset;
  using gs1::Linter;
  std::string out;
  for (std::size_t i = 0; i < f.count; ++i) {
    const gs1::Component& c = f.parts[i];
    if (c.optional && !optional) break;
    std::string part;
    bool csum = false, pair = false, gcp = false;
    for (std::size_t l = 0; l < c.linter_count; ++l) {
      if (auto fixed = FixedSample(c.linters[l])) part = std::string(*fixed);
      csum = csum || c.linters[l] == Linter::kCsum;
      pair = pair || c.linters[l] == Linter::kCsumalpha;
      gcp = gcp || c.linters[l] == Linter::kGcppos1;
    }
    // A company prefix takes two digits at least; a check pair needs
    // characters before it, one of them not a digit.
    const std::size_t shortest = pair ? 4 : gcp ? 2 : c.min;
    const std::size_t n = c.min == c.max ? c.max : std::clamp<std::size_t>(variable, shortest, c.max);
    if (part.empty()) {
      for (std::size_t k = 0; k < n; ++k) {
        // Digits first (a company prefix), then letters where the set has them.
        const bool digit = c.charset == Charset::kNumeric || k < 2;
        part += digit ? static_cast<char>('1' + k % 9) : static_cast<char>('A' + k % 26);
      }
      if (csum) part.back() = gs1::Gs1CheckDigit(std::string_view(part).substr(0, part.size() - 1));
      if (pair && part.size() >= 3) {
        char p[2];
        gs1::Gs1CheckPair(std::string_view(part).substr(0, part.size() - 2), p);
        part[part.size() - 2] = p[0];
        part[part.size() - 1] = p[1];
      }
    }
    out += part;
  }
  return out;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_GS1_SAMPLES_HPP
