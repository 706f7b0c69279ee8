// SPDX-License-Identifier: Apache-2.0
// The gs1-128 command as a user runs it: pictures that ZXingReader reads as
// "]C1" and the element strings with their separators, refusals that name the
// fault, the human-readable line, the quiet zones and the length warning.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/tool.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/pattern.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;

using kavrel::testing::ReadFile;

class Gs1Cli : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  kavrel::testing::TempDir dir_{"kavrel-gs1-cli"};
};

// What ZXingReader, run as its users run it, reads from a picture: the bytes
// with the symbology identifier in front ("]C1..."), from its BytesECI line.
std::string ZxingReaderBytes(const std::string& png) {
  const Outcome r = kavrel::testing::Shell("ZXingReader -format Code128 " + png + " 2>/dev/null");
  const std::size_t at = r.out.find("BytesECI:");
  if (r.status != 0 || at == std::string::npos) return "no symbol read";
  std::string bytes;
  const std::size_t end = r.out.find('\n', at);
  for (std::size_t i = at + 9; i + 1 < end; ++i) {
    if (r.out[i] == ' ') continue;
    bytes += static_cast<char>(std::stoi(r.out.substr(i, 2), nullptr, 16));
    ++i;
  }
  return bytes;
}

TEST_F(Gs1Cli, PngReadBackWithFnc1) {
  struct Case {
    std::string text;
    std::string reading;
    int status = 0;
  };
  const Case cases[] = {
      // 01 and 17 have a predefined length and 10 is last: no GS at all.
      {"(01)09501101530003(17)270101(10)ABC123", "]C101095011015300031727010110ABC123"},
      // 10 is variable and not last: one GS after ABC123.
      {"(01)09501101530003(10)ABC123(17)270101",
       "]C1010950110153000310ABC123\x1D"
       "17270101"},
      // A serial needs a GTIN, a MTO GTIN or an ITIP: drawn, with a notice.
      {"[00]106141411234567897[21]ABC", "]C10010614141123456789721ABC", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string png = Path("g.png");
    const Outcome r = Kavrel("gs1-128 '" + c.text + "' --png " + png);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, kavrel::Gs1128(c.text) + "\n");
    EXPECT_EQ(ZxingReaderBytes(png), c.reading);
  }
}

// A refused text prints an empty line and says why on standard error, and
// the run ends with status 1; the other lines of a batch still go through.
TEST_F(Gs1Cli, RefusalsSayWhy) {
  struct Case {
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"(01)09501101530004", "the right check digit is 3"},
      {"(04)1", "unknown AI (04)"},
      {"(17)270431", "April has no day 31"},
      {"(10)AB C", "not in the GS1 82-character set"},
      {"(01)0950110153000", "AI (01) takes N14, got 13 characters"},
      {"0109501101530003", "begin with an AI in brackets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string err = Path("err.txt");
    const Outcome r = Kavrel("gs1-128 '" + c.text + "'", "", err);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(ReadFile(err).find(c.says), std::string::npos) << ReadFile(err);
  }
  const std::string err = Path("err.txt");
  const Outcome batch = Kavrel("gs1-128", "(01)09501101530003\\n(01)09501101530004\\n[10]abc\\n", err);
  EXPECT_EQ(batch.out, kavrel::Gs1128("(01)09501101530003") + "\n\n" + kavrel::Gs1128("[10]abc") + "\n");
  EXPECT_EQ(batch.status, 1);
  EXPECT_NE(ReadFile(err).find("line 2: AI (01)"), std::string::npos) << ReadFile(err);
}

