// SPDX-License-Identifier: Apache-2.0
#include "cli/options.hpp"

#include <charconv>

#include "cli/commands.hpp"
#include "kavrel/render.hpp"

namespace kavrel::cli {

namespace {

// Turns the command line into an Invocation, and prints the help, from one table of options. Each
// row pairs a name and a set of command groups with an effect that holds a pointer to a member of
// Options, so ParseArgs can store a value without knowing the option by name. ParseArgs settles
// the command first, because FindOption uses its groups to choose among rows of the same name,
// then applies the arguments in order, and last checks the combinations that no single row can
// express. Usage walks the same rows. The first matching row wins, so the order of the table is
// part of its meaning.
constexpr OptionSpec kOptionRows[] = {
    {.name = "--full-ascii",
     .help = "code39: draw every ASCII character (as pairs of Code 39 characters)",
     .group = kFullAsciiOptions,
     .effect = Flag{&Options::full_ascii}},
    {.name = "--check",
     .help = "code39: add the modulo-43 check character (with --full-ascii)",
     .group = kCheckOptions,
     .effect = Flag{&Options::check}},
    {.name = "--no-check",
     .help = "i2of5: leave the check digit out",
     .group = kNoCheckOptions,
     .effect = Flag{&Options::no_check}},
    {.name = "--addon",
     .value = "DIGITS",
     .help = "the 2- or 5-digit add-on (EAN-2, EAN-5) after the symbol",
     .group = kAddOnOptions,
     .effect = Digits{&Options::addon}},
    {.name = "--variant",
     .value = "NN",
     .help = "issn: the 2-digit issue variant (default 00)",
     .group = kIssnOptions,
     .effect = Digits{&Options::variant}},
    {.name = "--tracking",
     .value = "DIGITS",
     .help = "imb: the 20-digit tracking code, in place of TEXT",
     .group = kImbOptions,
     .effect = Digits{&Options::tracking}},
    {.name = "--routing",
     .value = "DIGITS",
     .help = "imb: the routing code (5, 9 or 11 digits) after the tracking\n"
             "code of TEXT, --tracking or each input line",
     .group = kImbOptions,
     .effect = Digits{&Options::routing}},
    // Before the --wide of the other drawing commands: itf14 finds this one.
    // A row without help is told in the help of the row of the same name.
    {.name = "--wide", .value = "N", .group = kItf14Options, .effect = Quarters{&Options::wide_quarters, 9, 12}},
    {.name = "--bearer",
     .value = "N",
     .help = "itf14: bearer bars above and below the bars, N modules\n"
             "thick (default 5)",
     .group = kItf14Options,
     .effect = Number{&Options::bearer, 2, 50}},
    {.name = "--frame",
     .help = "itf14: the bearer bars as a frame round the quiet zones",
     .group = kItf14Options,
     .effect = Flag{&Options::frame}},
    {.name = "--strict",
     .help = "gs1-128: refuse element strings that break a GS1 rule on\n"
             "which AIs need or exclude each other (by default such a\n"
             "text is drawn, with a notice and exit status 1)",
     .group = kGs1Options,
     .effect = Flag{&Options::strict}},
    {.name = "--bytes",
     .help = "code128, code39: take the text's bytes as they are; by\n"
             "default a text of valid UTF-8 is taken as its characters,\n"
             "in Latin-1 as Calc passes them (beyond Latin-1: refused)",
     .group = kLatin1Options,
     .effect = Flag{&Options::bytes}},
    {.name = "--html",
     .help = "print each glyph string as an HTML <span> in its font's\n"
             "family, escaped (& < > \" ' and bytes 128 to 255 as &#N;)",
     .group = kTextOptions,
     .effect = Flag{&Options::html}},
    {.name = "--plan",
     .help = "code128: a text beginning with / is a ready-made plan of\n"
             "symbols, as KV_Code128 reads it (by default it is data)",
     .group = kPlanOptions,
     .effect = Flag{&Options::plan}},
    {.name = "--level",
     .value = "L|M|Q|H",
     .help = "qrcode, microqr: the error-correction level (default M;\n"
             "microqr: L, M or Q, L admitting M1)",
     .group = kQrOptions,
     .effect = Letter{&Options::qr_level, "LMQH"}},
    // Before the tool's own --version: qrcode and microqr find this one.
    {.name = "--version", .value = "N", .group = kQrOptions, .effect = Number{&Options::qr_version, 1, 40}},
    {.name = "--boost-ecc",
     .help = "qrcode, microqr: raise the level as far as the version\n"
             "holds the data",
     .group = kQrOptions,
     .effect = Flag{&Options::boost_ecc}},
    {.name = "--mask",
     .value = "N",
     .help = "qrcode: this mask, 0 to 7 (default the lowest penalty);\n"
             "microqr: 0 to 3 (default the best evaluation)",
     .group = kQrOptions,
     .effect = Number{&Options::qr_mask, 0, 7}},
    {.name = "--gs1",
     .help = "qrcode: GS1 QR of element strings, FNC1 in first position",
     .group = kQrOptions,
     .effect = Flag{&Options::gs1_qr}},
    {.name = "--gs1-dl",
     .help = "qrcode: the symbol of the GS1 Digital Link URI of element\n"
             "strings",
     .group = kQrOptions,
     .effect = Flag{&Options::gs1_dl}},
    {.name = "--domain",
     .value = "D",
     .help = "gs1-dl, qrcode --gs1-dl: the URI's domain (default\n"
             "https://id.gs1.org), such as example.com",
     .group = kQrOptions | kDigitalLinkOptions,
     .effect = File{&Options::domain}},
    {.name = "--structured-append",
     .help = "qrcode: split the text over the fewest symbols that hold it,\n"
             "up to 16, which a reader joins again (Structured Append);\n"
             "--structured-append=N: over N symbols, 2 to 16. Each\n"
             "symbol's lines, an empty line between symbols; pictures\n"
             "NAME-1.png, NAME-2.png, ... (a text that fits one symbol\n"
             "makes one, without the header)",
     .group = kQrOptions,
     .effect = OptionalNumber{&Options::structured_append, 2, 16, 0}},
    {.name = "--lf",
     .help = "2D symbols: join the lines of glyphs by LF alone (default\n"
             "CR LF, what spreadsheet cells take)",
     .group = kMatrixOptions,
     .effect = Flag{&Options::line_feed}},
    {.name = "--light-on-dark",
     .help = "2D symbols: draw light modules on a dark ground",
     .group = kMatrixOptions,
     .effect = Flag{&Options::light_on_dark}},
    {.name = "--rect",
     .help = "datamatrix: allow the rectangular sizes (8x18 to 16x48)",
     .group = kDataMatrixOptions,
     .effect = Flag{&Options::rectangular}},
    {.name = "--dmre",
     .help = "datamatrix: allow the DMRE sizes of ISO/IEC 21471 too\n"
             "(8x48 to 26x64)",
     .group = kDataMatrixOptions,
     .effect = Flag{&Options::dmre}},
    {.name = "--size",
     .value = "RxC",
     .help = "datamatrix: this size, rows x columns (10x10 to 144x144,\n"
             "8x18 to 16x48, DMRE 8x48 to 26x64)",
     .group = kDataMatrixOptions,
     .effect = File{&Options::size}},
    {.name = "--eci",
     .value = "N",
     .help = "datamatrix: the ECI designator N (0 to 999999) ahead of\n"
             "the data; without it the data are read as Latin-1",
     .group = kDataMatrixOptions,
     .effect = Number{&Options::eci, 0, 999999}},
    {.name = "--utf8",
     .help = "datamatrix: the text is UTF-8 (marked with ECI 26)",
     .group = kDataMatrixOptions,
     .effect = Flag{&Options::utf8}},
    {.name = "--input",
     .value = "FILE",
     .help = "read the texts from FILE, one per line",
     .group = kTextOptions,
     .effect = File{&Options::input}},
    {.name = "--escapes",
     .help = "read \\t (tab), \\xHH (the byte of hex code HH) and \\\\ (one\n"
             "backslash) in the texts, for control characters and bytes\n"
             "128 to 255; a text ends at its first zero byte. The glyph\n"
             "strings are written the same way (a line feed as \\x0A)",
     .group = kTextOptions,
     .effect = Flag{&Options::escapes}},
    {.name = "--svg",
     .value = "FILE",
     .help = "also draw the symbol as an SVG picture",
     .group = kDrawOptions,
     .effect = File{&Options::svg}},
    {.name = "--png",
     .value = "FILE",
     .help = "also draw the symbol as a PNG picture\n"
             "(drawing takes one text: TEXT, or an input of one line)",
     .group = kDrawOptions,
     .effect = File{&Options::png}},
    {.name = "--module",
     .value = "N",
     .help = "pixels per module, 1 to 100 (default 3); font-size: the\n"
             "same as --x-dim MM",
     .group = kDrawOptions,
     .effect = Number{&Options::module_px, 1, render::kMaxModulePx}},
    {.name = "--dpi",
     .value = "N",
     .help = "the resolution the picture is meant for, 1 to 100000\n"
             "(default 300; with the module size it sets the printed\n"
             "size); font-size: the printer's, 50 to 10000 (default 300);\n"
             "font: the printer's, for --reduce-dots",
     .group = kDrawOptions,
     .effect = Number{&Options::dpi, 1, 100000}},
    {.name = "--height",
     .value = "N",
     .help = "bar height in modules, 1 to 10000 (default: 50; UPC/EAN\n"
             "69; POSTNET the USPS full bars of 0.125 inch, half bars\n"
             "of 0.050); font: 1 to 500 (default: 50; EAN/UPC 69)",
     .group = kDrawOptions,
     .effect = Number{&Options::height, 1, render::kMaxHeight}},
    {.name = "--quiet",
     .value = "N",
     .help = "quiet zone on each side in modules (default: what the\n"
             "symbology asks for, e.g. 10 for Code 39, 11 and 7 for EAN-13)",
     .group = kDrawOptions,
     .effect = Number{&Options::quiet, 0, render::kMaxQuiet}},
    {.name = "--wide",
     .value = "N",
     .help = "modules of a wide element: 2 to 3 in steps of 0.25 for\n"
             "Code 39, Codabar and Interleaved 2 of 5 (default 3); itf14:\n"
             "2.25 to 3 (default 2.5); font: 2, 2.5 or 3 for code39,\n"
             "codabar, itf and itf14, a family of its own (\"Kavrel Code\n"
             "39 Ratio 2.5\")",
     .group = kDrawOptions,
     .effect = Quarters{&Options::wide_quarters_drawn, 8, 12}},
    {.name = "--text",
     .help = "SVG, PNG: draw the human-readable line under the bars in\n"
             "OCR-B (EAN/UPC as GS1 lays it out, with long guard bars;\n"
             "isbn and issn with their line over the bars; gs1-128:\n"
             "--text alone prints its line)",
     .group = kDrawOptions,
     .effect = Flag{&Options::human_readable}},
    {.name = "--guards",
     .help = "SVG, PNG: EAN/UPC guard bars 5 modules longer than the\n"
             "data bars, without the text (--text draws them too)",
     .group = kDrawOptions,
     .effect = Flag{&Options::guards}},
    {.name = "--hri",
     .help = "print the human-readable line (check digits included,\n"
             "EAN/UPC in its groups: 4 006381 333931; isbn and issn the\n"
             "line over the symbol) in place of the glyph string",
     .group = kDrawOptions,
     .effect = Flag{&Options::hri}},
    {.name = "--asterisks",
     .help = "code39: the human-readable line with its start and stop \"*\"",
     .group = kDrawOptions,
     .effect = Flag{&Options::asterisks}},
    {.name = "--text-font",
     .help = "upca, upce, ean13, isbn, issn: the glyph string for the\n"
             "font Kavrel EAN UPC Text, quiet zones and the digits outside\n"
             "the bars included (the other glyph strings serve the text\n"
             "fonts as they are)",
     .group = kDrawOptions,
     .effect = Flag{&Options::text_font}},
    {.name = "--output",
     .value = "FILE",
     .help = "font: write the font into FILE (also -o FILE)",
     .group = kFontOptions,
     .effect = File{&Options::output}},
    {.name = "--all",
     .value = "DIR",
     .help = "font: write all the fonts into DIR",
     .group = kFontOptions,
     .effect = File{&Options::all_fonts}},
    // Before the pictures' --wide: the font command finds this one.
    {.name = "--wide", .value = "N", .group = kFontOptions, .effect = Quarters{&Options::font_wide_quarters, 8, 12}},
    {.name = "--reduce",
     .value = "PERCENT",
     .help = "font: bars narrower by PERCENT of a module (for ink\n"
             "spread), the spaces wider by as much",
     .group = kFontOptions,
     .effect = Number{&Options::reduce, 0, 30}},
    {.name = "--reduce-dots",
     .value = "N",
     .help = "font: bars narrower by N whole printer dots at the font's\n"
             "size for --dpi (and --x-dim), which it prints; a family\n"
             "of its own (\"Kavrel Code 128 D1 300\")",
     .group = kFontOptions,
     .effect = Number{&Options::reduce_dots, 1, 100}},
    {.name = "--dpi", .value = "N", .group = kFontOptions, .effect = Number{&Options::font_dpi, 50, 10000}},
    {.name = "--x-dim", .value = "MM", .group = kFontOptions, .effect = File{&Options::module_mm}},
    {.name = "--height", .value = "N", .group = kFontOptions, .effect = Number{&Options::height, 1, 500}},
    {.name = "--woff2",
     .help = "font: write the font as WOFF2, for the web; with --all\n"
             "each .woff2 beside its .ttf",
     .group = kFontOptions,
     .effect = Flag{&Options::woff2}},
    {.name = "--dpi", .value = "N", .group = kFontSizeOptions, .effect = Number{&Options::dpi, 50, 10000}},
    {.name = "--x-dim",
     .value = "MM",
     .help = "font-size: the X-dimension asked, in millimetres, 0.01\n"
             "to 10 (default the symbology's nominal: 0.254; EAN/UPC\n"
             "0.33; POSTNET bars 0.508); also --module MM; font: the\n"
             "X-dimension of --reduce-dots",
     .group = kFontSizeOptions,
     .effect = File{&Options::module_mm}},
    // The older name of --x-dim, kept.
    {.name = "--module", .value = "MM", .group = kFontSizeOptions, .effect = File{&Options::module_mm}},
    {.name = "--engine",
     .value = "NAME",
     .help = "font-size: the size for one text engine: libreoffice\n"
             "(also Word-like engines), browser or windows (default:\n"
             "all of them, a line for each size that differs)",
     .group = kFontSizeOptions,
     .effect = File{&Options::engine}},
    {.name = "--",
     .help = "the next argument is the TEXT, even if it begins with -",
     .group = kGlobalOptions,
     .effect = EndOfOptions{}},
    {.name = "--help", .help = "this help", .group = kGlobalOptions, .effect = Action::kHelp},
    {.name = "--version",
     .help = "the version of the tool; after qrcode, --version N is the\n"
             "symbol's version, 1 to 40 (default the smallest that holds\n"
             "the data), after microqr 1 to 4 for M1 to M4",
     .group = kGlobalOptions,
     .effect = Action::kVersion},
};

// The row of an option the command accepts (any command when there is none).
const OptionSpec* FindOption(std::string_view name, const Command* command) noexcept {
  // The global group is always added. Before a command is known it is the whole mask, so "--help"
  // is found there and "--svg" is not.
  const unsigned accepted = kGlobalOptions | (command != nullptr ? command->options : 0u);
  // The scan stops at the first row that has the name and shares a group with the mask. For a
  // command with kQrOptions, "--version" therefore ends at the Number row and the global Action
  // row behind it is not reached; a new row for an existing name has to stand before the more
  // general one.
  for (const OptionSpec& o : kOptions)
    if (o.name == name && (o.group & accepted) != 0) return &o;
  return nullptr;
}

// Takes the whole of `value` as a decimal int in [low, high]. std::from_chars skips no blanks and
// takes no "+", and the comparison of `end` refuses anything left over, as in "3x"; an empty
// string or a number too large for an int comes back as an error code. `out` is written only on
// success, so a refused value leaves the option as it was.
bool ParseNumber(std::string_view value, int low, int high, int& out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc() || end != value.data() + value.size() || v < low || v > high) return false;
  out = v;
  return true;
}

// Quarters as a number of modules: 9 is "2.25", 12 is "3".
std::string QuartersText(int quarters) {
  // The remainder picks the fraction, so `quarters` must not be negative. 10 gives 10 / 4 = 2 and
  // 10 % 4 = 2, which is "2.5".
  static constexpr std::string_view kFractions[] = {"", ".25", ".5", ".75"};
  return std::to_string(quarters / 4) + std::string(kFractions[quarters % 4]);
}

// A number of modules in quarters: "2", "2.5", "2.25", "2.75", "3.0"; false
// when it is no such number or lies outside [low, high] quarters.
bool ParseQuarters(std::string_view value, int low, int high, int& out) {
  // Without a dot this is npos, and substr(0, npos) below is then the whole value.
  const std::size_t dot = value.find('.');
  int whole = 0;
  // The limit of 1000 keeps 4 * whole far from overflow before the real range is checked. The
  // digits before the dot are required: ".5" leaves an empty string here and is refused.
  if (!ParseNumber(value.substr(0, dot), 0, 1000, whole)) return false;
  int quarters = 4 * whole;
  if (dot != std::string_view::npos) {
    const std::string_view fraction = value.substr(dot + 1);
    // A zero fraction adds nothing but has to be listed, since what is not listed is refused: "2."
    // with nothing after the dot, "2.3" and "2.000" all end in the last branch.
    if (fraction == "0" || fraction == "00") {
    } else if (fraction == "25") {
      quarters += 1;
    } else if (fraction == "5" || fraction == "50") {
      quarters += 2;
    } else if (fraction == "75") {
      quarters += 3;
    } else {
      return false;
    }
  }
  // The range is compared in quarters, so no floating point is involved. "2.25" is 4 * 2 + 1 = 9
  // and passes a row of 9 to 12, while "2" is 8 and passes only where the row begins at 8.
  if (quarters < low || quarters > high) return false;
  out = quarters;
  return true;
}

}  // namespace

