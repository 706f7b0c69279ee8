// SPDX-License-Identifier: Apache-2.0
// Every linter the GS1 Barcode Syntax Dictionary names, with values it must
// take and values it must refuse (and where the fault lies), from the
// linter's definition: the GS1 General Specifications for check digits,
// dates and the alphanumeric check pair, ISO 3166, ISO 4217, ISO 13616,
// ISO/IEC 5218, UN/ECE Recommendation 21 and the coupon codes of GS1 US.
#include "gs1/linters.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gs1/ai_table.hpp"
#include "upcean/gtin.hpp"

namespace {

namespace g = kavrel::gs1;

struct Bad {
  std::string_view value;
  int position;  // of the fault, from 0
};

struct LinterCase {
  std::string_view linter;
  std::vector<std::string_view> good;
  std::vector<Bad> bad;
};

const LinterCase kCases[] = {
    {"csum", {"09501101530003", "106141411234567897", "9501101530003", "00"}, {{"09501101530004", 13}, {"10", 1}}},
    {"csumalpha",
     {"1987654Ad4X4bL5ttr2310c2K", "12345678901234567890123NT"},  // the GS1 General Specifications' example
     {{"1987654Ad4X4bL5ttr2310c2L", 23}, {"1987654Ad4X4bL5ttr2310cK2", 23}, {"1K", 0}}},
    {"gcppos1", {"95011015ABC", "12"}, {{"1ABC", 1}, {"A123", 0}, {"1", 0}}},
    {"gcppos2", {"09501101530003", "0123", "X12"}, {{"0A12", 1}, {"01", 1}}},
    {"hasnondigit", {"12A4", "A"}, {{"1234", 0}}},
    {"hh", {"00", "23"}, {{"24", 0}, {"99", 0}}},
    {"hhmi", {"0000", "2359"}, {{"2400", 0}, {"1260", 2}}},
    {"hyphen", {"-"}, {{"A", 0}, {"+", 0}}},
    {"iban",
     {"GB82WEST12345698765432", "DE89370400440532013000", "NL91ABNA0417164300"},
     {{"GB83WEST12345698765432", 2},
      {"XX82WEST12345698765432", 0},
      {"GB82west12345698765432", 4},
      {"GB8", 0},
      {"gb82WEST12345698765432", 0}}},
    {"importeridx", {"A", "z", "0", "-", "_"}, {{".", 0}, {"#", 0}}},
    {"iso3166", {"004", "250", "276", "826", "840", "894"}, {{"000", 0}, {"999", 0}, {"001", 0}, {"900", 0}}},
    {"iso3166999", {"250", "999"}, {{"000", 0}, {"998", 0}}},
    {"iso3166alpha2", {"FR", "DE", "GB", "US", "AX"}, {{"XX", 0}, {"fr", 0}, {"UK", 0}}},
    {"iso4217", {"978", "840", "826", "392", "999"}, {{"000", 0}, {"001", 0}, {"250", 0}}},
    {"iso5218", {"0", "1", "2", "9"}, {{"3", 0}, {"8", 0}}},
    {"latitude", {"0000000000", "0900000000", "1800000000"}, {{"1800000001", 0}, {"9999999999", 0}}},
    {"longitude", {"0000000000", "3600000000"}, {{"3600000001", 0}}},
    {"mediatype", {"01", "10", "80", "99"}, {{"00", 0}, {"11", 0}, {"79", 0}}},
    {"mi", {"00", "59"}, {{"60", 0}}},
    {"nonzero", {"0001", "1000"}, {{"0000", 0}, {"0", 0}}},
    {"nozeroprefix", {"0", "1", "10"}, {{"01", 0}, {"00", 0}}},
    {"packagetype", {"BX", "1A", "PLP", "X40", "ZZ"}, {{"XX", 0}, {"bx", 0}, {"1234", 0}}},
    {"pcenc", {"ABC", "A%20B", "%2F", "%aF"}, {{"A%2", 1}, {"A%2G", 1}, {"%", 0}, {"%G0", 0}}},
    {"pieceoftotal", {"0101", "0102", "9999"}, {{"0001", 0}, {"0100", 2}, {"0302", 2}}},
    {"posinseqslash", {"1/2", "1/1", "9/9"}, {{"0/1", 0}, {"2/1", 2}, {"1-2", 1}}},
    {"ss", {"00", "59"}, {{"60", 0}}},
    {"winding", {"0", "1", "9"}, {{"2", 0}}},
    {"yesno", {"0", "1"}, {{"2", 0}}},
    {"yymmd0", {"270101", "270200", "280229", "271231"}, {{"271301", 2}, {"270001", 2}, {"270229", 4}, {"270431", 4}}},
    {"yymmdd", {"270101", "280229"}, {{"270100", 4}, {"271301", 2}, {"270230", 4}}},
    {"yyyymmdd", {"20270101", "20000229", "20240229"}, {{"19000229", 6}, {"20270230", 6}, {"20271301", 4}}},
    {"zero", {"0"}, {{"1", 0}}},
    // North American coupon codes: company prefix, offer code, save value,
    // purchase requirement, its code and family, then fields in order.
    {"couponcode",
     {"106141416543213500110000310123196000", "061414112345615110000", "10614141654321350011000031012314101231"},
     {{"10614141654321350011000031012", 25},
      {"1061414165432135001100003101231960001", 36},
      {"106141416543213500110000310123396000", 29},
      {"706141416543213500110000", 0},
      {"106141416543213500110000311323196000", 27}}},
    {"couponposoffer",
     {"006141416543210000001", "106141416543210000001", "061234567890126543219123456789012345"},
     {{"20614141654321000000123", 0}, {"0061414165432100000012345", 21}, {"1061414165432100000", 15}}},
};

const g::LintFault* Refused(std::string_view linter, std::string_view value, g::LintFault& fault) {
  for (std::size_t i = 0; i < g::kLinterCount; ++i) {
    if (g::kLinterNames[i] != linter) continue;
    return g::Lint(static_cast<g::Linter>(i), value, fault) ? nullptr : &fault;
  }
  ADD_FAILURE() << "no linter " << linter;
  return nullptr;
}

TEST(Gs1Linters, GoodAndBadValues) {
  for (const LinterCase& c : kCases) {
    SCOPED_TRACE(std::string(c.linter));
    for (std::string_view v : c.good) {
      g::LintFault fault;
      EXPECT_EQ(Refused(c.linter, v, fault), nullptr) << v << " refused at " << int(fault.position);
    }
    for (const Bad& b : c.bad) {
      g::LintFault fault;
      const g::LintFault* f = Refused(c.linter, b.value, fault);
      ASSERT_NE(f, nullptr) << b.value << " taken";
      EXPECT_EQ(f->position, b.position) << b.value;
    }
  }
}

// A table for every linter of the dictionary, so that a new one is tested.
TEST(Gs1Linters, EveryLinterHasItsTable) {
  std::set<std::string_view> tested;
  for (const LinterCase& c : kCases) tested.insert(c.linter);
  for (std::string_view name : g::kLinterNames) EXPECT_TRUE(tested.count(name)) << name;
  EXPECT_EQ(tested.size(), g::kLinterCount);
}

// The GS1 modulo-10 check digit at every length a key has, against the
// definition written out digit by digit.
TEST(Gs1Linters, CheckDigitAtEveryLength) {
  std::string digits;
  for (int n = 1; n <= 17; ++n) {
    digits += static_cast<char>('0' + (n * 7) % 10);
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += (digits[static_cast<std::size_t>(n - 1 - i)] - '0') * (i % 2 == 0 ? 3 : 1);
    EXPECT_EQ(g::Gs1CheckDigit(digits), static_cast<char>('0' + (10 - sum % 10) % 10)) << digits;
    EXPECT_EQ(g::Gs1CheckDigit(digits), kavrel::gtin::CheckDigit(digits)) << digits;
  }
}

}  // namespace
