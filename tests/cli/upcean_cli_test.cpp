// SPDX-License-Identifier: Apache-2.0
// The four UPC/EAN commands of the kavrel tool, as a user runs them.
#include <gtest/gtest.h>

#include <string>

#include "cli/tool.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;

TEST(UpcEanCli, Commands) {
  struct Case {
    std::string args, input, out;
    int status;
  };
  const Case cases[] = {
      {.args = "upca 03600029145", .input = "", .out = ".036000/<C;>?<.\n", .status = 0},
      {.args = "ean13 400638133393", .input = "", .out = ".0D63LE/===C=;.\n", .status = 0},
      {.args = "ean8 9638507", .input = "", .out = ".9638/?:A>.\n", .status = 0},
      {.args = "upce 425261", .input = "", .out = ".H2IF61-\n", .status = 0},
      // A rejected text prints an empty line, and the status says so.
      {.args = "upca 0360002914", .input = "", .out = "\n", .status = 1},
      {.args = "ean13 A00638133393", .input = "", .out = "\n", .status = 1},
      // In a batch the other lines still go through.
      {.args = "upce", .input = "425261\\n4252\\n000000\\n", .out = ".H2IF61-\n\n.DDD000-\n", .status = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

// --text-font: the glyph strings for Kavrel EAN UPC Text, from short and
// full codes alike. An add-on follows the symbol, UPC's small check digit
// standing in the gap before it, and ends with its quiet zone; the other
// symbols' glyph strings are the text fonts' as they are.
TEST(UpcEanCli, TextFont) {
  struct Case {
    std::string args, out;
    int status;
  };
  const Case cases[] = {
      {"ean13 400638133393 --text-font", "e.0D63LE/===C=;. \n", 0},
      {"ean13 4006381333931 --text-font", "e.0D63LE/===C=;. \n", 0},
      {"ean13 400638133393 --addon 12 --text-font", "e.0D63LE/===C=;.,N1O2 \n", 0},
      {"isbn 978-0-306-40615-7 --text-font", "j.7LD3D6/>:@;?A. \n", 0},
      {"upca 03600029145 --text-font", "k.P36000/<C;>?#.w\n", 0},
      {"upca 036000291452 --addon 12 --text-font", "k.P36000/<C;>?#.wN1O2 \n", 0},
      {"upce 425261 --text-font", "k.H2IF61-y\n", 0},
      {"upce 04210000526 --text-font", "k.H2IF61-y\n", 0},
      {"ean8 5512345 --text-font", ".5512/=>?A.\n", 0},
      {"code39 ABC --text-font", "*ABC*\n", 0},
      // A text that draws no whole symbol has no text-font glyph string.
      {"ean13 40063813339x --text-font", "\n", 1},
      {"ean13 --text-font --html 400638133393",
       "<span style=\"font-family: 'Kavrel EAN UPC Text'; white-space: pre\">e.0D63LE/===C=;. </span>\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, "");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
