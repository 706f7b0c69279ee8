// SPDX-License-Identifier: Apache-2.0
// Running the tool: an argument list in, lines and pictures out, an exit status.
#ifndef KAVREL_CLI_RUN_HPP
#define KAVREL_CLI_RUN_HPP

#include <cstdio>
#include <span>
#include <string_view>

#include "cli/io.hpp"
#include "cli/options.hpp"

namespace kavrel::cli {

// The exit statuses.
enum Status : int {
  kOk = 0,       // every text encoded into a symbol that scans
  kRefused = 1,  // a text refused or unreadable as a symbol, a picture not made
  kUsageError = 2,
  kIoError = 3,  // the input could not be read or the output written: the output is incomplete
};

// Where a run reads and writes.
struct Streams {
  int in = 0;             // the texts when no --input is given
  Output* out = nullptr;  // the glyph strings
  std::FILE* err = stderr;
  bool progress = false;   // count the lines of a long batch on `err` (a terminal)
  bool in_closed = false;  // `in` was closed when the tool started
};

// Runs a parsed invocation of a command; returns its status. Does not close
// the output.
int Run(const Invocation& invocation, Streams& streams);

// The whole tool: parses the arguments after the program's name, runs them,
// and flushes and closes the output, whose failure decides the status too.
int Main(std::span<const std::string_view> args, Streams& streams);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_RUN_HPP
