// SPDX-License-Identifier: Apache-2.0
// kavrel: the command-line face of the encoders and the renderer.
//
//   kavrel COMMAND [OPTIONS] [TEXT]
//
// With a TEXT, prints its glyph string. Without one, reads one text per line
// from standard input (or --input FILE) and prints one glyph string per line.
// --svg FILE and --png FILE also draw the symbol of the one text.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "cli/io.hpp"
#include "cli/platform.hpp"
#include "cli/run.hpp"

int main(int argc, char** argv) {
  using namespace kavrel::cli;
  // A closed standard descriptor gets /dev/null, so that no file the tool
  // opens takes its number; a closed standard output is still an error.
  const unsigned closed = ReserveStandardDescriptors();
  UseBinaryStandardStreams();
  try {
    Output out(STDOUT_FILENO, std::size_t{1} << 17, isatty(STDOUT_FILENO) != 0);
    if (closed & 2u) out.Fail(EBADF);
    Streams streams{.in = STDIN_FILENO,
                    .out = &out,
                    .err = stderr,
                    .progress = isatty(STDERR_FILENO) != 0,
                    .in_closed = (closed & 1u) != 0};
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Main(args, streams);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavrel: %s\n", e.what());
    return kIoError;
  }
}
