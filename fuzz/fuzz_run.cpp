// SPDX-License-Identifier: Apache-2.0
// Runs the whole tool, as main does, on arbitrary arguments and input bytes,
// with standard input and output in memory, and checks what it wrote against
// a plain re-encoding of each text:
// - one output line for each text (the TEXT argument, or each input line);
//   a line is the glyph string of the text (escaped with --escapes), or empty
//   where the text was refused or its glyph string cannot stand on a line;
// - the status is the worst of the texts' (0 encoded and scans, 1 refused or
//   will not scan), and standard error says something exactly when it is not 0;
// - a usage error is status 2 with nothing written, the help and the version
//   status 0.
// The re-encoding is each text on its own (UTF-8 read as Latin-1 where the
// command takes it) through the command's encoder
// (EncodeText, with the options the tool gives it) into fresh buffers, so
// that what is checked is the run around it: reading, escaping, the reused
// buffers of a batch, the output, the messages and the status.
//
// Input: the arguments separated by zero bytes, then two zero bytes, then
// standard input's bytes (no empty argument can be given).
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/escapes.hpp"
#include "cli/io.hpp"
#include "cli/options.hpp"
#include "cli/run.hpp"
#include "cli/text.hpp"
#include "kavrel/symbology.hpp"

namespace {

// A failed check names itself before it stops the run.
#define CHECK(condition)                                          \
  do {                                                            \
    if (!(condition)) {                                           \
      std::fprintf(stderr, "fuzz_run: failed: %s\n", #condition); \
      __builtin_trap();                                           \
    }                                                             \
  } while (false)

using namespace kavrel::cli;

// A file in memory holding `bytes`, read from its start; -1 where there is none.
int MemoryFile(std::string_view bytes) {
  const int fd = ::memfd_create("kavrel-fuzz", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    ::close(fd);
    return -1;
  }
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

std::string ReadAll(int fd) {
  std::string out;
  ::lseek(fd, 0, SEEK_SET);
  char buf[65536];
  for (ssize_t got; (got = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(got));
  return out;
}

// The lines of an input as the tool reads them: "\n" ends one, a "\r" before
// it is dropped, a last line without "\n" is a line.
std::vector<std::string_view> Lines(std::string_view in) {
  std::vector<std::string_view> lines;
  while (!in.empty()) {
    const std::size_t nl = in.find('\n');
    std::string_view line = in.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    in.remove_prefix(nl == std::string_view::npos ? in.size() : nl + 1);
  }
  return lines;
}

struct Expected {
  std::string line;  // without its "\n"
  int status;
};

// What the tool is to write for one text.
Expected Plain(const Invocation& inv, std::string_view raw, bool batch) {
  const Options& o = inv.options;
  if (raw.empty() && batch) return {"", kOk};
  std::string latin1, unescaped;
  std::string_view text = raw;
  // UTF-8 as its Latin-1 characters where the command takes them.
  if ((inv.command->options & kLatin1Options) != 0 && !o.bytes) {
    const Latin1Text t = ToLatin1(raw, latin1);
    if (t.kind == Latin1Text::Kind::kBeyond) return {"", kRefused};
    if (t.kind == Latin1Text::Kind::kConverted) text = latin1;
  }
  if (o.escapes) {
    if (!Unescape(text, unescaped)) return {"", kRefused};
    text = unescaped;
  }
  text = text.substr(0, text.find('\0'));
  std::string glyphs;
  bool refused = false, notices = false;
  // Every command encodes through its row (or its own encoder) with the
  // options the tool gives it: here on a fresh encoding, not the batch's
  // reused one.
  const Command& cmd = *inv.command;
  Encoding fresh;
  EncodeText(cmd, text, o, fresh);
  glyphs = fresh.glyphs;
  refused = !fresh.report.refusal.empty();
  notices = !fresh.report.notices.empty();
  if (refused) return {"", kRefused};
  if (o.escapes && (NeedsEscapes(glyphs) || glyphs.find('\\') != std::string::npos)) {
    std::string escaped;
    AppendEscaped(glyphs, escaped);
    return {escaped, notices ? kRefused : kOk};
  }
  if (NeedsEscapes(glyphs)) return {"", kRefused};
  return {glyphs, notices ? kRefused : kOk};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view arg_bytes = input.substr(0, split);
  const std::string_view stdin_bytes = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= arg_bytes.size() && args.size() < 32;) {
    const std::size_t end = std::min(arg_bytes.find('\0', start), arg_bytes.size());
    args.push_back(arg_bytes.substr(start, end - start));
    start = end + 1;
  }
  if (args.size() == 1 && args[0].empty()) args.clear();

  const Invocation inv = ParseArgs(args);
  if (inv.kind == Invocation::Kind::kRun) {
    // Only what stays in memory: no pictures, fonts or --input files.
    const Options& o = inv.options;
    if (o.svg || o.png || o.input || inv.command->run != nullptr) return 0;
    if (inv.text && inv.text->size() > 4096) return 0;
  }

  const int in = MemoryFile(stdin_bytes);
  const int out_file = MemoryFile({});
  if (in < 0 || out_file < 0) std::abort();  // the system has no memory files: nothing to test
  char* err_text = nullptr;
  std::size_t err_size = 0;
  std::FILE* err = ::open_memstream(&err_text, &err_size);
  int status = 0;
  {
    Output out(::dup(out_file), 4096);
    Streams streams{.in = in, .out = &out, .err = err};
    status = Main(args, streams);
    out.Close();  // a usage error returns with the output still open
  }
  std::fclose(err);
  const std::string said(err_text, err_size);
  std::free(err_text);
  const std::string wrote = ReadAll(out_file);
  ::close(in);
  ::close(out_file);

  switch (inv.kind) {
    case Invocation::Kind::kUsage: CHECK(status == kUsageError && wrote.empty() && !said.empty()); return 0;
    case Invocation::Kind::kHelp:
    case Invocation::Kind::kVersion: CHECK(status == kOk && !wrote.empty() && said.empty()); return 0;
    case Invocation::Kind::kRun: break;
  }
  // One text, or every line of the input, each re-encoded on its own.
  std::vector<std::string_view> texts;
  if (inv.text) {
    texts.push_back(*inv.text);
  } else {
    texts = Lines(stdin_bytes);
  }
  std::string expected;
  int worst = kOk;
  for (const std::string_view t : texts) {
    const Expected e = Plain(inv, t, !inv.text.has_value());
    expected += e.line;
    expected += '\n';
    worst = std::max(worst, e.status);
  }
  if (wrote != expected) std::fprintf(stderr, "wrote:\n%s\nexpected:\n%s\n", wrote.c_str(), expected.c_str());
  CHECK(wrote == expected);
  CHECK(status == worst);
  CHECK(said.empty() == (status == kOk));
  return 0;
}
