// kavrel: the command-line face of the encoders.
//
//   kavrel COMMAND [OPTIONS] [TEXT]
//
// With a TEXT, prints its glyph string. Without one, reads one text per line
// from standard input and prints one glyph string per line.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/kavrel.hpp"

namespace {

struct Options {
  bool full_ascii = false;  // code39: full-ASCII mode
  bool check = false;       // code39: modulo-43 check character
  bool no_check = false;    // i2of5: leave the check digit out
};

// The options a command accepts.
enum OptionSet : unsigned { kNone = 0, kCode39Options = 1, kInter25Options = 2 };

struct Command {
  std::string_view name;
  std::string_view summary;
  unsigned options;
  std::string (*encode)(std::string_view text, const Options& opt);
};

constexpr Command kCommands[] = {
    {"code39", "Code 39; --full-ascii draws every ASCII character, --check adds the mod-43 check (full ASCII only)",
     kCode39Options,
     [](std::string_view t, const Options& o) {
       return kavrel::Code39(t, o.full_ascii ? 0 : 1, o.check ? 1 : 0);
     }},
    {"code128", "Code 128, code sets chosen automatically; a text beginning with \"/\" is a ready-made plan", kNone,
     [](std::string_view t, const Options&) { return kavrel::Code128(t); }},
    {"c128test", "the Code 128 start-set probe", kNone,
     [](std::string_view t, const Options&) { return kavrel::C128Test(t); }},
    {"i2of5", "Interleaved 2 of 5 with its check digit; --no-check leaves it out", kInter25Options,
     [](std::string_view t, const Options& o) { return kavrel::Inter25(t, o.no_check ? 0 : 1); }},
    {"postnet", "POSTNET with its correction digit", kNone,
     [](std::string_view t, const Options&) { return kavrel::PostNet(t); }},
    {"codabar", "Codabar, start A, stop B, mod-16 check", kNone,
     [](std::string_view t, const Options&) { return kavrel::Codabar(t); }},
    {"upca", "UPC-A of 11 digits (the check digit is computed)", kNone,
     [](std::string_view t, const Options&) { return kavrel::UpcA(t); }},
    {"upce", "UPC-E of 6 digits, number system 0", kNone,
     [](std::string_view t, const Options&) { return kavrel::UpcE(t); }},
    {"ean13", "EAN-13 of 12 digits", kNone, [](std::string_view t, const Options&) { return kavrel::Ean13(t); }},
    {"ean8", "EAN-8 of 7 digits", kNone, [](std::string_view t, const Options&) { return kavrel::Ean8(t); }},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: kavrel COMMAND [OPTIONS] [TEXT]\n"
               "\n"
               "Prints the glyph string that draws TEXT as a barcode when set in the\n"
               "matching barcode font. Without TEXT, reads one text per line from\n"
               "standard input and prints one glyph string per line.\n"
               "\n"
               "commands:\n");
  for (const Command& c : kCommands)
    std::fprintf(to, "  %-9.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.summary.size()), c.summary.data());
  std::fprintf(to,
               "\n"
               "A UPC/EAN text of the wrong length prints an empty line and a message\n"
               "on standard error, and the exit status is 1. Usage errors exit with 2.\n");
}

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// Encodes one text and writes its line; false when the encoder rejected it.
bool EncodeLine(const Command& cmd, const Options& opt, std::string_view text) {
  const std::string glyphs = cmd.encode(text, opt);
  std::fwrite(glyphs.data(), 1, glyphs.size(), stdout);
  std::fputc('\n', stdout);
  // Every encoder writes at least its start and stop glyphs; only a rejected
  // input gives the empty glyph string.
  return !glyphs.empty();
}

int Run(std::span<char*> args) {
  if (args.size() < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string_view name = args[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(stdout);
    return 0;
  }
  const Command* cmd = FindCommand(name);
  if (cmd == nullptr) {
    std::fprintf(stderr, "kavrel: unknown command '%s'; see 'kavrel --help'\n", args[1]);
    return 2;
  }

  Options opt;
  std::optional<std::string_view> text;
  bool options_done = false;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!options_done && a == "--") {
      options_done = true;
    } else if (!options_done && (a == "--help" || a == "-h")) {
      PrintUsage(stdout);
      return 0;
    } else if (!options_done && a == "--full-ascii" && (cmd->options & kCode39Options)) {
      opt.full_ascii = true;
    } else if (!options_done && a == "--check" && (cmd->options & kCode39Options)) {
      opt.check = true;
    } else if (!options_done && a == "--no-check" && (cmd->options & kInter25Options)) {
      opt.no_check = true;
    } else if (!options_done && a.size() > 1 && a[0] == '-' && a != "-") {
      std::fprintf(stderr, "kavrel %s: unknown option '%s'\n", args[1], args[i]);
      return 2;
    } else if (!text) {
      text = a;
    } else {
      std::fprintf(stderr, "kavrel %s: one TEXT at most (quote a text with spaces)\n", args[1]);
      return 2;
    }
  }
  if (opt.check && !opt.full_ascii) {
    std::fprintf(stderr, "kavrel code39: --check needs --full-ascii (native mode has no check character)\n");
    return 2;
  }

  if (text) {
    if (EncodeLine(*cmd, opt, *text)) return 0;
    std::fprintf(stderr, "kavrel %s: input rejected (wrong length)\n", args[1]);
    return 1;
  }

  bool all_accepted = true;
  std::string line;
  for (std::size_t number = 1; std::getline(std::cin, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The exports read a text up to its first zero byte; so does the batch.
    const std::string_view t(line.data(), std::strlen(line.c_str()));
    if (!EncodeLine(*cmd, opt, t)) {
      std::fprintf(stderr, "kavrel %s: line %zu: input rejected (wrong length)\n", args[1], number);
      all_accepted = false;
    }
  }
  return all_accepted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::span<char*>(argv, static_cast<std::size_t>(argc)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavrel: %s\n", e.what());
    return 2;
  }
}
