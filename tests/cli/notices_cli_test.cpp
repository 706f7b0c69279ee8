// SPDX-License-Identifier: Apache-2.0
// The tool says when a symbol will not scan: it prints the glyph string the
// exports give, names the line and what happened on standard error, and exits
// with 1. Where a decoder reads the symbology, the picture of each such symbol
// is read by neither zxing-cpp nor zbar: the message is warranted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/tool.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::ReadFile;

// Runs the tool over a table of inputs it can draw only in part or not at all, and compares
// standard output, exit status and standard error in full. The fixture gives the test a temporary
// folder that takes the captured standard error and the PNG. Both file names are reused from case
// to case, so each has to be read before the next case runs. Cases marked decodable run the tool a
// second time for a picture and pass it to two outside readers, ZXingReader and zbarimg, which
// must print nothing.
class Notices : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no path is built on an empty
  // folder name.
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  kavrel::testing::TempDir dir_{"kavrel-notices"};
};

TEST_F(Notices, SymbolsThatWillNotScan) {
  struct Case {
    const char* name;
    std::string args;
    std::string input = {};  // printf format for standard input
    std::string out;
    // Compared in full, so a case with two messages fixes their order as well: the characters left
    // out or not drawn come first, then the symbol that holds no data.
    std::string err;         // standard error, whole
    // Set only where the text is in args, because the run that draws the picture passes no input.
    bool decodable = false;  // a decoder of the symbology exists: it must read nothing
  };
  const Case cases[] = {
      {.name = "characters Code 39 cannot draw, no data left",
       .args = "code39 abc",
       .out = "**\n",
       .err = "kavrel code39: left out 3 character(s) the symbology cannot draw (\"a\", \"b\", \"c\"), the "
              "first \"a\" at character 1; use --full-ascii\nkavrel code39: the symbol holds no data\n",
       .decodable = true},
      {.name = "a position counts characters from 1 and names the character",
       .args = "code39 'AB;C'",
       .out = "*ABC*\n",
       .err = "kavrel code39: left out 1 character(s) the symbology cannot draw, \";\" at character 3; use "
              "--full-ascii\n"},
      {.name = "so does a refusal's",
       .args = "ean13 400638133392x",
       .out = "\n",
       .err = "kavrel ean13: holds 'x' at character 13, and only digits are drawn\n"},
      {.name = "a batch names the line, the other lines go through",
       .args = "code39",
       .input = "A\\nab\\nB\\n",
       .out = "*A*\n**\n*B*\n",
       .err = "kavrel code39: line 2: left out 2 character(s) the symbology cannot draw (\"a\", \"b\"), the "
              "first \"a\" at character 1; use --full-ascii\nkavrel code39: line 2: the symbol holds no data\n"},
      {.name = "a byte full ASCII cannot draw either: no hint",
       .args = "code39 --full-ascii --escapes 'A\\xC8'",
       .out = "*A*\n",
       .err = "kavrel code39: left out 1 character(s) the symbology cannot draw, byte 200 at character 2\n"},
      {.name = "Codabar characters left out",
       .args = "codabar 4x0",
       .out = "A40$B\n",
       .err = "kavrel codabar: left out 1 character(s) the symbology cannot draw, \"x\" at character 2\n"},
      {.name = "Codabar start and stop letters inside the data",
       .args = "codabar A40156B",
       .out = "AA40156B.B\n",
       .err = "kavrel codabar: 2 start or stop character(s) inside the data (\"A\", \"B\"), the first \"A\" at "
              "character 1; decoders end the symbol there\n",
       .decodable = true},
      {.name = "POSTNET separators left out",
       .args = "postnet 12345-6789",
       .out = "*1234567895*\n",
       .err = "kavrel postnet: left out 1 character(s) the symbology cannot draw, \"-\" at character 6\n"},
      {.name = "a UPC-A with a character that is no digit",
       .args = "upca 1234567890X",
       .out = ".123456/ABC:?.\n",
       .err = "kavrel upca: 1 character(s) that are not digits drawn as nothing, \"X\" at character 11\n",
       .decodable = true},
      {.name = "Interleaved 2 of 5 cut short, without its stop",
       .args = "i2of5 ABCD",
       .out = "a\n",
       .err = "kavrel i2of5: the encoding ends at character 1 (\"A\", not a digit), without its stop; 4 character(s) "
              "not drawn\n"
              "kavrel i2of5: the symbol holds no data\n",
       .decodable = true},
      {.name = "a ready-made plan without a start symbol",
       .args = "code128 --plan /ABC",
       .out = "\"!(#!'##%\"$%')!1\n",
       .err = "kavrel code128: the ready-made plan draws no start symbol\n",
       .decodable = true},
      {.name = "a Code 128 error triple",
       .args = "code128 --plan --escapes '/h\\xE9'",
       .out = "%\"$?b?f%f')!1\n",
       .err = "kavrel code128: 1 impossible item(s) drawn as error triples, the first \"?b?\" at glyph 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Standard error goes to a file of its own, so that the messages and the glyph strings can be
    // compared apart.
    const kavrel::testing::Outcome r = kavrel::testing::Kavrel(c.args, c.input, Path("err.txt"));
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadFile(Path("err.txt")), c.err);
    if (c.decodable) {
      const std::string png = Path("s.png");
      // The picture is still drawn, as the glyph string is still printed.
      ASSERT_EQ(kavrel::testing::Kavrel(c.args + " --png " + png).status, 1);
      // Reached only when the run above ended with 1, since a failed ASSERT leaves the whole test.
      // Only what the reader prints on standard output is compared; its messages are discarded.
      EXPECT_EQ(kavrel::testing::Shell("ZXingReader -bytes " + png + " 2>/dev/null").out, "");
      EXPECT_EQ(kavrel::testing::Shell("zbarimg -q --raw " + png + " 2>/dev/null").out, "");
    }
  }
}

}  // namespace
