// SPDX-License-Identifier: Apache-2.0
// The cases of the diagnostic exports, shared by the native runner
// (diag_test) and the Windows runner under wine. Plain C++, no test framework.
#ifndef KAVREL_TESTS_DIAG_DIAG_CASES_HPP
#define KAVREL_TESTS_DIAG_DIAG_CASES_HPP

#include <limits>
#include <string_view>

namespace kavrel::cases {

using namespace std::string_view_literals;

// KV_STest: every byte of the argument through toupper of the C locale.
struct UpperCaseCase {
  std::string_view name;
  std::string_view text = {};  // the argument's bytes
  bool null_text = false;      // pass a null BSTR instead
  std::string_view expect = {};
};

inline constexpr UpperCaseCase kUpperCaseCases[] = {
    {.name = "letters", .text = "abc"sv, .expect = "ABC"sv},
    {.name = "byte 233 unchanged", .text = "a\xE9z"sv, .expect = "A\xE9Z"sv},
    {.name = "zero byte inside is kept", .text = "ab\0cd"sv, .expect = "AB\0CD"sv},
    {.name = "leading zero byte", .text = "\0x"sv, .expect = "\0X"sv},
    {.name = "neighbours of the letters", .text = "@[`{Az09"sv, .expect = "@[`{AZ09"sv},
    {.name = "high bytes unchanged", .text = "\x80\xE0\xFF\xB5"sv, .expect = "\x80\xE0\xFF\xB5"sv},
    {.name = "null gives empty", .null_text = true, .expect = ""sv},
    {.name = "byte length 0 gives empty", .text = ""sv, .expect = ""sv},
};

// KV_Test: the first byte, sign-extended, and "ABCDE" and a zero byte after.
struct FillCase {
  std::string_view name;
  std::string_view buffer;  // the buffer's bytes before the call (at least 6)
  int expect;
};

inline constexpr FillCase kFillCases[] = {
    {.name = "text", .buffer = "xyz\0\0\0"sv, .expect = 120},
    {.name = "byte 200 is negative", .buffer = "\xC8zzzzzzz"sv, .expect = -56},
    {.name = "byte 127",
     .buffer = "\x7F"
               "bcdef"sv,
     .expect = 127},
    {.name = "zero", .buffer = "\0\0\0\0\0\0"sv, .expect = 0},
};
inline constexpr std::string_view kFilled = "ABCDE\0"sv;

// KavrelSquareRoot: the root of a positive number, or the message and 0.0.
struct SquareRootCase {
  std::string_view name;
  double x;
  double expect;         // compared bit for bit, except a NaN matches any NaN
  bool message = false;  // the message is shown
};

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline constexpr SquareRootCase kSquareRootCases[] = {
    {.name = "2.25", .x = 2.25, .expect = 1.5},
    {.name = "1", .x = 1.0, .expect = 1.0},
    {.name = "smallest subnormal", .x = std::numeric_limits<double>::denorm_min(), .expect = 2.2227587494850775e-162},
    {.name = "NaN", .x = kNaN, .expect = kNaN},
    {.name = "plus infinity", .x = kInfinity, .expect = kInfinity},
    {.name = "zero", .x = 0.0, .expect = 0.0, .message = true},
    {.name = "minus zero", .x = -0.0, .expect = 0.0, .message = true},
    {.name = "minus four", .x = -4.0, .expect = 0.0, .message = true},
    {.name = "minus infinity", .x = -kInfinity, .expect = 0.0, .message = true},
};

inline constexpr std::string_view kSquareRootMessage = "Can't take square root of 0 or negative number";

}  // namespace kavrel::cases

#endif  // KAVREL_TESTS_DIAG_DIAG_CASES_HPP
