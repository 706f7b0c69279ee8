// SPDX-License-Identifier: Apache-2.0
// The command-line tool as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kavrel/code128.hpp"
#include "kavrel/kavrel.h"
#include "cli/tool.hpp"
#include "kavrel/render.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;

TEST(Cli, Code39) {
  struct Case {
    std::string args, input, out;
    int status;
  };
  const Case cases[] = {
      {"code39 CODE39", "", "*CODE39*\n", 0},
      {"code39 --full-ascii --check 'Code-39 %'", "", "*C+O+D+E-39,/EP*\n", 0},
      {"code39 --full-ascii 'a$b'", "", "*+A/D+B*\n", 0},
      {"code39", "A1\\nB2\\n", "*A1*\n*B2*\n", 0},  // one glyph string per line
      {"code39 -- -A-", "", "*-A-*\n", 0},          // a text that looks like an option
      {"code39 --check X", "", "", 2},              // the check needs full ASCII
      {"code39 --bogus X", "", "", 2},
      {"nosuch X", "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, c.input);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

// --html: the glyph string as a <span> in its font's family, every glyph that
// HTML would read as markup, and every byte beyond ASCII, a character reference.
TEST(Cli, Html) {
  struct Case {
    std::string args, out;
    int status;
  };
  const Case cases[] = {
      // The UPC-A whose "<C;>" vanished as a tag when pasted as it is.
      {"upca 03600029145 --html",
       "<span style=\"font-family: 'Kavrel EAN UPC'; white-space: pre\">.036000/&#60;C;&#62;?&#60;.</span>\n", 0},
      {"code128 --html --bytes 'A&\xE9'",
       "<span style=\"font-family: 'Kavrel Code 128'; white-space: pre\">%&#34;$!#&#39;&#34;f#!-)$%&#34;f&#34;)&#39;)!1"
       "</span>\n",
       0},
      {"c128test 12 --html", "", 2},  // no font to set it in
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

// The version is written once, in the public header; the build reads it from
// there (KAVREL_PROJECT_VERSION is the one CMake read) and the tool prints it.
TEST(Cli, Version) {
  EXPECT_STREQ(KAVREL_VERSION, KAVREL_PROJECT_VERSION);
  const Outcome r = Kavrel("--version");
  EXPECT_EQ(r.out, "kavrel " KAVREL_VERSION "\n");
  EXPECT_EQ(r.status, 0);
}

// The output of a shell command, or nothing when it fails.
std::string Shell(const std::string& cmd) {
  kavrel::testing::Outcome r = kavrel::testing::Shell(cmd);
  return r.status == 0 ? r.out : std::string();
}

using kavrel::testing::ReadFile;

// A scratch folder for the files the tool writes, removed afterwards.
class CliFiles : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  kavrel::testing::TempDir dir_{"kavrel-cli"};
};

// --png draws a symbol that real decoders, as their users run them, read back.
TEST_F(CliFiles, PngReadByZxingAndZbar) {
  struct Case {
    std::string args, zxing_format, reading;
  };
  const Case cases[] = {
      {"code128 A1234", "Code128", "A1234"},
      {"code128 /orders/123", "Code128", "/orders/123"},  // data, not a ready-made plan
      {"code39 --wide 2 --module 2 CODE39", "Code39", "CODE39"},
      // 2.5 modules: exact at 2 pixels a module, 8 pixels at 3.
      {"code39 --wide 2.5 --module 2 CODE39", "Code39", "CODE39"},
      {"i2of5 --wide 2.5 1234567", "ITF", "12345670"},
      {"codabar --wide 2.5 --module 4 40156", "Codabar", "40156+"},
      {"ean13 400638133393", "EAN13", "4006381333931"},
      {"upce 425261", "UPCE", "04252614"},
      {"i2of5 1234567", "ITF", "12345670"},
      {"codabar 40156", "Codabar", "40156+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string png = Path("s.png");
    ASSERT_EQ(Kavrel(c.args + " --png " + png).status, 0);
    EXPECT_EQ(Shell("ZXingReader -bytes -format " + c.zxing_format + " " + png + " 2>/dev/null"), c.reading);
    // zbarimg reports Codabar's start and stop too, and UPC-E as its EAN-13.
    if (c.zxing_format != "Codabar" && c.zxing_format != "UPCE") {
      EXPECT_EQ(Shell("zbarimg -q --raw " + png + " 2>/dev/null"), c.reading + "\n");
    }
  }
}

// A picture name holding {n} or {text} draws one picture a line: the line
// number padded to the width of the last, the text made safe for a file name.
TEST_F(CliFiles, PicturesForEachLine) {
  std::string lines;
  for (int i = 1; i <= 10; ++i) lines += "A" + std::to_string(i) + "\\n";
  ASSERT_EQ(Kavrel("code128 --png " + Path("label-{n}.png"), lines).status, 0);
  EXPECT_EQ(Shell("ZXingReader -bytes -format Code128 " + Path("label-01.png") + " 2>/dev/null"), "A1");
  EXPECT_EQ(Shell("ZXingReader -bytes -format Code128 " + Path("label-10.png") + " 2>/dev/null"), "A10");
  EXPECT_NE(access(Path("label-1.png").c_str(), F_OK), 0);

  // UTF-8 read as its characters, the name of ASCII only; two lines of the
  // same name: the second is not drawn over the first, and the status says so.
  const Outcome r = Kavrel("code128 --svg " + Path("{text}.svg") + " --png " + Path("p-{text}.png"),
                           "Gr\\303\\274\\303\\237e\\n../up\\n.._up\\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Shell("ZXingReader -bytes -format Code128 " + Path("p-Gr_e.png") + " 2>/dev/null"),
            "Gr\xFC\xDF"
            "e");
  EXPECT_EQ(Shell("ZXingReader -bytes -format Code128 " + Path("p-_._up.png") + " 2>/dev/null"), "../up");
  EXPECT_EQ(access(Path("Gr_e.svg").c_str(), F_OK), 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << "one output line a line";

  // Every picture named for each line, or none.
  EXPECT_EQ(Kavrel("code39 --png " + Path("{n}.png") + " --svg " + Path("one.svg"), "A\\nB\\n").status, 2);
}

// --svg writes the symbol's bars in a view box of its modules and quiet zones.
TEST_F(CliFiles, Svg) {
  const std::string svg = Path("e.svg");
  const Outcome r = Kavrel("ean13 400638133393 --text --dpi 600 --svg " + svg);
  EXPECT_EQ(r.out, ".0D63LE/===C=;.\n");
  EXPECT_EQ(r.status, 0);
  const std::string doc = ReadFile(svg);
  EXPECT_NE(doc.find("viewBox=\"0 0 113 "), std::string::npos) << doc;  // 11 + 95 + 7 modules
  // The human-readable line as outlines, a path of its own after the bars'
  // (what it reads is tested in tests/decode), needing no font.
  EXPECT_EQ(doc.find("<text"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<path", doc.find("<path") + 1), std::string::npos) << doc;
}

TEST_F(CliFiles, InputFileAndEscapes) {
  const std::string input = Path("in.txt");
  std::ofstream(input) << "A1\nB2\r\nnot a UPC\n";
  EXPECT_EQ(Kavrel("code39 --input " + input).out, "*A1*\n*B2*\n*,,UPC*\n");
  const Outcome upc = Kavrel("upca --input " + input);
  EXPECT_EQ(upc.out, "\n\n\n");
  EXPECT_EQ(upc.status, 1);

  std::ofstream(input) << "A\\tB\nA\\x09B\nA\\qB\nC\\\\D\nE\\x4\n";
  const Outcome esc = Kavrel("code128 --escapes --input " + input, "", Path("err.txt"));
  const std::string tab = kavrel::Code128("A\tB");
  EXPECT_EQ(esc.out, tab + "\n" + tab + "\n\n" + kavrel::Code128("C\\D") + "\n\n");
  EXPECT_EQ(esc.status, 1);
  EXPECT_EQ(ReadFile(Path("err.txt")),
            "kavrel code128: line 3: bad escape (use \\t, \\xHH or \\\\)\n"
            "kavrel code128: line 5: bad escape (use \\t, \\xHH or \\\\)\n");
  // A byte of 128 to 255, and a text that ends at its zero byte.
  EXPECT_EQ(Kavrel("code39 --escapes 'A\\xC8B\\x00C'").out, "*AB*\n");
  EXPECT_EQ(Kavrel("code39 'A\\tB'").out, "*AB*\n");  // without --escapes a backslash is a character
}

// Drawing: what cannot be drawn, and options out of range.
TEST_F(CliFiles, DrawingErrors) {
  const std::string png = Path("x.png");
  struct Case {
    std::string args;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"upca 123 --png " + png, "", 1},                 // rejected: no picture
      {"code128 --plan '/h\xE9' --png " + png, "", 1},  // "?b?" is no glyph of the font
      {"c128test 12 --png " + png, "", 2},              // the probe draws nothing
      {"code39 A --wide 4 --png " + png, "", 2},
      {"code39 A --module 0 --png " + png, "", 2},
      {"code39 A --dpi=x --png " + png, "", 2},
      {"code39 A --png", "", 2},               // no file name
      {"code39 --png " + png, "A\\nB\\n", 2},  // one picture, one text
      {"code39 A --input " + png, "", 2},      // TEXT and --input
      {"code39 A --text=1", "", 2},
      {"code39 A --png /nonexistent/dir/x.png", "", 3},  // the picture cannot be written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Kavrel(c.args, c.input).status, c.status);
    EXPECT_NE(access(png.c_str(), F_OK), 0) << "no picture is written";
  }
  // An input of one line draws its symbol.
  EXPECT_EQ(Kavrel("code39 --png=" + png, "A\\n").status, 0);
  EXPECT_EQ(access(png.c_str(), F_OK), 0);
}

// A long batch keeps standard output to the glyph strings, and standard
// error, when it is no terminal, free of progress.
TEST_F(CliFiles, LongBatchWithoutProgress) {
  const std::string input = Path("many.txt");
  {
    std::ofstream f(input);
    for (int i = 0; i < 5000; ++i) f << i << "\n";
  }
  const Outcome r = Kavrel("postnet --input " + input, "", Path("err.txt"));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5000);
  EXPECT_EQ(r.out.substr(0, 14), "*00*\n*19*\n*28*");
  EXPECT_EQ(ReadFile(Path("err.txt")), "");
}

TEST(Cli, HelpNamesEveryOption) {
  const Outcome r = Kavrel("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* word :
       {"--svg",  "--png",   "--input",  "--escapes", "--module", "--dpi",   "--height", "--quiet", "--wide", "--text",
        "code39", "code128", "c128test", "i2of5",     "postnet",  "codabar", "upca",     "upce",    "ean13",  "ean8"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
