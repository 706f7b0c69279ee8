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

}  // namespace
