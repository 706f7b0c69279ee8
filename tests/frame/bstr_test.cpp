// SPDX-License-Identifier: Apache-2.0
// The library's own BSTR: the layout of the OLE Automation one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "kavrel/kavrel.h"

namespace {

TEST(Bstr, NullIsTheEmptyString) {
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);  // ignored
}

// A BSTR points at its data, not at the start of its block: the byte count lies in the four bytes
// before it. The prefix counts neither itself nor the two closing zero bytes, so "ABC" gives 3.
TEST(Bstr, ByteLengthPrefixDataAndTwoZeroBytes) {
  BSTR s = SysAllocStringByteLen("ABC", 3);
  ASSERT_NE(s, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(s);
  std::uint32_t prefix;
  // Copied out byte by byte, so the read makes no assumption about alignment or type.
  std::memcpy(&prefix, bytes - 4, 4);
  EXPECT_EQ(prefix, 3u);
  EXPECT_EQ(SysStringByteLen(s), 3u);
  EXPECT_EQ(std::memcmp(bytes, "ABC", 3), 0);
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(bytes[4], 0);
  SysFreeString(s);
}

TEST(Bstr, AllocStringLenCountsSixteenBitUnits) {
  const OLECHAR units[] = {'h', 'i'};
  BSTR s = SysAllocStringLen(units, 2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringByteLen(s), 4u);
  EXPECT_EQ(s[0], 'h');
  EXPECT_EQ(s[1], 'i');
  EXPECT_EQ(s[2], 0);
  SysFreeString(s);

  // Ten units give a length of 20 bytes. Only the length is checked, since no text was copied in.
  BSTR scratch = SysAllocStringLen(nullptr, 10);  // no source: room only
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(SysStringByteLen(scratch), 20u);
  SysFreeString(scratch);
}

TEST(Bstr, EmptyIsNotNull) {
  BSTR s = SysAllocStringByteLen(nullptr, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringByteLen(s), 0u);
  SysFreeString(s);
}

TEST(Bstr, SizesBeyondTheLengthPrefixAreRefused) {
  EXPECT_EQ(SysAllocStringByteLen(nullptr, std::numeric_limits<UINT>::max()), nullptr);
  // This is 2147483648 units, or 4294967296 bytes, one more than a 32-bit prefix can hold.
  EXPECT_EQ(SysAllocStringLen(nullptr, std::numeric_limits<UINT>::max() / 2 + 1), nullptr);
}

}  // namespace
