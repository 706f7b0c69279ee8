// SPDX-License-Identifier: Apache-2.0
// The linters of the GS1 Barcode Syntax Dictionary: each checks the content
// of one component beyond its characters and length (a check digit, a date,
// a country code, ...). Each is a small function on the component's
// characters, which are already of the component's character set and length.
// Nothing is allocated unless a message is asked for.
#ifndef KAVREL_GS1_LINTERS_HPP
#define KAVREL_GS1_LINTERS_HPP

#include <cstdint>
#include <string>
#include <string_view>

#include "gs1/ai_table.hpp"

namespace kavrel::gs1 {

// Where a linter found the component at fault: the first character concerned,
// from 0, and how many.
struct LintFault {
  std::uint8_t position = 0;
  std::uint8_t length = 0;
};

// True when the value passes the linter; otherwise `fault` says where not.
bool Lint(Linter linter, std::string_view value, LintFault& fault) noexcept;

// The date linters yymmd0 (day_zero) and yymmdd, for a direct call.
bool LintYymmdd(std::string_view value, bool day_zero, LintFault& fault) noexcept;

// What a value the linter refuses is not, for a message: "an ISO 3166
// country code". Empty for the check digits, whose message is their own.
std::string_view LinterSubject(Linter linter) noexcept;

// Why the value fails the linter, in words ("April has no day 31"), for a
// message; empty when the subject says enough.
std::string DescribeLintFault(Linter linter, std::string_view value, const LintFault& fault);

// The GS1 modulo-10 check digit of digits only (those before the check
// digit), the value of gtin::CheckDigit.
char Gs1CheckDigit(std::string_view digits) noexcept;

// The two check characters of an alphanumeric key (GS1 General
// Specifications, 7.9.5), of the characters before them (CSET 82).
void Gs1CheckPair(std::string_view characters, char pair[2]) noexcept;

}  // namespace kavrel::gs1

#endif  // KAVREL_GS1_LINTERS_HPP
