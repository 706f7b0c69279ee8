// SPDX-License-Identifier: Apache-2.0
// The tool's options: one table that the parser, the help and the tests read,
// and ParseArgs, which turns an argument list into what to run without running
// anything.
//
// Adding an option: a field in Options and a row in kOptions (options.cpp),
// then `kavrel_make_manual docs/kavrel.1`, which writes the manual's options
// from the table.
// An option belongs to one group; a command accepts the groups in its row of
// kCommandRows or the symbology table (commands.cpp).
#ifndef KAVREL_CLI_OPTIONS_HPP
#define KAVREL_CLI_OPTIONS_HPP

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kavrel::cli {

// Everything the options set; a field for each option.
struct Options {
  bool full_ascii = false;      // Code 39: full-ASCII mode
  bool check = false;           // add the check character where it is off by default
  bool no_check = false;        // leave the check character out where it is on by default
  bool escapes = false;         // read \t, \xHH and \\ in the texts, write glyph strings so
  bool human_readable = false;  // SVG, PNG: the human-readable text under the bars
  bool guards = false;          // SVG, PNG: EAN/UPC long guard bars
  bool hri = false;             // print the human-readable line in place of the glyph string
  bool asterisks = false;       // code39: the human-readable line with its "*"
  bool text_font = false;       // upca, upce, ean13, isbn, issn: the glyph string of Kavrel EAN UPC Text
  std::optional<std::string> svg, png, input;
  int module_px = 3;  // pixels per module
  int dpi = 300;
  int height = 0;                       // bar height in modules; 0: the symbology's own
  int quiet = -1;                       // quiet zone in modules on each side; -1: the symbology's own
  int wide_quarters_drawn = 12;         // Code 39, Codabar, I2of5: a wide element in quarter modules, 8 to 12
  std::optional<std::string> addon;     // ean13, upca, upce, isbn, issn: the add-on's digits
  std::optional<std::string> variant;   // issn: the issue variant, 2 digits (default 00)
  std::optional<std::string> tracking;  // imb: the tracking code, in place of TEXT
  std::optional<std::string> routing;   // imb: the routing code after the tracking code(s)
  int wide_quarters = 10;               // itf14: a wide element in quarter modules, 9 to 12 (2.25 to 3 modules)
  int bearer = 5;                       // itf14: bearer bars, modules thick
  bool frame = false;                   // itf14: the bearer bars as a frame round the quiet zones
  // The font commands.
  std::optional<std::string> output;     // font: the file of the one font
  std::optional<std::string> all_fonts;  // font --all: the folder of all of them
  int reduce = 0;                        // font: bar-width reduction, percent of a module
  int reduce_dots = 0;                   // font: bar-width reduction, whole printer dots at font_dpi
  int font_dpi = 0;                      // font: the printer's resolution for reduce_dots; 0: not given
  bool woff2 = false;                    // font: WOFF2 (--all: besides the TrueType files)
  int font_wide_quarters = 12;           // font: wide elements in quarter modules, 8, 10 or 12
  std::optional<std::string> module_mm;  // font-size, font: the X-dimension asked, in millimetres
  std::optional<std::string> engine;     // font-size: libreoffice, browser or windows; none: all
  bool strict = false;                   // gs1-128: refuse a broken rule on AIs that stand together
  bool bytes = false;                    // code128, code39: the text's bytes as they are, not UTF-8
  bool plan = false;                     // code128: a text beginning with "/" is a ready-made plan
  bool html = false;                     // each glyph string as an HTML <span> in its font
  // qrcode: the level letter, a version (0: the smallest), a mask (-1: the
  // best), GS1 QR, the Digital Link URI of element strings; gs1-dl too: the domain.
  int qr_level = 1;  // 0 L, 1 M, 2 Q, 3 H
  int qr_version = 0;
  int qr_mask = -1;
  bool boost_ecc = false;
  bool gs1_qr = false;
  bool gs1_dl = false;
  std::optional<std::string> domain;
  // qrcode: Structured Append, -1: off; 0: as many symbols as the text
  // needs; 2 to 16: that many.
  int structured_append = -1;
  // Two-dimensional symbols.
  bool line_feed = false;           // LF alone between the glyph lines, not CR LF
  bool light_on_dark = false;       // pictures: light modules on a dark ground
  bool rectangular = false;         // datamatrix: the rectangular sizes too
  bool dmre = false;                // datamatrix: the DMRE sizes too
  std::optional<std::string> size;  // datamatrix: ROWSxCOLUMNS, checked by the command
  int eci = -1;                     // datamatrix: the ECI designator; -1: none
  bool utf8 = false;                // datamatrix: the text is UTF-8 (ECI 26)
};

// The groups of options; a command names the groups it accepts.
enum OptionGroup : unsigned {
  kGlobalOptions = 1u << 0,        // also before (or without) a command: --help
  kTextOptions = 1u << 1,          // commands that read texts: --input, --escapes
  kDrawOptions = 1u << 2,          // commands that draw a symbol: --svg, --png, --module, ...
  kFullAsciiOptions = 1u << 3,     // rows that read EncodeOptions::full_ascii: --full-ascii
  kCheckOptions = 1u << 4,         // rows whose check is off by default: --check
  kNoCheckOptions = 1u << 5,       // rows whose check is on by default: --no-check
  kFontOptions = 1u << 6,          // font: -o, --all, --reduce, --reduce-dots, --dpi, --x-dim, --height
  kFontSizeOptions = 1u << 7,      // font-size: --dpi, --x-dim (or --module) in millimetres, --engine
  kAddOnOptions = 1u << 8,         // --addon
  kIssnOptions = 1u << 9,          // --variant
  kItf14Options = 1u << 10,        // --wide in quarter modules, --bearer, --frame
  kGs1Options = 1u << 11,          // gs1-128: --strict
  kImbOptions = 1u << 12,          // --tracking, --routing
  kQrOptions = 1u << 14,           // qrcode: --level, --version N, --boost-ecc, --mask, --gs1, --gs1-dl, --domain
  kDigitalLinkOptions = 1u << 15,  // gs1-dl: --domain
  kLatin1Options = 1u << 16,       // rows that take a UTF-8 text in Latin-1: --bytes
  kPlanOptions = 1u << 17,         // code128: --plan
  kMatrixOptions = 1u << 18,       // two-dimensional rows: --lf, --light-on-dark
  kDataMatrixOptions = 1u << 19,   // rows of kDataMatrixOption: --rect, --dmre, --size, --eci, --utf8
};

// What an option does with its value.
struct Flag {
  bool Options::*field;
};
struct Number {
  int Options::*field;
  int low, high;  // the value must lie in [low, high]
};
struct File {
  std::optional<std::string> Options::*field;
};
// A value of digits (an add-on, an issue variant), checked by the encoder.
struct Digits {
  std::optional<std::string> Options::*field;
};
// One letter of `letters`, in either case, kept as its place in them.
struct Letter {
  int Options::*field;
  std::string_view letters;  // upper case
};
// A number given only after "=" (--structured-append=4); the option alone
// sets `bare`.
struct OptionalNumber {
  int Options::*field;
  int low, high;  // the value must lie in [low, high]
  int bare;
};
// A number of modules in steps of a quarter ("2.5"), kept in quarters.
struct Quarters {
  int Options::*field;
  int low, high;  // in quarters
};
enum class Action { kHelp, kVersion };  // an option that replaces the run
struct EndOfOptions {};                 // "--": what follows is the TEXT
using Effect = std::variant<Flag, Number, OptionalNumber, File, Digits, Letter, Quarters, Action, EndOfOptions>;

struct OptionSpec {
  std::string_view name;        // "--module"
  std::string_view value = {};  // what the value is called in the help ("N", "FILE"); empty for none
  std::string_view help = {};   // lines of help, separated by "\n"; empty: told in the
                                // help of the other row of the same name
  unsigned group;               // one OptionGroup
  Effect effect;
};

extern const std::span<const OptionSpec> kOptions;

struct Command;

// What an argument list asks for.
struct Invocation {
  enum class Kind {
    kRun,      // run `command` with `options` on `text` (or on the input)
    kHelp,     // print the help and exit with status 0
    kVersion,  // print the version and exit with status 0
    kUsage,    // a usage error: print `error` and exit with status 2
  };
  Kind kind = Kind::kRun;
  const Command* command = nullptr;
  Options options;
  std::optional<std::string> text;
  std::string error;  // kUsage: the message, without the "kavrel ...: " prefix
};

// The arguments after the program's name. Never prints, never exits.
Invocation ParseArgs(std::span<const std::string_view> args);

// The usage text, made from the tables of commands and options.
std::string Usage();

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_OPTIONS_HPP
