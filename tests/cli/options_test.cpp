// SPDX-License-Identifier: Apache-2.0
// The tool's argument handling, as argument lists given to ParseArgs: no
// process is started.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.hpp"
#include "cli/options.hpp"

namespace {

using kavrel::cli::Commands;
using kavrel::cli::Invocation;
using kavrel::cli::kOptions;
using kavrel::cli::OptionSpec;
using kavrel::cli::ParseArgs;
using Kind = Invocation::Kind;

// Checks the parser from three sides. A fixed table of argument lists covers the grammar: where
// options may stand, which value wins, what is refused and with which words. A second test walks
// kOptions itself and derives good and bad values from the limits in each row, so a new row of a
// known kind is tested without a new case. The last compares the usage text with Commands() and
// kOptions. The first two go through this wrapper, which lets a braced list stand for the
// arguments, and then look at the kind, the error and the option fields of the Invocation.
Invocation Parse(const std::vector<std::string_view>& args) { return ParseArgs(args); }

// The first element of each list is the command, not the program's name. Order matters within a
// list, as the cases for "--", for "-x.png" and for a repeated option show.
TEST(ParseArgs, ArgumentLists) {
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    // Cases that are accepted leave this out; a refusal, help or version has to name its kind.
    Kind kind = Kind::kRun;
    // When left out it is empty, and an empty piece is found in any message, so such a case checks
    // only the kind.
    std::string_view error = {};  // a usage error: a part of its message
    // A plain function pointer, so the lambdas in the table cannot capture anything. Only cases of
    // kind kRun set it, which is why the checks may use i.command without testing it for null.
    void (*expect)(const Invocation&) = nullptr;
  };
  const Case cases[] = {
      {.name = "a command and its text",
       .args = {"code39", "CODE39"},
       .expect =
           [](const Invocation& i) {
             EXPECT_EQ(i.command->name, "code39");
             EXPECT_EQ(i.text, "CODE39");
           }},
      {.name = "no text: the texts come from the input",
       .args = {"code128"},
       .expect = [](const Invocation& i) { EXPECT_FALSE(i.text); }},
      {.name = "options before and after the text",
       .args = {"code39", "--full-ascii", "a", "--check"},
       .expect =
           [](const Invocation& i) {
             // Both flags are needed for this list to be accepted: --check without --full-ascii is
             // a usage error, as a later case shows.
             EXPECT_TRUE(i.options.full_ascii);
             EXPECT_TRUE(i.options.check);
             EXPECT_EQ(i.text, "a");
           }},
      {.name = "a value after '='",
       .args = {"code39", "--dpi=600", "--png=x.png", "A"},
       .expect =
           [](const Invocation& i) {
             EXPECT_EQ(i.options.dpi, 600);
             EXPECT_EQ(i.options.png, "x.png");
           }},
      {.name = "a value that begins with '-' is the value",
       .args = {"code39", "--png", "-x.png", "A"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.png, "-x.png"); }},
      {.name = "-- makes the next argument the text",
       .args = {"code39", "--", "-A-"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.text, "-A-"); }},
      {.name = "a lone '-' is a text",
       .args = {"code39", "-"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.text, "-"); }},
      {.name = "an empty text is a text",
       .args = {"code39", ""},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.text, ""); }},
      {.name = "defaults",
       .args = {"ean13"},
       .expect =
           [](const Invocation& i) {
             EXPECT_EQ(i.options.module_px, 3);
             EXPECT_EQ(i.options.dpi, 300);
             EXPECT_EQ(i.options.height, 0);
             // Not a value a user can give, since "--quiet -1" is refused below, so it stays
             // distinct from a quiet zone of 0.
             EXPECT_EQ(i.options.quiet, -1);
             // Widths are held in quarter modules to keep them whole numbers: 12 quarters are 3
             // modules, and "2.5" becomes 10.
             EXPECT_EQ(i.options.wide_quarters_drawn, 12);
             EXPECT_EQ(i.options.font_wide_quarters, 12);
             EXPECT_FALSE(i.options.escapes);
           }},
      {.name = "the last of a repeated option counts",
       .args = {"code39", "--module", "2", "--module", "5"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.module_px, 5); }},
      {.name = "code39: --wide in quarter modules",
       .args = {"code39", "--wide", "2.5"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.wide_quarters_drawn, 10); }},
      {.name = "font: its own --wide",
       .args = {"font", "code39", "--wide", "2"},
       .expect =
           [](const Invocation& i) {
             // 2 modules times 4 quarters. The font command has a field of its own for --wide, so
             // the width used for drawing keeps its default of 12.
             EXPECT_EQ(i.options.font_wide_quarters, 8);
             EXPECT_EQ(i.options.wide_quarters_drawn, 12);
           }},
      {.name = "itf14: the wide element in quarter modules, 2.5 by default",
       .args = {"itf14"},
       .expect =
           [](const Invocation& i) {
             // A third field for --wide, with its own default and range: 10 quarters are 2.5
             // modules, and 2.25 to 3 is 9 to 12 quarters.
             EXPECT_EQ(i.options.wide_quarters, 10);
             EXPECT_EQ(i.options.bearer, 5);
             EXPECT_FALSE(i.options.frame);
           }},
      {.name = "itf14 --wide 2.75",
       .args = {"itf14", "--wide", "2.75"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.wide_quarters, 11); }},
      {.name = "itf14 --wide=3 --frame",
       .args = {"itf14", "--wide=3", "--frame"},
       .expect =
           [](const Invocation& i) {
             EXPECT_EQ(i.options.wide_quarters, 12);
             EXPECT_TRUE(i.options.frame);
           }},
      {.name = "itf14 --wide 2, below what ITF-14 allows",
       .args = {"itf14", "--wide", "2"},
       .kind = Kind::kUsage,
       .error = "from 2.25 to 3 in steps of 0.25"},
      {.name = "itf14 --wide 2.3, not a quarter", .args = {"itf14", "--wide", "2.3"}, .kind = Kind::kUsage},
      {.name = "itf14 --wide 2.", .args = {"itf14", "--wide", "2."}, .kind = Kind::kUsage},
      {.name = "i2of5 --wide 2.1: quarter modules",
       .args = {"i2of5", "--wide", "2.1"},
       .kind = Kind::kUsage,
       .error = "steps of 0.25"},
      {.name = "itf14 --bearer 1, thinner than 2 modules", .args = {"itf14", "--bearer", "1"}, .kind = Kind::kUsage},
      {.name = "ean13 --addon",
       .args = {"ean13", "978020137962", "--addon", "51999"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.addon, "51999"); }},
      {.name = "ean8 takes no add-on",
       .args = {"ean8", "--addon", "12"},
       .kind = Kind::kUsage,
       .error = "unknown option '--addon'"},
      {.name = "--addon needs its digits",
       .args = {"upca", "--addon="},
       .kind = Kind::kUsage,
       .error = "--addon takes DIGITS"},
      {.name = "issn --variant",
       .args = {"issn", "--variant", "07", "0317-8471"},
       .expect = [](const Invocation& i) { EXPECT_EQ(i.options.variant, "07"); }},
      {.name = "help alone", .args = {"--help"}, .kind = Kind::kHelp},
      {.name = "help as a word", .args = {"help"}, .kind = Kind::kHelp},
      {.name = "help after a command", .args = {"code39", "-h"}, .kind = Kind::kHelp},
      {.name = "help wins over a bad option after it", .args = {"code39", "--help", "--bogus"}, .kind = Kind::kHelp},
      {.name = "version alone", .args = {"--version"}, .kind = Kind::kVersion},
      {.name = "version after a command", .args = {"code39", "--version"}, .kind = Kind::kVersion},
      {.name = "nothing", .args = {}, .kind = Kind::kUsage, .error = "COMMAND"},
      {.name = "an unknown command",
       .args = {"nosuch", "X"},
       .kind = Kind::kUsage,
       .error = "unknown command 'nosuch'"},
      {.name = "an option before the command", .args = {"--png", "x", "code39"}, .kind = Kind::kUsage},
      {.name = "an unknown option",
       .args = {"code39", "--bogus"},
       .kind = Kind::kUsage,
       .error = "unknown option '--bogus'"},
      {.name = "an option of another command",
       .args = {"code128", "--full-ascii"},
       .kind = Kind::kUsage,
       .error = "unknown option '--full-ascii'"},
      {.name = "the probe draws nothing", .args = {"c128test", "12", "--png", "x.png"}, .kind = Kind::kUsage},
      {.name = "two texts", .args = {"code39", "A", "B"}, .kind = Kind::kUsage, .error = "one TEXT"},
      {.name = "a text and --input",
       .args = {"code39", "A", "--input", "f"},
       .kind = Kind::kUsage,
       .error = "TEXT or --input"},
      {.name = "the check needs full ASCII",
       .args = {"code39", "--check", "X"},
       .kind = Kind::kUsage,
       .error = "--full-ascii"},
      {.name = "a flag given a value",
       .args = {"code39", "--text=1", "A"},
       .kind = Kind::kUsage,
       .error = "--text takes no value"},
      {.name = "a number with trailing bytes",
       .args = {"code39", "--dpi", "300x"},
       .kind = Kind::kUsage,
       .error = "--dpi takes a whole number from 1 to 100000"},
      {.name = "a number that overflows", .args = {"code39", "--dpi", "99999999999999999999"}, .kind = Kind::kUsage},
      {.name = "a negative number", .args = {"code39", "--quiet", "-1"}, .kind = Kind::kUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Invocation i = Parse(c.args);
    EXPECT_EQ(i.kind, c.kind) << i.error;
    if (c.kind == Kind::kRun) {
      // Stops here on a null command, because the case's own checks may dereference it.
      ASSERT_NE(i.command, nullptr);
    }
    // Looks for a part of the message, so its wording around that part may change without breaking
    // the case.
    EXPECT_NE(i.error.find(c.error), std::string::npos) << i.error;
    if (c.expect != nullptr) c.expect(i);
  }
}

