// SPDX-License-Identifier: Apache-2.0
#include "code39/code39_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using kavrel::code39::Code39Table;
using kavrel::code39::FindCode39ByCharacter;
using kavrel::code39::FindCode39ByValue;

// The 44 codes a Code 39 glyph string can hold.
const std::string kCode39Glyphs = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,$/+%*";

TEST(Code39Table, FortyThreeNativeRowsWithEachValueOnce) {
  std::set<int> values;
  int native = 0;
  for (const auto& row : Code39Table) {
    if (row.native_glyph == 0) {
      EXPECT_EQ(row.value, 100) << "row " << int{row.character};
      continue;
    }
    ++native;
    EXPECT_TRUE(values.insert(row.value).second) << "value " << row.value << " twice";
    EXPECT_GE(row.value, 0);
    EXPECT_LE(row.value, 42);
    // A native character is drawn in full ASCII by its own glyph, except the
    // four that full ASCII spells with a pair.
    if (std::string("$/+%").find(static_cast<char>(row.character)) == std::string::npos) {
      EXPECT_EQ(row.full_ascii, std::string(1, row.native_glyph)) << "row " << int{row.character};
    }
  }
  EXPECT_EQ(native, 43);
  EXPECT_EQ(values.size(), 43u);
}

TEST(Code39Table, ValuesFollowTheCheckCharacterTable) {
  const std::string order = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  for (std::size_t v = 0; v < order.size(); ++v) {
    const auto& row = Code39Table[static_cast<unsigned char>(order[v])];
    EXPECT_EQ(row.value, static_cast<int>(v)) << order[v];
    EXPECT_EQ(row.native_glyph, order[v] == ' ' ? ',' : order[v]);
  }
}

// The full-ASCII table by its structure: which shift glyph leads each block of
// codes, and which letter follows at the block's first code.
TEST(Code39Table, FullAsciiStringsFollowThePublishedTable) {
  struct Block {
    int first, last;
    char shift;
    char letter;  // of the first code of the block
  };
  const Block blocks[] = {
      {0, 0, '%', 'U'},    {1, 26, '$', 'A'},    {27, 31, '%', 'A'},   {33, 44, '/', 'A'}, {47, 47, '/', 'O'},
      {58, 58, '/', 'Z'},  {59, 63, '%', 'F'},   {64, 64, '%', 'V'},   {91, 95, '%', 'K'}, {96, 96, '%', 'W'},
      {97, 122, '+', 'A'}, {123, 126, '%', 'P'}, {127, 127, '%', 'T'},
  };
  std::set<int> covered;
  for (const Block& b : blocks) {
    for (int c = b.first; c <= b.last; ++c) {
      const std::string expected{b.shift, static_cast<char>(b.letter + (c - b.first))};
      EXPECT_EQ(Code39Table[c].full_ascii, expected) << "code " << c;
      covered.insert(c);
    }
  }
  // Every other code is drawn by a single glyph: itself, or "," for the space.
  for (int c = 0; c < 128; ++c) {
    if (covered.count(c)) continue;
    EXPECT_EQ(Code39Table[c].full_ascii, std::string(1, c == ' ' ? ',' : static_cast<char>(c))) << "code " << c;
  }
  // Every glyph of every string is one of the font's native glyphs.
  for (const auto& row : Code39Table)
    for (char g : row.full_ascii) EXPECT_NE(kCode39Glyphs.find(g), std::string::npos) << "code " << int{row.character};
}

TEST(Code39Table, Lookups) {
  EXPECT_EQ(FindCode39ByCharacter(127), 127);
  EXPECT_EQ(Code39Table[127].native_glyph, 0);
  EXPECT_EQ(Code39Table[127].full_ascii, "%T");
  EXPECT_EQ(Code39Table[FindCode39ByCharacter('{')].full_ascii, "%P");
  EXPECT_EQ(Code39Table[FindCode39ByCharacter('*')].full_ascii, "/J");
  EXPECT_EQ(Code39Table[FindCode39ByCharacter('*')].native_glyph, 0);
  EXPECT_EQ(FindCode39ByValue(38), ' ');
  EXPECT_EQ(FindCode39ByValue(43), -1);
  EXPECT_EQ(FindCode39ByValue(100), 0);  // the first row without a native glyph
  EXPECT_EQ(FindCode39ByValue(-1), -1);
}

// The direct-index lookups give what a linear search from the first row gives.
TEST(Code39Table, LookupsMatchALinearSearch) {
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<signed char>(b);
    int linear = -1;
    for (std::size_t i = 0; i < Code39Table.size() && linear < 0; ++i)
      if (Code39Table[i].character == ch) linear = static_cast<int>(i);
    EXPECT_EQ(FindCode39ByCharacter(static_cast<char>(b)), linear) << "byte " << b;
  }
  for (int v = -2; v < 110; ++v) {
    int linear = -1;
    for (std::size_t i = 0; i < Code39Table.size() && linear < 0; ++i)
      if (Code39Table[i].value == v) linear = static_cast<int>(i);
    EXPECT_EQ(FindCode39ByValue(v), linear) << "value " << v;
  }
}

}  // namespace
