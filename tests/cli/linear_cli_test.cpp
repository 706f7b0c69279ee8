// The i2of5, postnet and codabar commands of the tool as a user runs them.
#include <gtest/gtest.h>

#include <string>

#include "cli/tool.hpp"

namespace {

struct Case {
  std::string args;
  std::string out;
  int status = 0;
};

const Case kCases[] = {
    {"i2of5 --no-check 12345670", "a3D5R4Q!_b\n"},
    {"i2of5 1234567", "a3D5R4Q!_b\n"},
    {"i2of5 --no-check 12a4", "a3D\n", 1},  // cut short, without the stop glyph: it will not scan
    {"postnet 12345-6789", "*1234567895*\n", 1},  // the "-" is left out, and standard error says so
    {"postnet 123456789", "*1234567895*\n"},
    {"codabar 40156", "A40156+B\n"},
};

TEST(Cli, Inter25PostNetCodabar) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args);
    const kavrel::testing::Outcome r = kavrel::testing::Kavrel(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