// A rule on AIs that stand together is judged by GS1 over every carrier on
// the item: by default the symbol is drawn and the tool says which rule one
// symbol breaks, with status 1; --strict refuses the text. A linter's fault
// is always a refusal.
TEST_F(Gs1Cli, AssociationsAndLinters) {
  const std::string err = Path("err.txt");
  const std::string text = "(02)09501101530003(10)ABC";
  const Outcome warned = Kavrel("gs1-128 '" + text + "'", "", err);
  EXPECT_EQ(warned.status, 1);
  EXPECT_EQ(warned.out, kavrel::Gs1128(text) + "\n");
  EXPECT_NE(ReadFile(err).find("AI (02) needs (37)"), std::string::npos) << ReadFile(err);
  const Outcome strict = Kavrel("gs1-128 --strict '" + text + "'", "", err);
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, "\n");
  EXPECT_NE(ReadFile(err).find("AI (02) needs (37)"), std::string::npos) << ReadFile(err);
  const Outcome paired = Kavrel("gs1-128 --strict '(02)09501101530003(37)12'", "", err);
  EXPECT_EQ(paired.status, 1);  // 37 also needs 00
  EXPECT_NE(ReadFile(err).find("AI (37) needs (00)"), std::string::npos) << ReadFile(err);
  EXPECT_EQ(Kavrel("gs1-128 --strict '(00)106141411234567897(02)09501101530003(37)12'").status, 0);
  const Outcome country = Kavrel("gs1-128 '(422)XX1'", "", err);
  EXPECT_EQ(country.status, 1);
  EXPECT_EQ(country.out, "\n");
  EXPECT_NE(ReadFile(err).find("AI (422): 'XX1' is not an ISO 3166 country code"), std::string::npos) << ReadFile(err);
}

// --text prints the human-readable line; with --svg it is drawn under the
// bars and the glyph string is printed.
TEST_F(Gs1Cli, HumanReadableLine) {
  const std::string text = "(01)09501101530003(17)270101(10)ABC123";
  const std::string line = "(01) 09501101530003 (17) 270101 (10) ABC123";
  EXPECT_EQ(Kavrel("gs1-128 --text '" + text + "'").out, line + "\n");
  EXPECT_EQ(Kavrel("gs1-128 --text", "[01]09501101530003[10]A\\n(01)09501101530004\\n").out,
            "(01) 09501101530003 (10) A\n\n");
  const std::string svg = Path("g.svg");
  const Outcome r = Kavrel("gs1-128 --svg " + svg + " --text '" + text + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kavrel::Gs1128(text) + "\n");
  const std::string doc = ReadFile(svg);
  EXPECT_NE(doc.find("<path", doc.find("<path") + 1), std::string::npos) << "the line's outlines";
}

// The picture holds the symbol and 10 modules of quiet zone on each side;
// a symbol longer than 165 mm with them, at the module size asked, warns.
TEST_F(Gs1Cli, QuietZonesAndLength) {
  const std::string text = "(01)09501101530003(10)ABCDEFGHIJKLMNOPQRST(21)1234567";
  const kavrel::PatternResult p = kavrel::DrawPattern(kavrel::Symbology::kGs1128, kavrel::Gs1128(text));
  ASSERT_TRUE(p.ok());
  const std::size_t modules = p.pattern.modules() + 20;
  struct Case {
    int module_px, dpi;
    bool warns;
  };
  // 473 modules: 160.2 mm at 4 pixels of 300 dpi, 240.3 mm at 6.
  ASSERT_EQ(modules, 473u);
  const Case cases[] = {{4, 300, false}, {6, 300, true}, {1, 25, true}, {2, 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.module_px) + " px at " + std::to_string(c.dpi) + " dpi");
    const std::string png = Path("g.png"), err = Path("err.txt");
    const Outcome r = Kavrel("gs1-128 '" + text + "' --png " + png + " --module " + std::to_string(c.module_px) +
                                 " --dpi " + std::to_string(c.dpi),
                             "", err);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(err).find("longer than the 165 mm") != std::string::npos, c.warns) << ReadFile(err);
    // The PNG's width, from its header, is the modules at their pixels.
    const std::string bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 24u);
    const std::size_t width = (static_cast<unsigned char>(bytes[16]) << 24) |
                              (static_cast<unsigned char>(bytes[17]) << 16) |
                              (static_cast<unsigned char>(bytes[18]) << 8) | static_cast<unsigned char>(bytes[19]);
    EXPECT_EQ(width, modules * static_cast<std::size_t>(c.module_px));
  }
  EXPECT_EQ(ZxingReaderBytes(Path("g.png")).substr(0, 3), "]C1");
}

}  // namespace
