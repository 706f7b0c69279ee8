// SPDX-License-Identifier: Apache-2.0
// The code128 and c128test commands of the tool print what the library draws;
// the texts people type: data unless --plan, UTF-8 as its characters.
#include <gtest/gtest.h>

#include <string>

#include "cli/tool.hpp"
#include "kavrel/code128.hpp"
#include "kavrel/symbology.hpp"

namespace {

// The tool's standard output for one line of input (a printf format).
std::string RunTool(const std::string& command, const std::string& input) {
  return kavrel::testing::Kavrel(command, input + "\\n").out;
}

TEST(Code128Cli, PrintsTheGlyphString) {
  struct Case {
    const char* name;
    std::string options;
    std::string input;  // printf format
    std::string text;   // the bytes of the same symbol
    bool plan = false;  // `text` is a ready-made plan, as KV_Code128 reads it
  };
  const Case cases[] = {
      {.name = "the 22 glyphs of A1234", .input = "A1234", .text = "A1234"},
      {.name = "a slash inside the text", .input = "A/B", .text = "A/B"},
      {.name = "a Latin-1 byte, not UTF-8, is that byte", .input = "caf\\351", .text = "caf\xE9"},
      // The export reads a leading "/" as a plan; the tool only with --plan.
      {.name = "a ready-made plan", .options = "--plan", .input = "/h/d\\351", .text = "/h/d\xE9", .plan = true},
      {.name = "a text beginning with / is data", .input = "/orders/123", .text = "/orders/123"},
      // UTF-8 as the Latin-1 bytes Calc hands the export; --bytes as typed.
      {.name = "UTF-8 Gr\xC3\xBC\xC3\x9F"
               "e",
       .input = "Gr\\303\\274\\303\\237e",
       .text = "Gr\xFC\xDF"
               "e"},
      {.name = "UTF-8 with a leading /", .input = "/\\303\\251", .text = "/\xE9"},
      {.name = "--bytes keeps UTF-8's bytes", .options = "--bytes", .input = "Gr\\303\\274", .text = "Gr\xC3\xBC"},
      {.name = "an escape stays a byte",
       .options = "--escapes",
       .input = "\\303\\251\\\\xC3\\\\xA9",
       .text = "\xE9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string want =
        c.plan ? kavrel::Code128(c.text) : kavrel::Encode(kavrel::Symbology::kCode128, c.text, {.plan = false}).glyphs;
    if (!c.plan && !c.text.starts_with("/")) EXPECT_EQ(want, kavrel::Code128(c.text)) << "the export's bytes";
    EXPECT_EQ(RunTool("code128 " + c.options, c.input), want + "\n");
  }
  EXPECT_EQ(RunTool("code128", "A1234").size(), 22u + 1);
  EXPECT_EQ(RunTool("c128test", "12"), "#ABC\n");
}

// A character beyond Latin-1 has no byte for the encoders: refused, named by
// its place among the characters; the other lines go through.
TEST(Code128Cli, RefusesCharactersBeyondLatin1) {
  const kavrel::testing::Outcome r = kavrel::testing::Kavrel("code128", "A1\\n\\303\\251\\316\\251mega\\nB2\\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kavrel::Code128("A1") + "\n\n" + kavrel::Code128("B2") + "\n");
  EXPECT_EQ(kavrel::testing::Kavrel("code128 'B\xE2\x82\xAC'", "", "&1").out,
            "kavrel code128: character 2, U+20AC, is not in Latin-1, the characters Code 128 takes; --bytes "
            "encodes its UTF-8 bytes\n\n");
  // Code 39's full ASCII takes the same bytes; --bytes draws (and reports) them.
  EXPECT_EQ(kavrel::testing::Kavrel("code39 --full-ascii \xCE\xA9").status, 1);
  EXPECT_EQ(kavrel::testing::Kavrel("code39 --full-ascii A\xC3\xA9", "", "&1").out,
            kavrel::testing::Kavrel("code39 --full-ascii A\xE9", "", "&1").out);
}

}  // namespace
