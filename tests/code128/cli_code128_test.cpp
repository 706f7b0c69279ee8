// The code128 and c128test commands of the tool print what the library draws.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "kavrel/code128.hpp"

namespace {

// The tool's standard output for one text fed on standard input (input is a
// printf format, so that any byte can be written as an octal escape).
std::string RunTool(const std::string& command, const std::string& input) {
  const std::string cmd = "printf '" + input + "\\n' | " + std::string(KAVREL_CLI_PATH) + " " + command + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf;
  std::size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
  pclose(p);
  return out;
}

TEST(Code128Cli, PrintsTheGlyphString) {
  struct Case {
    const char* name;
    std::string input;  // printf format
    std::string text;   // the bytes it writes
  };
  const Case cases[] = {
      {.name = "the 22 glyphs of A1234", .input = "A1234", .text = "A1234"},
      {.name = "a slash inside the text", .input = "A/B", .text = "A/B"},
      {.name = "a Latin-1 character", .input = "caf\\351", .text = "caf\xE9"},
      {.name = "a ready-made plan", .input = "/h/d\\351", .text = "/h/d\xE9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunTool("code128", c.input), kavrel::Code128(c.text) + "\n");
  }
  EXPECT_EQ(RunTool("code128", "A1234").size(), 22u + 1);
  EXPECT_EQ(RunTool("c128test", "12"), "#ABC\n");
}

}  // namespace
