// SPDX-License-Identifier: Apache-2.0
#include "code128/code128_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace kavrel::code128;

// The 14 glyphs of the bar-pair font (bar 3 or 4 with space 4 never occurs).
const std::string kBarPairGlyphs = "!\"#$%f'()*+-./";

// Every symbol is six elements of 1 to 4 modules, 11 modules in all, with an
// even number of bar modules; no two symbols share a pattern, and the stop
// pattern is none of them.
TEST(Code128Table, WidthsAreValidDistinctSymbols) {
  std::set<std::string_view> patterns;
  for (std::size_t v = 0; v < Code128Widths.size(); ++v) {
    const std::string_view w = Code128Widths[v];
    SCOPED_TRACE(::testing::Message() << "value " << v << " widths " << w);
    ASSERT_EQ(w.size(), 6u);
    int modules = 0, bars = 0;
    for (std::size_t k = 0; k < 6; ++k) {
      const int e = w[k] - '0';
      EXPECT_GE(e, 1);
      EXPECT_LE(e, 4);
      modules += e;
      if (k % 2 == 0) bars += e;
    }
    EXPECT_EQ(modules, 11);
    EXPECT_EQ(bars % 2, 0);
    EXPECT_TRUE(patterns.insert(w).second) << "pattern twice";
    EXPECT_NE(w, kStopWidths.substr(0, 6));
  }
  EXPECT_EQ(patterns.size(), 106u);
}

// The glyphs are the widths read as (bar, space) pairs, every glyph one of the
// font's 14, and every row's three glyphs distinct from every other row's.
TEST(Code128Table, GlyphsDrawTheWidths) {
  std::set<std::string> triples;
  for (const auto& row : Code128Table) {
    SCOPED_TRACE(::testing::Message() << "value " << row.value);
    const std::string_view w = Code128Widths[static_cast<std::size_t>(row.value)];
    for (std::size_t k = 0; k < 3; ++k) {
      const char g = row.glyphs[k];
      ASSERT_NE(kBarPairGlyphs.find(g), std::string::npos) << "glyph " << int{g};
      // Decode the glyph back into its bar and space.
      const int code = g == 'f' ? 38 : g;
      EXPECT_EQ((code - 33) / 4 + 1, w[2 * k] - '0');
      EXPECT_EQ((code - 33) % 4 + 1, w[2 * k + 1] - '0');
    }
    EXPECT_TRUE(triples.insert(std::string(row.glyphs.data(), 3)).second);
  }
}

struct GlyphCase {
  const char* name;
  int value;
  std::string glyphs;
};

TEST(Code128Table, PublishedGlyphExamples) {
  const GlyphCase cases[] = {
      {.name = "value 0", .value = 0, .glyphs = "%ff"},
      {.name = "value 6 draws bar 2 space 2 with f", .value = 6, .glyphs = "\"f#"},
      {.name = "value 62", .value = 62, .glyphs = "/!!"},
      {.name = "Start A", .value = 103, .glyphs = "%$\""},
      {.name = "Start B", .value = 104, .glyphs = "%\"$"},
      {.name = "Start C", .value = 105, .glyphs = "%\"*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(Code128Table[static_cast<std::size_t>(c.value)].glyphs.data(), 3), c.glyphs);
  }
}

// The character columns by their published structure.
TEST(Code128Table, CharacterColumns) {
  for (const auto& row : Code128Table) {
    const int v = row.value;
    SCOPED_TRACE(::testing::Message() << "value " << v);
    if (v < 96) {
      ASSERT_TRUE(row.set_a && row.set_b);
      EXPECT_EQ(*row.set_a, static_cast<char>(v < 64 ? v + 32 : v - 64));
      EXPECT_EQ(*row.set_b, static_cast<char>(v + 32));
    } else {
      EXPECT_FALSE(row.set_a);
      EXPECT_FALSE(row.set_b);
    }
    if (v < 100) {
      ASSERT_TRUE(row.set_c);
      EXPECT_EQ(std::stoi(std::string(row.set_c->data(), 2)), v);
    } else {
      EXPECT_FALSE(row.set_c);
    }
  }
}

// The lookups as scans of the rows from the first, with none never matching.
int ScanSetA(char c) {
  for (const auto& row : Code128Table)
    if (row.set_a && *row.set_a == c) return row.value;
  return -1;
}
int ScanSetB(char c) {
  for (const auto& row : Code128Table)
    if (row.set_b && *row.set_b == c) return row.value;
  return -1;
}
int ScanPair(char a, char b) {
  for (const auto& row : Code128Table)
    if (row.set_c && (*row.set_c)[0] == a && (*row.set_c)[1] == b) return row.value;
  return -1;
}

TEST(Code128Table, DirectLookupsGiveTheScansAnswer) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(FindSymbolBySetA(ch), ScanSetA(ch)) << c;
    EXPECT_EQ(FindSymbolBySetB(ch), ScanSetB(ch)) << c;
    for (int d = 0; d < 256; ++d) {
      const char dh = static_cast<char>(d);
      ASSERT_EQ(FindSymbolByPair(ch, dh), ScanPair(ch, dh)) << c << " " << d;
    }
  }
  for (int v = -300; v < 300; ++v) EXPECT_EQ(FindSymbolByValue(v), v >= 0 && v <= 105 ? v : -1) << v;
}

struct LookupCase {
  const char* name;
  int found;
  int expect;
};

TEST(Code128Table, LookupEdges) {
  const LookupCase cases[] = {
      {.name = "code 0 is in set A", .found = FindSymbolBySetA('\0'), .expect = 64},
      {.name = "code 0 is not in set B", .found = FindSymbolBySetB('\0'), .expect = -1},
      {.name = "code 127 is in set B", .found = FindSymbolBySetB('\x7F'), .expect = 95},
      {.name = "code 127 is not in set A", .found = FindSymbolBySetA('\x7F'), .expect = -1},
      {.name = "byte 128 is in no set", .found = FindSymbolBySetB('\x80'), .expect = -1},
      {.name = "byte 255 (-1) matches no none", .found = FindSymbolBySetA('\xFF'), .expect = -1},
      {.name = "f in set B", .found = FindSymbolBySetB('f'), .expect = 70},
      {.name = "pair 07", .found = FindSymbolByPair('0', '7'), .expect = 7},
      {.name = "pair 7 and NUL", .found = FindSymbolByPair('7', '\0'), .expect = -1},
      {.name = "pair 7A", .found = FindSymbolByPair('7', 'A'), .expect = -1},
      {.name = "pair /1", .found = FindSymbolByPair('/', '1'), .expect = -1},
      {.name = "value 106", .found = FindSymbolByValue(106), .expect = -1},
      {.name = "value -1", .found = FindSymbolByValue(-1), .expect = -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.found, c.expect) << c.name;
}

}  // namespace
