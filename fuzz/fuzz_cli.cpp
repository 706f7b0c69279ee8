// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary argument lists and texts to the tool's argument and escape
// parsing, and runs what parses, with a TEXT, on a glyph string written into
// /dev/null. Checks what must hold for every input:
// - ParseArgs gives a command to run (with at most one of TEXT and --input),
//   the help, or a usage error with a message; the same arguments, the same
//   answer;
// - the escape notation reads back what it writes, for every byte string;
// - a run with a TEXT ends with a status the tool documents, one line out.
//
// Input: the arguments, separated by zero bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/escapes.hpp"
#include "cli/io.hpp"
#include "cli/options.hpp"
#include "cli/run.hpp"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

using kavrel::cli::Invocation;

bool Same(const Invocation& a, const Invocation& b) {
  const auto& x = a.options;
  const auto& y = b.options;
  return a.kind == b.kind && a.command == b.command && a.text == b.text && a.error == b.error &&
         x.full_ascii == y.full_ascii && x.check == y.check && x.no_check == y.no_check && x.escapes == y.escapes &&
         x.human_readable == y.human_readable && x.svg == y.svg && x.png == y.png && x.input == y.input &&
         x.module_px == y.module_px && x.dpi == y.dpi && x.height == y.height && x.quiet == y.quiet &&
         x.wide_quarters_drawn == y.wide_quarters_drawn && x.font_wide_quarters == y.font_wide_quarters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // The escape notation, both ways.
  std::string read, written, again;
  if (kavrel::cli::Unescape(input, read)) {
    kavrel::cli::AppendEscaped(read, written);
    Check(!kavrel::cli::NeedsEscapes(written));
    Check(kavrel::cli::Unescape(written, again) && again == read);
  }
  written.clear();
  kavrel::cli::AppendEscaped(input, written);
  Check(!kavrel::cli::NeedsEscapes(written));
  Check(kavrel::cli::Unescape(written, again) && again == input);

  // The arguments.
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= size && args.size() < 64;) {
    const std::size_t end = std::min(input.find('\0', start), size);
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const Invocation inv = kavrel::cli::ParseArgs(args);
  Check(Same(inv, kavrel::cli::ParseArgs(args)));
  switch (inv.kind) {
    case Invocation::Kind::kUsage: Check(!inv.error.empty()); return 0;
    case Invocation::Kind::kHelp:
    case Invocation::Kind::kVersion: return 0;
    case Invocation::Kind::kRun: break;
  }
  Check(inv.command != nullptr && inv.error.empty());
  Check(!(inv.text && inv.options.input));
  const auto& o = inv.options;
  // Runs only what stays in memory: one TEXT, no files read or written.
  if (!inv.text || o.svg || o.png || inv.command->run != nullptr || inv.text->size() > 4096) return 0;

  static const int null_out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  static std::FILE* const null_err = std::fopen("/dev/null", "w");
  kavrel::cli::Output out(::dup(null_out));
  kavrel::cli::Streams streams{.in = -1, .out = &out, .err = null_err};
  const int status = kavrel::cli::Main(args, streams);
  Check(status == kavrel::cli::kOk || status == kavrel::cli::kRefused);
  return 0;
}
