// SPDX-License-Identifier: Apache-2.0
#include "codabar/codabar_table.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using kavrel::codabar::CodabarGlyph;
using kavrel::codabar::CodabarTable;
using kavrel::codabar::CodabarValue;
using kavrel::codabar::FindCodabarByCharacter;

TEST(CodabarTable, ValuesInTheOrderOfTheCheckCharacterTable) {
  const std::string order = "0123456789-$:/.+ABCD";
  ASSERT_EQ(CodabarTable.size(), order.size());
  for (std::size_t v = 0; v < order.size(); ++v) {
    EXPECT_EQ(CodabarGlyph(static_cast<int>(v)), order[v]);
    EXPECT_EQ(CodabarValue(order[v]), static_cast<int>(v)) << order[v];
  }
  EXPECT_EQ(CodabarGlyph(-1), '\0');
  EXPECT_EQ(CodabarGlyph(20), '\0');
}

// The direct-index lookup finds the row a linear search from the first row
// finds, for every byte; bytes without a row have the value 0.
TEST(CodabarTable, LookupMatchesALinearSearch) {
  for (int b = 0; b < 256; ++b) {
    const char ch = static_cast<char>(b);
    int linear = -1;
    for (std::size_t i = 0; i < CodabarTable.size() && linear < 0; ++i)
      if (CodabarTable[i].character == ch) linear = static_cast<int>(i);
    EXPECT_EQ(FindCodabarByCharacter(ch), linear) << "byte " << b;
    EXPECT_EQ(CodabarValue(ch), linear < 0 ? 0 : CodabarTable[static_cast<std::size_t>(linear)].value) << "byte " << b;
  }
}

}  // namespace
