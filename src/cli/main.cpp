// kavrel: the command-line face of the encoders and the renderer.
//
//   kavrel COMMAND [OPTIONS] [TEXT]
//
// With a TEXT, prints its glyph string. Without one, reads one text per line
// from standard input (or --input FILE) and prints one glyph string per line.
// --svg FILE and --png FILE also draw the symbol of the one text.
#include <unistd.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/kavrel.hpp"
#include "kavrel/render.hpp"

namespace {

using kavrel::render::Symbology;

struct Options {
  bool full_ascii = false;  // code39: full-ASCII mode
  bool check = false;       // code39: modulo-43 check character
  bool no_check = false;    // i2of5: leave the check digit out
  bool escapes = false;     // read \t, \xHH and \\ in the texts
  bool human_readable = false;  // SVG: the text under the bars
  std::optional<std::string> svg, png, input;
  kavrel::render::PatternOptions pattern;
  kavrel::render::RenderOptions render;
};

// The options a command accepts beyond the common ones.
enum OptionSet : unsigned { kNone = 0, kCode39Options = 1, kInter25Options = 2 };

struct Command {
  std::string_view name;
  std::string_view summary;
  unsigned options;
  std::optional<Symbology> symbology;  // none: the command draws no symbol
  std::string (*encode)(std::string_view text, const Options& opt);
  std::string_view takes = {};  // what the encoder accepts, where it rejects texts
};

constexpr Command kCommands[] = {
    {"code39", "Code 39; --full-ascii draws every ASCII character, --check adds the mod-43 check (full ASCII only)",
     kCode39Options, Symbology::kCode39,
     [](std::string_view t, const Options& o) {
       return kavrel::Code39(t, o.full_ascii ? 0 : 1, o.check ? 1 : 0);
     }},
    {"code128", "Code 128, code sets chosen automatically; a text beginning with \"/\" is a ready-made plan", kNone,
     Symbology::kCode128, [](std::string_view t, const Options&) { return kavrel::Code128(t); }},
    {"c128test", "the Code 128 start-set probe (draws nothing)", kNone, std::nullopt,
     [](std::string_view t, const Options&) { return kavrel::C128Test(t); }},
    {"i2of5", "Interleaved 2 of 5 with its check digit; --no-check leaves it out", kInter25Options,
     Symbology::kInter25, [](std::string_view t, const Options& o) { return kavrel::Inter25(t, o.no_check ? 0 : 1); }},
    {"postnet", "POSTNET with its correction digit", kNone, Symbology::kPostNet,
     [](std::string_view t, const Options&) { return kavrel::PostNet(t); }},
    {"codabar", "Codabar, start A, stop B, mod-16 check", kNone, Symbology::kCodabar,
     [](std::string_view t, const Options&) { return kavrel::Codabar(t); }},
    {"upca", "UPC-A of 11 digits (the check digit is computed)", kNone, Symbology::kUpcA,
     [](std::string_view t, const Options&) { return kavrel::UpcA(t); }, "11 characters"},
    {"upce", "UPC-E of 6 digits, number system 0", kNone, Symbology::kUpcE,
     [](std::string_view t, const Options&) { return kavrel::UpcE(t); }, "6 characters"},
    {"ean13", "EAN-13 of 12 digits", kNone, Symbology::kEan13,
     [](std::string_view t, const Options&) { return kavrel::Ean13(t); }, "12 characters, the first a digit"},
    {"ean8", "EAN-8 of 7 digits", kNone, Symbology::kEan8,
     [](std::string_view t, const Options&) { return kavrel::Ean8(t); }, "7 characters"},
};

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: kavrel COMMAND [OPTIONS] [TEXT]\n"
               "\n"
               "Prints the glyph string that draws TEXT as a barcode when set in the\n"
               "matching barcode font. Without TEXT, reads one text per line from\n"
               "standard input (or from --input FILE) and prints one glyph string per\n"
               "line, so a whole column of data goes through in one call.\n"
               "\n"
               "commands:\n");
  for (const Command& c : kCommands)
    std::fprintf(to, "  %-9.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                 static_cast<int>(c.summary.size()), c.summary.data());
  std::fprintf(to,
               "\n"
               "options:\n"
               "  --input FILE   read the texts from FILE, one per line\n"
               "  --escapes      read \\t (tab), \\xHH (the byte of hex code HH) and \\\\ (one\n"
               "                 backslash) in the texts, for control characters and bytes\n"
               "                 128 to 255; a text ends at its first zero byte\n"
               "  --svg FILE     also draw the symbol as an SVG picture\n"
               "  --png FILE     also draw the symbol as a PNG picture\n"
               "                 (drawing takes one text: TEXT, or an input of one line)\n"
               "  --module N     pixels per module, 1 to %d (default 3)\n"
               "  --dpi N        resolution the picture is meant for (default 300; with the\n"
               "                 module size it sets the printed size)\n"
               "  --height N     bar height in modules (default: 50; UPC/EAN 69; POSTNET 6\n"
               "                 for the full bars)\n"
               "  --quiet N      quiet zone on each side in modules (default: what the\n"
               "                 symbology asks for, e.g. 10 for Code 39, 11 and 7 for EAN-13)\n"
               "  --wide N       modules of a wide element, 2 or 3 (default 3; Code 39,\n"
               "                 Codabar, Interleaved 2 of 5)\n"
               "  --text         SVG: write the text under the bars\n"
               "  --             the next argument is the TEXT, even if it begins with -\n"
               "  --help         this help\n"
               "Options take their value as the next argument or after '=' (--dpi=600).\n"
               "\n"
               "A text the encoder rejects (a UPC/EAN text of the wrong length), a bad\n"
               "escape, or a glyph string that cannot be drawn prints an empty line (or\n"
               "the glyph string) and a message naming the line on standard error; the\n"
               "other lines still go through and the exit status is 1. Usage errors exit\n"
               "with 2. A long batch shows its progress on standard error when that is a\n"
               "terminal.\n",
               kavrel::render::kMaxModulePx);
}