// A command that accepts the option, or nothing.
std::string_view CommandFor(const OptionSpec& o) {
  // The first match in the order of Commands() wins. Groups are bit masks, so one shared bit is
  // enough; a global option belongs to no single command and gets the first one.
  for (const auto& c : Commands())
    if ((c.options & o.group) != 0 || o.group == kavrel::cli::kGlobalOptions) return c.name;
  // An empty name tells the caller that the option's group matches no command, which it reports as
  // a failure.
  return {};
}

// Every row of the option table, as the parser reads it: its value is
// required, checked against its range, and lands in its field.
TEST(ParseArgs, EveryOptionOfTheTable) {
  using namespace kavrel::cli;
  // The effect of a row is a variant, and the chain below has one branch for each kind of value. A
  // new kind needs a branch of its own here for its rows to be checked.
  for (const OptionSpec& o : kOptions) {
    // qrcode's --domain is the Digital Link's: it needs --gs1-dl beside it.
    const auto Parse = [&o](std::vector<std::string_view> args) {
      // Added at the end, so the command and the option under test keep their places. The list is
      // taken by value, and each call starts with the command, so args[0] exists.
      if (args[0] == "qrcode" && o.name == "--domain") args.push_back("--gs1-dl");
      // The "::" is needed: a bare Parse would name this lambda, which is still being initialized,
      // instead of the wrapper above.
      return ::Parse(args);
    };
    SCOPED_TRACE(std::string(o.name));
    const std::string_view cmd = CommandFor(o);
    ASSERT_FALSE(cmd.empty()) << "no command accepts it";
    const std::string name(o.name);
    const std::string with_eq = name + "=";
    if (const auto* n = std::get_if<Number>(&o.effect)) {
      // Both limits are inclusive and must arrive unchanged in the field that the row points to.
      for (const int v : {n->low, n->high}) {
        const std::string value = std::to_string(v);
        const Invocation i = Parse({cmd, o.name, value});
        ASSERT_EQ(i.kind, Kind::kRun) << i.error;
        EXPECT_EQ(i.options.*(n->field), v);
      }
      // One step outside each limit, and no number at all. For --dpi, which runs from 1 to 100000,
      // these are "0", "100001" and "x".
      for (const std::string& bad : {std::to_string(n->low - 1), std::to_string(n->high + 1), std::string("x")}) {
        const Invocation i = Parse({cmd, o.name, bad});
        EXPECT_EQ(i.kind, Kind::kUsage) << bad;
        // The message has to name the option, so that a user who gave several knows which one was
        // refused.
        EXPECT_NE(i.error.find(name), std::string::npos) << i.error;
      }
      EXPECT_EQ(Parse({cmd, o.name}).kind, Kind::kUsage) << "a missing value";
    } else if (const auto* f = std::get_if<File>(&o.effect)) {
      // No shell splits the list, so the space is part of the file name.
      const Invocation i = Parse({cmd, with_eq + "a b"});
      ASSERT_EQ(i.kind, Kind::kRun) << i.error;
      EXPECT_EQ(i.options.*(f->field), "a b");
      EXPECT_EQ(Parse({cmd, o.name}).kind, Kind::kUsage) << "a missing file name";
      EXPECT_EQ(Parse({cmd, with_eq}).kind, Kind::kUsage) << "an empty file name";
    } else if (const auto* d = std::get_if<Digits>(&o.effect)) {
      const Invocation i = Parse({cmd, with_eq + "12"});
      ASSERT_EQ(i.kind, Kind::kRun) << i.error;
      EXPECT_EQ(i.options.*(d->field), "12");
      EXPECT_EQ(Parse({cmd, o.name}).kind, Kind::kUsage) << "missing digits";
    } else if (const auto* on = std::get_if<OptionalNumber>(&o.effect)) {
      // Alone its bare value; a number only after "=", within its range.
      const Invocation alone = Parse({cmd, o.name, "TEXT"});
      // The argument after a bare option must remain the text instead of being taken as the
      // number; that is why the number needs "=".
      ASSERT_EQ(alone.kind, Kind::kRun) << alone.error;
      EXPECT_EQ(alone.options.*(on->field), on->bare);
      EXPECT_EQ(*alone.text, "TEXT");
      for (const int v : {on->low, on->high}) {
        const Invocation i = Parse({cmd, with_eq + std::to_string(v)});
        ASSERT_EQ(i.kind, Kind::kRun) << i.error;
        EXPECT_EQ(i.options.*(on->field), v);
      }
      // The empty string gives the option with "=" and nothing after it. That is refused, although
      // the option without "=" is accepted.
      for (const std::string& bad : {std::to_string(on->low - 1), std::to_string(on->high + 1), std::string()})
        EXPECT_EQ(Parse({cmd, with_eq + bad}).kind, Kind::kUsage) << bad;
    } else if (const auto* l = std::get_if<Letter>(&o.effect)) {
      // Each letter in either case, as its place; anything else refused.
      for (std::size_t k = 0; k < l->letters.size(); ++k) {
        // Setting bit 0x20 turns an ASCII capital into its small letter, as 'L' (0x4C) into 'l'
        // (0x6C), so the row has to list capitals. With letters "LMQH", both 'Q' and 'q' would
        // have to give 2.
        for (const char c : {l->letters[k], static_cast<char>(l->letters[k] | 0x20)}) {
          const Invocation i = Parse({cmd, o.name, std::string(1, c)});
          ASSERT_EQ(i.kind, Kind::kRun) << c << ": " << i.error;
          EXPECT_EQ(i.options.*(l->field), static_cast<int>(k));
        }
      }
      // A letter outside the row, two valid letters together, and nothing. This relies on "X" not
      // being in the row and on the row having at least two letters; with one, the second string
      // would be a valid value.
      for (const std::string& bad : {std::string("X"), std::string(l->letters.substr(0, 2)), std::string()}) {
        const Invocation i = Parse({cmd, o.name, bad});
        EXPECT_EQ(i.kind, Kind::kUsage) << bad;
        EXPECT_NE(i.error.find(name), std::string::npos) << i.error;
      }
    } else if (const auto* q = std::get_if<Quarters>(&o.effect)) {
      // Quarters as decimals: its least and greatest, and 2.50.
      const auto text = [](int quarters) {
        // Writes quarters the way a user types them: 11 gives 11 / 4 = 2 and a remainder of 3, so
        // "2.75"; 10 gives "2.5", and 12 gives "3" without a point.
        std::string t = std::to_string(quarters / 4);
        if (quarters % 4 != 0) t += std::string(".") + (quarters % 4 == 1 ? "25" : quarters % 4 == 2 ? "5" : "75");
        return t;
      };
      // "2.50" shows that a trailing zero is accepted and means the same 10 quarters as "2.5". It
      // needs 10 to lie within the range of every row of this kind.
      for (const auto& [value, quarters] :
           {std::pair{text(q->low), q->low}, std::pair{text(q->high), q->high}, std::pair{std::string("2.50"), 10}}) {
        const Invocation i = Parse({cmd, o.name, value});
        ASSERT_EQ(i.kind, Kind::kRun) << value << ": " << i.error;
        EXPECT_EQ(i.options.*(q->field), quarters);
      }
      // One quarter outside each limit, then a value between two quarters, a word and an empty
      // value. For itf14, with 9 to 12 quarters, the first two are "2" and "3.25".
      for (const std::string& bad :
           {text(q->low - 1), text(q->high + 1), std::string("2.6"), std::string("x"), std::string()})
        EXPECT_EQ(Parse({cmd, o.name, bad}).kind, Kind::kUsage) << bad;
    } else if (const auto* flag = std::get_if<Flag>(&o.effect)) {
      const Invocation i = Parse({cmd, o.name, "--full-ascii"});  // --check needs it; others ignore it
      // Looks at the command even when the parse was refused, so ParseArgs has to fill it in
      // before it rejects an option. Commands without full ASCII refuse --full-ascii as unknown,
      // so for them the flag is parsed again alone.
      if (i.command->options & kFullAsciiOptions) {
        ASSERT_EQ(i.kind, Kind::kRun) << i.error;
        EXPECT_TRUE(i.options.*(flag->field));
      } else {
        const Invocation alone = Parse({cmd, o.name});
        ASSERT_EQ(alone.kind, Kind::kRun) << alone.error;
        EXPECT_TRUE(alone.options.*(flag->field));
      }
      // A flag is either present or not: any "=" value is refused, even "1".
      EXPECT_EQ(Parse({cmd, with_eq + "1"}).kind, Kind::kUsage);
    }
  }
}

TEST(Usage, NamesEveryCommandAndOption) {
  const std::string usage = kavrel::cli::Usage();
  for (const auto& c : Commands()) {
    // The spaces on both sides make it match a whole name at the head of a row: "font " is not
    // satisfied by the row of "font-size".
    std::string row = "  ";
    row.append(c.name).append(" ");
    EXPECT_NE(usage.find(row), std::string::npos) << c.name;
  }
  // Each option once, even one of several rows (--wide, --height, --dpi,
  // --module): its one entry tells every meaning.
  for (const OptionSpec& o : kOptions) {
    // The line feed ties the match to the start of a line, so an option mentioned inside another
    // entry does not count. The space after it keeps "--gs1" from matching "--gs1-dl".
    const std::string head = "\n  " + std::string(o.name) + " ";
    const std::size_t at = usage.find(head);
    EXPECT_NE(at, std::string::npos) << o.name;
    // Searches on from just past the first entry. If there was none, at + 1 wraps round to 0 and
    // the search again finds nothing, so a missing option is reported once, by the check above.
    EXPECT_EQ(usage.find(head, at + 1), std::string::npos) << o.name << " appears twice";
  }
}

}  // namespace
