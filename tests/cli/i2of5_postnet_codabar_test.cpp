// The i2of5, postnet and codabar commands of the tool as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Case {
  std::string args;
  std::string out;
};

const Case kCases[] = {
    {"i2of5 --no-check 12345670", "a3D5R4Q!_b\n"},
    {"i2of5 1234567", "a3D5R4Q!_b\n"},
    {"i2of5 --no-check 12a4", "a3D\n"},  // cut short, without the stop glyph
    {"postnet 12345-6789", "*1234567895*\n"},
    {"codabar 40156", "A40156+B\n"},
};

TEST(Cli, Inter25PostNetCodabar) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    const std::string cmd = std::string(KAVREL_CLI_PATH) + " " + c.args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 256> buf;
    std::size_t got;
    while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
    const int status = pclose(p);
    EXPECT_EQ(out, c.out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

}  // namespace
