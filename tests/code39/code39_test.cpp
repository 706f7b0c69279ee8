// SPDX-License-Identifier: Apache-2.0
#include "kavrel/code39.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_view_literals;

constexpr bool kFullAscii = true;
constexpr bool kNative = false;

struct Case {
  std::string_view text;
  bool full_ascii;
  bool check;
  std::string_view expect;
};

const Case kCases[] = {
    // Native mode draws the 43 native characters and leaves out the rest.
    {"CODE39", kNative, 0, "*CODE39*"},
    {"HELLO-1", kNative, 0, "*HELLO-1*"},
    {"A*B", kNative, 0, "*AB*"},
    {"code 39", kNative, 0, "*,39*"},
    {"$/+%. -", kNative, 0, "*$/+%.,-*"},
    {"AB", kNative, 1, "*AB*"},  // native mode never writes a check character
    {"\xC8"
     "A"sv,
     kNative, 0, "*A*"},
    {"", kNative, 0, "**"},
    // Full ASCII with the check character: the check sums every glyph drawn.
    {"CODE39", kFullAscii, 1, "*CODE39W*"},
    {"12345", kFullAscii, 1, "*12345F*"},
    {"A B", kFullAscii, 1, "*A,BG*"},
    {"abc", kFullAscii, 1, "*+A+B+CR*"},
    {"$5", kFullAscii, 1, "*/D5F*"},
    {"%", kFullAscii, 1, "*/EB*"},
    {" ", kFullAscii, 1, "*,,*"},  // data and check character are both the space
    {"Code-39 %", kFullAscii, 1, "*C+O+D+E-39,/EP*"},
    {"\xC8"
     "A"sv,
     kFullAscii, 1, "*AA*"},
    {"", kFullAscii, 1, "*0*"},
    // Full ASCII without it.
    {"a$b", kFullAscii, 0, "*+A/D+B*"},
    {"{", kFullAscii, 0, "*%P*"},
    {"\x7F", kFullAscii, 0, "*%T*"},
    {"\x01\x1B*", kFullAscii, 0, "*$A%A/J*"},
    // A zero byte is a character: full ASCII draws it, native mode leaves it out.
    {"A\0B"sv, kFullAscii, 0, "*A%UB*"},
    {"A\0B"sv, kNative, 0, "*AB*"},
};

TEST(Code39, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "text \"" << c.text << "\" full ASCII " << c.full_ascii << " check "
                                      << c.check);
    EXPECT_EQ(kavrel::Code39(c.text, {.full_ascii = c.full_ascii, .check = c.check}), c.expect);
  }
}

// The glyph string never exceeds 2n + 3 glyphs: every character is at most two
// glyphs, and the check, start and stop add three.
TEST(Code39, LongestTextFitsItsBound) {
  const std::string text(1000, '~');  // "%S" for each
  const std::string out = kavrel::Code39(text, {.full_ascii = true, .check = true});
  EXPECT_EQ(out.size(), *kavrel::Code39MaxGlyphs(text.size()));
  EXPECT_EQ(out.size(), 2 * text.size() + 3);
}

}  // namespace