// The span only points at the table, which lives as long as the program, so the row pointers
// FindOption returns stay valid.
const std::span<const OptionSpec> kOptions(kOptionRows);

// Expects the arguments without the program's name. It works in three stages: the command, the
// loop over options and TEXT, then the checks between options. The first error found ends the
// parse and is the one reported. Texts and string values are copied into the result, so it does
// not depend on the argument array.
Invocation ParseArgs(std::span<const std::string_view> args) {
  Invocation inv;
  // A usage error, named after the command when there is one.
  auto UsageError = [&inv](std::string message) {
    // `inv` is captured by reference and returned as a copy, so an error carries the command and
    // the options read up to that point.
    inv.kind = Invocation::Kind::kUsage;
    inv.error = std::move(message);
    return inv;
  };
  // This must come before args[0], which does not exist in an empty span.
  if (args.empty()) return UsageError("a COMMAND is needed; see 'kavrel --help'");
  const std::string_view first = args[0];
  // The bare word "help" counts only in first place; after a command it is an ordinary TEXT. What
  // follows it is not looked at.
  if (first == "help" || first == "-h") {
    inv.kind = Invocation::Kind::kHelp;
    return inv;
  }
  std::size_t i = 0;
  // A first argument with a dash leaves `i` at 0, so the loop reads it as an option with no
  // command set, and only the global rows can match it.
  if (!first.starts_with("-")) {
    inv.command = FindCommand(first);
    if (inv.command == nullptr) return UsageError("unknown command '" + std::string(first) + "'; see 'kavrel --help'");
    i = 1;
  }

  // Set by "--" and not cleared again: from then on each argument is a TEXT, whatever it begins
  // with.
  bool options_done = false;
  for (; i < args.size(); ++i) {
    std::string_view a = args[i];
    // The size test protects a[0] from an empty argument, and also makes a lone "-" a TEXT. An
    // empty argument is a TEXT too.
    if (options_done || a.size() < 2 || a[0] != '-') {
      // Reached when "--" stood in the command's place: in "kavrel -- code39" the word after it is
      // no longer taken as a command.
      if (inv.command == nullptr) return UsageError("a COMMAND comes first; see 'kavrel --help'");
      // Tests whether a text was given, not whether it has content, so an empty first TEXT also
      // rules out a second.
      if (inv.text) return UsageError("one TEXT at most (quote a text with spaces)");
      inv.text = std::string(a);
      continue;
    }
    // The short names are replaced before "=" is looked for, and only as whole arguments. "-o
    // FILE" works, while "-o=FILE" is not split, matches no row and is reported as unknown.
    if (a == "-h") a = "--help";
    if (a == "-o") a = "--output";
    // An option, with its value after "=" or as the next argument.
    std::optional<std::string_view> inline_value;
    // Cuts at the first "=", so a value may itself contain one: "--domain=a=b" gives "a=b".
    // "--svg=" gives a value that is present but empty, which is not the same as no value and
    // keeps the next argument from being taken.
    if (const std::size_t eq = a.find('='); a.starts_with("--") && eq != std::string_view::npos) {
      inline_value = a.substr(eq + 1);
      a = a.substr(0, eq);
    }
    const OptionSpec* o = FindOption(a, inv.command);
    // The messages quote args[i] instead of `a`, so the user sees what was typed, with its "="
    // part and before a short name was replaced.
    if (o == nullptr) {
      if (inv.command == nullptr)
        return UsageError("unknown option '" + std::string(args[i]) + "'; see 'kavrel --help'");
      return UsageError("unknown option '" + std::string(args[i]) + "'");
    }
    const std::string name(o->name);
    // Handled before the general rule for values because the number is taken only after "=". In
    // "--structured-append 5" the 5 stays an argument of its own and becomes the TEXT; the option
    // gets its `bare` value, 0, which lies outside 2 to 16 and so cannot be confused with a
    // requested count.
    if (const auto* on = std::get_if<OptionalNumber>(&o->effect)) {
      if (!inline_value) {
        inv.options.*(on->field) = on->bare;
      } else if (!ParseNumber(*inline_value, on->low, on->high, inv.options.*(on->field))) {
        return UsageError(name + "=N takes a whole number from " + std::to_string(on->low) + " to " +
                          std::to_string(on->high));
      }
      continue;
    }
    // A row with an empty `value` takes none, so "--check=1" is an error and not silently a set
    // flag.
    if (o->value.empty() && inline_value) return UsageError(name + " takes no value");
    std::optional<std::string_view> value = inline_value;
    // The next argument is taken even if it begins with "-", so "--quiet -1" reads -1 and is
    // refused for its range. ++i consumes it, or the loop would read it again as a TEXT. When the
    // option is the last argument, `value` stays empty and the branch below for its kind reports
    // that.
    if (!o->value.empty() && !value && i + 1 < args.size()) value = args[++i];

    // The alternative held by the row decides both the check and the type of the field. A repeated
    // option simply writes its field again, so the last one counts.
    if (const auto* f = std::get_if<Flag>(&o->effect)) {
      inv.options.*(f->field) = true;
    } else if (const auto* n = std::get_if<Number>(&o->effect)) {
      if (!value || !ParseNumber(*value, n->low, n->high, inv.options.*(n->field)))
        return UsageError(name + " takes a whole number from " + std::to_string(n->low) + " to " +
                          std::to_string(n->high));
    } else if (const auto* p = std::get_if<File>(&o->effect)) {
      // Rows such as --size, --engine and --x-dim also use this kind. Only emptiness is checked
      // here; the string is stored as it came.
      if (!value || value->empty())
        return UsageError(name + (o->value == "DIR" ? " takes a folder name" : " takes a file name"));
      inv.options.*(p->field) = std::string(*value);
    } else if (const auto* d = std::get_if<Digits>(&o->effect)) {
      // The characters are not checked here, only that there are some.
      if (!value || value->empty()) return UsageError(name + " takes " + std::string(o->value));
      inv.options.*(d->field) = std::string(*value);
    } else if (const auto* l = std::get_if<Letter>(&o->effect)) {
      // Clearing bit 0x20 turns a lower-case ASCII letter into its capital: "q" is 0x71 and
      // becomes 0x51, "Q". A value of more than one character is refused before the search, so
      // "LM" does not match as part of "LMQH".
      const std::size_t at = value && value->size() == 1 ? l->letters.find(static_cast<char>((*value)[0] & ~0x20))
                                                         : std::string_view::npos;
      if (at == std::string_view::npos) {
        // Builds the list for the message from the row: "LMQH" becomes "L, M, Q or H", with " or "
        // only before the last letter.
        std::string letters;
        for (std::size_t k = 0; k < l->letters.size(); ++k)
          letters.append(k == 0 ? "" : k + 1 == l->letters.size() ? " or " : ", ").push_back(l->letters[k]);
        return UsageError(name + " takes " + letters);
      }
      // Stores the position in the row's letters, not the letter: with "LMQH", L is 0 and H is 3.
      // Reordering that string would change the meaning of the field.
      inv.options.*(l->field) = static_cast<int>(at);
    } else if (const auto* q = std::get_if<Quarters>(&o->effect)) {
      if (!value || !ParseQuarters(*value, q->low, q->high, inv.options.*(q->field)))
        return UsageError(name + " takes a number of modules from " + QuartersText(q->low) + " to " +
                          QuartersText(q->high) + " in steps of 0.25");
    } else if (const auto* act = std::get_if<Action>(&o->effect)) {
      // Help and version return at once, so later arguments are not read and the checks between
      // options are skipped: "code39 --check --help" gives the help. An error in an earlier
      // argument still comes first.
      switch (*act) {
        case Action::kHelp: inv.kind = Invocation::Kind::kHelp; return inv;
        case Action::kVersion: inv.kind = Invocation::Kind::kVersion; return inv;
      }
    } else if (std::holds_alternative<EndOfOptions>(o->effect)) {
      options_done = true;
    }
  }

  // The loop can end without a command when "--" was the only argument. The checks below
  // dereference inv.command, so this has to come before them.
  if (inv.command == nullptr) return UsageError("a COMMAND is needed; see 'kavrel --help'");
  const Options& opt = inv.options;
  if (opt.check && !opt.full_ascii && (inv.command->options & kFullAsciiOptions))
    return UsageError("--check needs --full-ascii (native mode has no check character)");
  // The tracking code becomes the text itself, so what follows deals with a single source. The
  // test for another source must run before the assignment, since afterwards inv.text is set in
  // any case.
  if (opt.tracking) {
    if (inv.text || opt.input) return UsageError("give the tracking code as TEXT, --input or --tracking, once");
    inv.text = *opt.tracking;
  }
  if (inv.text && opt.input) return UsageError("give a TEXT or --input, not both");
  // A command without a font has no family to name in the span, and one with its own `run`
  // function is refused as well.
  if (opt.html && (inv.command->font.empty() || inv.command->run != nullptr))
    return UsageError("--html sets a glyph string in its font; this command prints none");
  if (opt.html && opt.escapes) return UsageError("--html escapes for HTML; --escapes is for the glyph strings as text");
  // Commands outside the QR group skip this block. That lets --domain stand alone for a command
  // that has it through kDigitalLinkOptions, while within the QR group it needs --gs1-dl.
  if (inv.command->options & kQrOptions) {
    if (opt.gs1_qr && opt.gs1_dl)
      return UsageError("--gs1 (FNC1 in first position) or --gs1-dl (the Digital Link URI), not both");
    if (opt.domain && !opt.gs1_dl) return UsageError("--domain goes with --gs1-dl");
    // Any value from 0 up means that the option was given, including the 0 of the bare form. Micro
    // QR shares the option group, so the table accepts the option there and the refusal has to be
    // made here.
    if (opt.structured_append >= 0 && inv.command->symbology != kavrel::Symbology::kQrCode)
      return UsageError("--structured-append is QR Code's; a Micro QR symbol stands alone");
    if (opt.gs1_qr && opt.structured_append >= 0)
      return UsageError("--gs1: a GS1 QR symbol is one symbol, without --structured-append");
  }
  // The row is in the table in every build, so the option is always recognised, and a build
  // without PNG support answers with a usage error before any text is encoded.
  if (opt.png && !kavrel::render::PngAvailable())
    return UsageError("--png is not available in this build (it has no PNG writer); --svg draws the symbol");
  return inv;
}

