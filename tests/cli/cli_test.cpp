// The command-line tool as a user runs it.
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

// Runs the tool through the shell with the given arguments (and input, when
// given) and collects its standard output and exit status.
Outcome Kavrel(const std::string& args, const std::string& input = "") {
  std::string cmd;
  if (!input.empty()) cmd = "printf '" + input + "' | ";  // input is a printf format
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

TEST(Cli, Code39) {
  struct Case {
    std::string args, input, out;
    int status;
  };
  const Case cases[] = {
      {"code39 CODE39", "", "*CODE39*\n", 0},
      {"code39 --full-ascii --check 'Code-39 %'", "", "*C+O+D+E-39,/EP*\n", 0},
      {"code39 --full-ascii 'a$b'", "", "*+A/D+B*\n", 0},
      {"code39", "A1\\nB2\\n", "*A1*\n*B2*\n", 0},          // one glyph string per line
      {"code39 -- -A-", "", "*-A-*\n", 0},                 // a text that looks like an option
      {"code39 --check X", "", "", 2},                      // the check needs full ASCII
      {"code39 --bogus X", "", "", 2},
      {"nosuch X", "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