const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// The text with \t, \xHH and \\ read; nothing for any other backslash.
std::optional<std::string> Unescape(std::string_view in) {
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) return std::nullopt;
    const char e = in[++i];
    if (e == '\\') {
      out += '\\';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x') {
      if (in.size() - i < 3) return std::nullopt;  // two hex digits follow the x
      unsigned value = 0;
      const char* first = in.data() + i + 1;
      const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
      if (ec != std::errc() || end != first + 2) return std::nullopt;
      out += static_cast<char>(value);
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Counts a long batch on standard error, when that is a terminal; clears its
// line before any message so that the two never mix.
class Progress {
 public:
  Progress() : shown_(isatty(fileno(stderr)) != 0) {}
  void Line(std::size_t number) {
    if (shown_ && number % 1000 == 0) {
      std::fprintf(stderr, "\rkavrel: %zu lines", number);
      dirty_ = true;
    }
  }
  void Clear() {
    if (dirty_) std::fputs("\r\033[K", stderr);
    dirty_ = false;
  }

 private:
  bool shown_;
  bool dirty_ = false;
};

Progress g_progress;

// A message on standard error, on a line of its own.
[[gnu::format(printf, 1, 2)]] void Complain(const char* format, ...) {
  g_progress.Clear();
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// Draws the glyph string into the files the options name; the message on
// failure.
std::optional<std::string> Draw(const Command& cmd, const Options& opt, std::string_view text,
                                std::string_view glyphs) {
  namespace r = kavrel::render;
  const r::PatternResult drawn = r::DrawPattern(*cmd.symbology, glyphs, opt.pattern);
  if (!drawn.ok()) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "the glyph string holds '%c' (code %u) at %zu, which the font does not draw",
                  drawn.error->glyph >= 32 && drawn.error->glyph < 127 ? drawn.error->glyph : '?',
                  drawn.error->glyph, drawn.error->position);
    return msg;
  }
  r::RenderOptions ro = opt.render;
  if (opt.human_readable) ro.text = std::string(text);
  if (opt.png) {
    const std::vector<std::uint8_t> png = r::EncodePng(r::RenderBitmap(*cmd.symbology, drawn.pattern, ro), ro.dpi);
    if (!WriteFile(*opt.png, png.data(), png.size())) return "cannot write " + *opt.png;
  }
  if (opt.svg) {
    const std::string svg = r::RenderSvg(*cmd.symbology, drawn.pattern, ro);
    if (!WriteFile(*opt.svg, svg.data(), svg.size())) return "cannot write " + *opt.svg;
  }
  return std::nullopt;
}

// Encodes one text (and draws it when asked), writes its line, and reports
// any failure on standard error; false on failure. `where` names the text in
// messages ("" for the TEXT argument, "line N: " in a batch).
bool EncodeLine(const Command& cmd, const Options& opt, std::string_view raw, const std::string& where) {
  std::string text(raw);
  if (opt.escapes) {
    std::optional<std::string> t = Unescape(raw);
    if (!t) {
      std::fputc('\n', stdout);
      Complain("kavrel %.*s: %sbad escape (use \\t, \\xHH or \\\\)\n", static_cast<int>(cmd.name.size()),
                   cmd.name.data(), where.c_str());
      return false;
    }
    text = std::move(*t);
  }
  // The exports read a text up to its first zero byte; so does the tool.
  text.resize(std::strlen(text.c_str()));

  const std::string glyphs = cmd.encode(text, opt);
  std::fwrite(glyphs.data(), 1, glyphs.size(), stdout);
  std::fputc('\n', stdout);
  // Every encoder writes at least its start and stop glyphs; only a rejected
  // input gives the empty glyph string.
  if (glyphs.empty()) {
    Complain("kavrel %.*s: %sinput rejected: needs %.*s (got %zu characters)\n",
             static_cast<int>(cmd.name.size()), cmd.name.data(), where.c_str(), static_cast<int>(cmd.takes.size()),
             cmd.takes.data(), text.size());
    return false;
  }
  if (opt.svg || opt.png) {
    if (const std::optional<std::string> failure = Draw(cmd, opt, text, glyphs)) {
      Complain("kavrel %.*s: %s%s\n", static_cast<int>(cmd.name.size()), cmd.name.data(),
                   where.c_str(), failure->c_str());
      return false;
    }
  }
  return true;
}

