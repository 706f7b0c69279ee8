// SPDX-License-Identifier: Apache-2.0
// The i2of5, postnet, codabar and imb commands of the tool as a user runs them.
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
    {"i2of5 --no-check 12a4", "a3D\n", 1},        // cut short, without the stop glyph: it will not scan
    {"postnet 12345-6789", "*1234567895*\n", 1},  // the "-" is left out, and standard error says so
    {"postnet 123456789", "*1234567895*\n"},
    {"codabar 40156", "A40156+B\n"},
    // USPS-B-3200's example of 11 routing digits, the parts joined or apart.
    {"imb 01234567094987654321-01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA\n"},
    {"imb --tracking 01234567094987654321 --routing 01234-5678-91",
     "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA\n"},
    {"imb --routing 01234 01234567094987654321", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT\n"},
    {"imb 05234567094987654321", "\n", 1},                 // the second digit is above 4
    {"imb --routing 0123 01234567094987654321", "\n", 1},  // a routing code of 4 digits
    {"imb --tracking 01234567094987654321 0123", "", 2},   // the tracking code twice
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
