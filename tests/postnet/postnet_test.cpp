// SPDX-License-Identifier: Apache-2.0
#include "kavrel/postnet.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "pattern/font_modules.hpp"
#include "peers/zint.hpp"

namespace {

using namespace std::string_view_literals;

// One call of PostNet: the input text and the whole string it must return, both '*' frame
// characters and the correction digit included.
struct Case {
  std::string_view name;
  std::string_view text;
  std::string_view expect;
};

// The correction digit tops the sum up to a multiple of 10: 12345 adds up to 15, so 5 follows,
// while a sum of 0 takes 0, not 10. The split literals end a hex or octal escape before the digit
// after it, and the sv suffix keeps the zero byte, where a plain literal would end.
const Case kCases[] = {
    {.name = "five digits", .text = "12345", .expect = "*123455*"},
    {.name = "hyphen skipped", .text = "12345-6789", .expect = "*1234567895*"},
    {.name = "zeros: correction 0", .text = "00000", .expect = "*000000*"},
    {.name = "fives: correction 5", .text = "55555", .expect = "*555555*"},
    {.name = "one digit", .text = "1", .expect = "*19*"},
    {.name = "empty", .text = "", .expect = "*0*"},
    {.name = "no digits", .text = "xyz", .expect = "*0*"},
    {.name = "space and letters skipped", .text = "ZIP 12345 6789", .expect = "*1234567895*"},
    {.name = "bytes 128 to 255 neither drawn nor counted",
     .text = "1\xB1\xB9"
             "2\xFF"sv,
     .expect = "*127*"},
    {.name = "zero byte skipped",
     .text = "4\0"
             "5"sv,
     .expect = "*451*"},
};

TEST(PostNet, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kavrel::PostNet(c.text), c.expect);
  }
}

// The digits drawn, correction digit included, add up to a multiple of 10,
// for every digit text up to 40 digits long.
TEST(PostNet, DigitsAddUpToAMultipleOfTen) {
  std::string text;
  for (int n = 0; n <= 40; ++n) {
    const std::string out = kavrel::PostNet(text);
    // Two frame characters and the correction digit; the empty text gives 3.
    ASSERT_EQ(out.size(), text.size() + 3);
    EXPECT_EQ(out.front(), '*');
    EXPECT_EQ(out.back(), '*');
    int sum = 0;
    for (char c : out.substr(1, out.size() - 2)) sum += c - '0';
    EXPECT_EQ(sum % 10, 0) << text;
    // Appends 4, 1, 8, 5 and so on; as 7 and 10 share no factor, ten steps bring every digit once.
    text += static_cast<char>('0' + (n * 7 + 4) % 10);
  }
}

std::string FontModules(std::string_view glyphs) {
  return kavrel::testing::FontModules(kavrel::Symbology::kPostNet, glyphs);
}

// zint, an independent encoder that computes its own correction digit, draws
// the same full and half bars.
TEST(PostNet, SameBarsAsZint) {
  // Without zint, ZintModuleString returns an error message, which would fail every comparison.
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const std::string_view texts[] = {"12345", "123456789", "12345678901", "1", "99999", "00000", "31415926535"};
  for (std::string_view text : texts) {
    SCOPED_TRACE(text);
    // The texts are digits only, so they need no ShellQuote.
    EXPECT_EQ(FontModules(kavrel::PostNet(text)),
              kavrel::peers::ZintModuleString("--barcode=40 -d " + std::string(text)));
  }
}

}  // namespace
