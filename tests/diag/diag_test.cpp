// SPDX-License-Identifier: Apache-2.0
// The diagnostic exports through the shared library, with the cases the
// Windows runner shares. Where there is no message box, the message of
// KavrelSquareRoot goes to standard error.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "diag/diag_cases.hpp"
#include "kavrel/kavrel.h"
#include "support/bstr.hpp"

namespace {

using namespace kavrel::cases;

// Calls the exported diagnostic functions and compares results, memory contents and standard error
// with the shared case tables. Table-driven tests name the current case in a trace. Strings cross
// as BSTRs, which the test frees itself, argument and result alike.
constexpr auto Bytes = kavrel::testing::BstrBytes;

TEST(Diag, ITestReturns1997) { EXPECT_EQ(KV_ITest(), 1997); }

TEST(Diag, TestFillsTheBufferAndReturnsItsFirstByte) {
  for (const FillCase& c : kFillCases) {
    SCOPED_TRACE(c.name);
    // The call writes in place, so it needs a writable copy of the case's literal.
    std::string buffer(c.buffer);
    buffer += "tail";  // bytes past the sixth stay as they were
    EXPECT_EQ(KV_Test(buffer.data()), c.expect);
    EXPECT_EQ(std::string_view(buffer).substr(0, 6), kFilled);
    EXPECT_EQ(std::string_view(buffer).substr(c.buffer.size()), "tail");
    // With the 8-byte buffer, bytes 6 and 7 must still be "zz"; with 6-byte buffers both sides are
    // empty.
    EXPECT_EQ(std::string_view(buffer).substr(6, c.buffer.size() - 6), c.buffer.substr(6));
  }
}

TEST(Diag, TestWithNullPointerReturnsZero) { EXPECT_EQ(KV_Test(nullptr), 0); }

TEST(Diag, STestUpperCasesEveryByte) {
  for (const UpperCaseCase& c : kUpperCaseCases) {
    SCOPED_TRACE(c.name);
    // The explicit byte length keeps embedded zero bytes and odd lengths.
    BSTR arg = c.null_text ? nullptr : SysAllocStringByteLen(c.text.data(), static_cast<UINT>(c.text.size()));
    BSTR result = KV_STest(arg);
    ASSERT_NE(result, nullptr) << "always a new BSTR";
    EXPECT_NE(result, arg);
    EXPECT_EQ(Bytes(result), c.expect);
    const auto* end = reinterpret_cast<const unsigned char*>(result) + SysStringByteLen(result);
    // A BSTR ends in a two-byte zero outside its length: for "ABC", offsets 3 and 4.
    EXPECT_EQ(end[0], 0);
    EXPECT_EQ(end[1], 0);
    if (arg != nullptr) {
      EXPECT_EQ(Bytes(arg), c.text) << "the argument must only be read";
    }
    SysFreeString(result);
    SysFreeString(arg);
  }
}

TEST(Diag, SquareRoot) {
  for (const SquareRootCase& c : kSquareRootCases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const double got = KavrelSquareRoot(c.x);
    const std::string err = testing::internal::GetCapturedStderr();
    if (std::isnan(c.expect)) {
      EXPECT_TRUE(std::isnan(got)) << got;
    } else {
      // Comparing bits tells 0.0 from -0.0, which == would not: an input of -0.0 must give +0.0.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(c.expect)) << got;
    }
    EXPECT_EQ(err, c.message ? std::string(kSquareRootMessage) + "\n" : std::string());
  }
}

}  // namespace
