// SPDX-License-Identifier: Apache-2.0
#include "kavrel/inter25.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "pattern/font_modules.hpp"
#include "peers/zint.hpp"

namespace {

using namespace std::string_view_literals;

// The text and check option of one call, and the exact glyph string it must return, so a row pins
// the start and stop glyphs as well as the pairs.
struct Case {
  std::string_view name;
  std::string_view text;
  bool check;
  std::string_view expect;
};

// Digits are paired after a leading 0 has made their count even, check digit included: 12345670
// with check 8 is nine digits, so it goes out as 01 23 45 67 08. A non-digit ends the output
// before its own pair and leaves out the stop glyph b: 12a4 gives a3D, but with a check digit the
// pairs are 01 and 2a, so only a*J remains. The split literals keep a following b or 4 out of the
// hex escape, and the sv suffix keeps the zero byte in the length.
const Case kCases[] = {
    {.name = "even length, no check", .text = "12345670", .check = false, .expect = "a3D5R4Q!_b"},
    {.name = "odd length, no check: leading 0", .text = "1234567", .check = false, .expect = "a*J/C*S&Fb"},
    {.name = "odd length, check digit 0", .text = "1234567", .check = true, .expect = "a3D5R4Q!_b"},
    {.name = "even length, check: leading 0 and check 8", .text = "12345670", .check = true, .expect = "a*J/C*S&F*Mb"},
    {.name = "one digit with check 9", .text = "7", .check = true, .expect = "a#Ob"},
    {.name = "one digit without check: pair 07",
     .text = "7",
     .check = false,
     .expect = "a\x22\x4E"
               "b"},
    {.name = "empty, no check", .text = "", .check = false, .expect = "ab"},
    {.name = "empty, check: pair 00",
     .text = "",
     .check = true,
     .expect = "a\x22\x5D"
               "b"},
    {.name = "non-digit in a later pair", .text = "12a4", .check = false, .expect = "a3D"},
    {.name = "non-digit, check shifts the pairs", .text = "12a4", .check = true, .expect = "a*J"},
    {.name = "non-digit in the first pair", .text = "x12", .check = false, .expect = "a"},
    {.name = "non-digit beside the check digit", .text = "123x", .check = true, .expect = "a*J/C"},
    {.name = "byte 177 is not a digit",
     .text = "12\xB1"
             "4"sv,
     .check = false,
     .expect = "a3D"},
    {.name = "zero byte is not a digit",
     .text = "\0"
             "1"sv,
     .check = false,
     .expect = "a"},
};

TEST(Inter25, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kavrel::Inter25(c.text, {.check = c.check}), c.expect);
  }
}

// Digit texts of every length up to 30 give 2 + m glyphs, m the digit count
// made even (with the check digit counted), and end in the stop glyph.
TEST(Inter25, GlyphCountOfDigitTexts) {
  std::string text;
  for (std::size_t n = 0; n <= 30; ++n) {
    for (bool check : {false, true}) {
      // Integer division rounds up to an even count: n = 2 with a check digit gives (2 + 1 + 1) /
      // 2 * 2 = 4.
      const std::size_t m = (n + (check ? 1 : 0) + 1) / 2 * 2;
      const std::string out = kavrel::Inter25(text, {.check = check});
      EXPECT_EQ(out.size(), 2 + m) << "n " << n << " check " << check;
      EXPECT_EQ(out.back(), 'b');
    }
    // Appended after both checks, so text holds exactly n digits in round n; the step of 3 runs
    // through all ten digits before it repeats.
    text += static_cast<char>('0' + (n * 3 + 1) % 10);
  }
}

// A text of every byte value stops at once and never reads past the text.
TEST(Inter25, EveryByteValue) {
  // Counting down puts non-digits first, so the first pair already fails, with or without the
  // leading 0.
  std::string all;
  for (int b = 255; b >= 0; --b) all += static_cast<char>(b);
  EXPECT_EQ(kavrel::Inter25(all, {.check = true}), "a");
  EXPECT_EQ(kavrel::Inter25(all, {.check = false}), "a");
}

// Glyph strings can't be compared with zint's output directly, so both sides are brought to
// modules.
std::string FontModules(std::string_view glyphs) {
  return kavrel::testing::FontModules(kavrel::Symbology::kInter25, glyphs);
}

// zint, an independent encoder, draws the same modules for digit texts of odd
// and even length, with and without the check digit.
TEST(Inter25, SameModulesAsZint) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const std::string_view texts[] = {"7", "12", "1234567", "12345670", "0000000000", "9876543210123", "5050505"};
  for (std::string_view text : texts) {
    for (bool check : {false, true}) {
      SCOPED_TRACE(::testing::Message() << text << " check " << check);
      // zint gets the unpadded text and must add the leading 0 and the check digit itself.
      const auto zint = kavrel::peers::ZintModules(3, text, check ? "--vers=1" : "");
      ASSERT_TRUE(zint.has_value());
      EXPECT_EQ(FontModules(kavrel::Inter25(text, {.check = check})), zint->front());
    }
  }
}

}  // namespace
