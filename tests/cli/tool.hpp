// SPDX-License-Identifier: Apache-2.0
// Runs the kavrel tool as a user does, through the shell.
#ifndef KAVREL_TESTS_CLI_TOOL_HPP
#define KAVREL_TESTS_CLI_TOOL_HPP

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace kavrel::testing {

struct Outcome {
  std::string out;  // standard output
  int status;       // exit status, or -1 when the tool did not exit normally
};

// The output and exit status of a shell command.
inline Outcome Shell(const std::string& cmd) {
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

// Runs `kavrel ARGS`. input, when given, is a printf format fed to its
// standard input (so that any byte can be written as an escape); standard
// error goes to err.
inline Outcome Kavrel(const std::string& args, const std::string& input = "", const std::string& err = "/dev/null") {
  std::string cmd;
  if (!input.empty()) cmd = "printf '" + input + "' | ";
  cmd += std::string(KAVREL_CLI_PATH) + " " + args + " 2>" + err;
  return Shell(cmd);
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_CLI_TOOL_HPP