// Builds the help from the command list and the option table, so a new command or row shows up
// without a change here. Only the opening and closing paragraphs are fixed text.
std::string Usage() {
  std::string u =
      "usage: kavrel COMMAND [OPTIONS] [TEXT]\n"
      "\n"
      "Prints the glyph string that draws TEXT as a barcode when set in the\n"
      "matching barcode font. Without TEXT, reads one text per line from\n"
      "standard input (or from --input FILE) and prints one glyph string per\n"
      "line, so a whole column of data goes through in one call.\n"
      "\n"
      "commands:\n";
  for (const Command& c : Commands()) {
    std::string name(c.name);
    // Pads short names to 9 characters so that the summaries line up. The maximum matters:
    // resize(9) alone would cut a longer name.
    name.resize(std::max<std::size_t>(name.size(), 9), ' ');
    u.append("  ").append(name).append(" ").append(c.summary).append("\n");
  }
  u += "\noptions:\n";
  for (const OptionSpec& o : kOptions) {
    // An option of several rows is told once, in the row with help, which
    // gives the ranges of all of them.
    if (o.help.empty()) continue;
    // Counts the rows of this name, this one included. With several rows the ranges can differ, so
    // the automatic range line below is added only for a count of 1.
    std::size_t rows = 0;
    for (const OptionSpec& other : kOptions) rows += other.name == o.name;
    std::string head = std::string(o.name);
    if (!o.value.empty()) head.append(" ").append(o.value);
    std::string help(o.help);
    // Adds a line such as "N from 2 to 50" for --bearer, taken from the limits the parser
    // enforces. --module has two rows and relies on its own help text.
    if (const auto* n = std::get_if<Number>(&o.effect); n != nullptr && rows == 1) {
      help.append("\n").append(o.value).append(" from ").append(std::to_string(n->low));
      help.append(" to ").append(std::to_string(n->high));
    }
    // The first line of help beside the option, the others under it.
    constexpr std::size_t kColumn = 15;
    std::size_t start = 0;
    bool first_line = true;
    // The comparison is <= because the last line has no line feed: there `nl` is help.size(),
    // `start` becomes one more than that, and the loop ends.
    while (start <= help.size()) {
      // find gives npos when no line feed is left, and the minimum turns that into the end of the
      // text.
      const std::size_t nl = std::min(help.find('\n', start), help.size());
      std::string left;
      if (first_line) left.append("  ").append(head);
      // The help begins at column 17. "  --addon DIGITS" is 16 characters and is padded by one; "
      // --structured-append" is 21, so its help follows after a single space and that line stands
      // out of the column. For later lines `left` is empty and becomes 17 blanks.
      if (left.size() < kColumn + 2) {
        left.resize(kColumn + 2, ' ');
      } else {
        left += " ";
      }
      u += left + help.substr(start, nl - start) + "\n";
      first_line = false;
      start = nl + 1;
    }
  }
  // Written by hand, unlike the lists above: a change to how ParseArgs takes values or to the exit
  // statuses has to be repeated here.
  u += "Options take their value as the next argument or after '=' (--dpi=600).\n"
       "\n"
       "Exit status: 0 when every text was encoded into a symbol that scans; 1\n"
       "when a text was refused, or gave a symbol that will not scan, or a\n"
       "picture could not be made (standard error names the line; the other\n"
       "lines still go through, one output line for each input line); 2 for a\n"
       "usage error; 3 when the input could not be read or the output, a\n"
       "picture or a font could not be written (the output is incomplete). A\n"
       "long batch shows its progress on standard error when that is a terminal.\n";
  return u;
}

}  // namespace kavrel::cli