// Reads an option's whole-number value into `out`; false when it is missing,
// not a number or outside [low, high].
bool ParseNumber(std::string_view value, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc() || end != value.data() + value.size() || v < low || v > high) return false;
  out = v;
  return true;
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
    std::string_view a = args[i];
    if (options_done || a.size() < 2 || a[0] != '-') {
      if (text) {
        std::fprintf(stderr, "kavrel %s: one TEXT at most (quote a text with spaces)\n", args[1]);
        return 2;
      }
      text = a;
      continue;
    }
    // An option, with its value after "=" or as the next argument.
    std::optional<std::string_view> inline_value;
    if (const std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      inline_value = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    bool missing = false;
    auto value = [&]() -> std::string_view {
      if (inline_value) return *inline_value;
      if (i + 1 < args.size()) return args[++i];
      missing = true;
      return {};
    };
    auto number = [&](int low, int high, int& out) {
      const std::string_view v = value();
      if (!missing && ParseNumber(v, low, high, out)) return true;
      std::fprintf(stderr, "kavrel %s: %.*s takes a whole number from %d to %d\n", args[1],
                   static_cast<int>(a.size()), a.data(), low, high);
      return false;
    };
    auto path = [&](std::optional<std::string>& out) {
      const std::string_view v = value();
      if (missing || v.empty()) {
        std::fprintf(stderr, "kavrel %s: %.*s takes a file name\n", args[1], static_cast<int>(a.size()), a.data());
        return false;
      }
      out = std::string(v);
      return true;
    };
    const bool draws = cmd->symbology.has_value();
    const bool takes_value = a == "--svg" || a == "--png" || a == "--input" || a == "--module" || a == "--dpi" ||
                             a == "--height" || a == "--quiet" || a == "--wide";
    if (inline_value && !takes_value) {
      std::fprintf(stderr, "kavrel %s: %.*s takes no value\n", args[1], static_cast<int>(a.size()), a.data());
      return 2;
    }
    if (a == "--") {
      options_done = true;
    } else if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if (a == "--full-ascii" && (cmd->options & kCode39Options)) {
      opt.full_ascii = true;
    } else if (a == "--check" && (cmd->options & kCode39Options)) {
      opt.check = true;
    } else if (a == "--no-check" && (cmd->options & kInter25Options)) {
      opt.no_check = true;
    } else if (a == "--escapes") {
      opt.escapes = true;
    } else if (a == "--input") {
      if (!path(opt.input)) return 2;
    } else if (a == "--svg" && draws) {
      if (!path(opt.svg)) return 2;
    } else if (a == "--png" && draws) {
      if (!path(opt.png)) return 2;
    } else if (a == "--text" && draws) {
      opt.human_readable = true;
    } else if (a == "--module" && draws) {
      if (!number(1, kavrel::render::kMaxModulePx, opt.render.module_px)) return 2;
    } else if (a == "--dpi" && draws) {
      if (!number(1, 100000, opt.render.dpi)) return 2;
    } else if (a == "--height" && draws) {
      if (!number(1, kavrel::render::kMaxHeight, opt.render.height)) return 2;
    } else if (a == "--quiet" && draws) {
      if (!number(0, kavrel::render::kMaxQuiet, opt.render.quiet)) return 2;
    } else if (a == "--wide" && draws) {
      if (!number(2, 3, opt.pattern.wide)) return 2;
    } else {
      std::fprintf(stderr, "kavrel %s: unknown option '%s'\n", args[1], args[i]);
      return 2;
    }
  }
  if (opt.check && !opt.full_ascii) {
    std::fprintf(stderr, "kavrel code39: --check needs --full-ascii (native mode has no check character)\n");
    return 2;
  }
  if (text && opt.input) {
    std::fprintf(stderr, "kavrel %s: give a TEXT or --input, not both\n", args[1]);
    return 2;
  }

  if (text) return EncodeLine(*cmd, opt, *text, "") ? 0 : 1;

  std::ifstream file;
  if (opt.input) {
    file.open(*opt.input, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "kavrel %s: cannot read %s\n", args[1], opt.input->c_str());
      return 2;
    }
  }
  std::istream& in = opt.input ? static_cast<std::istream&>(file) : std::cin;
  auto next_line = [&in](std::string& line) {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };

  if (opt.svg || opt.png) {
    // A picture holds one symbol: the input must hold exactly one text.
    std::string line, extra;
    if (!next_line(line) || next_line(extra)) {
      std::fprintf(stderr, "kavrel %s: --svg and --png draw one text; the input must hold exactly one line\n",
                   args[1]);
      return 2;
    }
    return EncodeLine(*cmd, opt, line, "line 1: ") ? 0 : 1;
  }

  bool all_accepted = true;
  std::string line;
  for (std::size_t number = 1; next_line(line); ++number) {
    if (!EncodeLine(*cmd, opt, line, "line " + std::to_string(number) + ": ")) all_accepted = false;
    g_progress.Line(number);
  }
  g_progress.Clear();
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
