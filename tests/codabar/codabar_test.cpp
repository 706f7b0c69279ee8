// SPDX-License-Identifier: Apache-2.0
#include "kavrel/codabar.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "peers/zint.hpp"

namespace {

using namespace std::string_view_literals;

struct Case {
  std::string_view name;
  // A view carries its length, so a zero byte in the middle of a text stays part of it, given the
  // sv suffix on the literal.
  std::string_view text;
  std::string_view expect;
};

// The check character brings the sum of all values, start A (16) and stop B (17) included, to a
// multiple of 16. For "123" that is 16 + 1 + 2 + 3 + 17 = 39, so 9 is added to reach 48; dropped
// bytes add nothing.
const Case kCases[] = {
    {.name = "digits", .text = "123", .expect = "A1239B"},
    {.name = "check character +", .text = "40156", .expect = "A40156+B"},
    {.name = "punctuation", .text = "$-:/.+", .expect = "A$-:/.+4B"},
    {.name = "sum a multiple of 16: check 0", .text = "96", .expect = "A960B"},
    {.name = "percent dropped", .text = "1%2", .expect = "A12:B"},
    {.name = "lower case dropped", .text = "a1", .expect = "A1.B"},
    {.name = "space dropped", .text = "12 34", .expect = "A12345B"},
    {.name = "letters inside the text drawn and counted", .text = "A123B", .expect = "AA123B8B"},
    {.name = "letters C and D", .text = "CD", .expect = "ACD-B"},
    {.name = "empty", .text = "", .expect = "A+B"},
    {.name = "nothing to draw", .text = "xyz", .expect = "A+B"},
    {.name = "bytes 177 and 178 dropped", .text = "\xB1\xB2"sv, .expect = "A+B"},
    {.name = "bytes 128 to 255 dropped beside digits",
     .text = "\x80"
             "1\xFF"sv,
     .expect = "A1.B"},
    {.name = "zero byte dropped",
     .text = "1\0"
             "2"sv,
     .expect = "A12:B"},
};

TEST(Codabar, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kavrel::Codabar(c.text), c.expect);
  }
}

// A long text keeps every Codabar character and its length bound.
TEST(Codabar, LongText) {
  std::string text, kept;
  for (int i = 0; i < 5000; ++i) {
    // Cycles through two characters that are drawn and one that is dropped, so 3334 of the 5000
    // are kept.
    const char c = "D-x"[i % 3];
    text += c;
    if (c != 'x') kept += c;
  }
  const std::string out = kavrel::Codabar(text);
  // The 3 are the start, the check and the stop. A wrong size ends the test before substr relies
  // on it.
  ASSERT_EQ(out.size(), kept.size() + 3);
  EXPECT_EQ(out.substr(1, kept.size()), kept);
}

// zint, an independent encoder, adds the same check character: the symbol it
// draws for "A", the text and "B" with its check is the one drawn for our
// glyph string as it stands.
TEST(Codabar, SameCheckCharacterAsZint) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  // Only characters Codabar draws, since zint gets the text unfiltered.
  const std::string_view texts[] = {"1", "123", "40156", "$-:/.+", "96", "0000", "31415926535", "+++", "-$:/.+9"};
  for (std::string_view text : texts) {
    SCOPED_TRACE(text);
    const auto with_check = kavrel::peers::ZintModules(18, "A" + std::string(text) + "B", "--vers=1");
    // No check option here: the glyph string already holds its check character, and zint would add
    // a second.
    const auto ours = kavrel::peers::ZintModules(18, kavrel::Codabar(text));
    // Both must hold a value before they are dereferenced below.
    ASSERT_TRUE(with_check.has_value());
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(*ours, *with_check);
  }
}

}  // namespace
