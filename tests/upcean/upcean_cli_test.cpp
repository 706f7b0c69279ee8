// The four UPC/EAN commands of the kavrel tool, as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Outcome {
  std::string out;
  int status;
};

// Runs the tool with the given arguments (standard input from printf, when
// given) and collects its standard output and exit status.
Outcome Kavrel(const std::string& args, const std::string& input = "") {
  std::string cmd;
  if (!input.empty()) cmd = "printf '" + input + "' | ";
  cmd += std::string(KAVREL_CLI_PATH) + " " + args + " 2>/dev/null";
  Outcome r{"", -1};
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  std::array<char, 4096> buf;
  std::size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), got);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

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
