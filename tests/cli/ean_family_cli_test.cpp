// SPDX-License-Identifier: Apache-2.0
// The tool's EAN/UPC family beyond the four symbols, as a user runs it: full
// codes checked, UPC-E compression, add-ons, ISBN and ISSN, ITF-14; and the
// pictures read back by the decoders' own tools.
#include <gtest/gtest.h>

#include <string>

#include "cli/tool.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;
using kavrel::testing::Shell;

// The glyph string the tool prints for ARGS, without its line feed.
std::string Glyphs(const std::string& args) {
  std::string out = Kavrel(args).out;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(EanFamilyCli, Commands) {
  struct Case {
    std::string args;
    std::string same_as = {};  // the command that prints the same glyph string
    std::string out = {};      // or the output itself
    int status = 0;
    std::string message = {};  // a piece of what standard error says
  };
  const Case cases[] = {
      {.args = "isbn 0-8044-2957-X", .same_as = "ean13 978080442957"},
      {.args = "isbn 978-0-8044-2957-3", .same_as = "ean13 9780804429573"},
      {.args = "isbn 0-8044-2957-5", .out = "\n", .status = 1, .message = "is X"},
      {.args = "issn 0317-8471", .same_as = "ean13 977031784700"},
      {.args = "issn 0317-8471 --variant 07", .same_as = "ean13 977031784707"},
      {.args = "issn 0317-8471 --variant 7", .out = "\n", .status = 1, .message = "2 digits"},
      {.args = "ean13 4006381333931", .same_as = "ean13 400638133393"},
      {.args = "ean13 4006381333932", .out = "\n", .status = 1, .message = "check digit of 400638133393 is 1"},
      {.args = "upca 036000291452", .same_as = "upca 03600029145"},
      {.args = "upca 036000291453", .out = "\n", .status = 1, .message = "is 2"},
      {.args = "ean8 96385074", .same_as = "ean8 9638507"},
      {.args = "ean8 963850", .out = "\n", .status = 1, .message = "needs 7 digits, or 8"},
      {.args = "upce 04210000526", .same_as = "upce 425261"},
      {.args = "upce 042100005264", .same_as = "upce 425261"},
      {.args = "upce 01234500104", .out = "\n", .status = 1, .message = "cannot compress"},
      // Drawn as the export draws it, status 1, the canonical form named.
      {.args = "upce 910706", .out = ".M10K0J-\n", .status = 1, .message = "whose UPC-E is 910764"},
      {.args = "upce 09107000006", .same_as = "upce 910764"},
      {.args = "ean13 978020137962 --addon 51999", .out = ".7LD2D1/=AC@<>.,N5O1OMO9OM\n"},
      {.args = "upce 425261 --addon 12", .out = ".H2IF61-,N1O2\n"},
      {.args = "ean13 978020137962 --addon 5199", .out = "\n", .status = 1, .message = "the add-on needs 2 digits"},
      {.args = "isbn 0-8044-2957-X --addon 52495", .out = ".7LD8D4/><C?A=.,NIO2OHO9O5\n"},
      {.args = "itf14 1540014128876", .same_as = "i2of5 --no-check 15400141288763"},
      {.args = "itf14 15400141288763", .same_as = "i2of5 --no-check 15400141288763"},
      {.args = "itf14 15400141288760", .out = "\n", .status = 1, .message = "is 3"},
  };
  const kavrel::testing::TempDir dir("kavrel-ean-cli");
  ASSERT_NE(dir.path(), "");
  const std::string err = dir.Path("err.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, "", err);
    if (!c.same_as.empty()) {
      const std::string expect = Glyphs(c.same_as);
      ASSERT_FALSE(expect.empty());
      EXPECT_EQ(r.out, expect + "\n");
    } else {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(r.status, c.status);
    const std::string said = kavrel::testing::ReadFile(err);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
}

// The pictures of the family as the decoders' tools read them: ITF-14 with
// its bearer bars, as a frame too and at every ratio ITF-14 allows; add-ons,
// which zbarimg reports apart once its add-on readers are on.
TEST(EanFamilyCli, PicturesReadByZxingAndZbar) {
  const kavrel::testing::TempDir dir("kavrel-ean-cli");
  ASSERT_NE(dir.path(), "");
  const std::string png = dir.Path("s.png");
  struct Case {
    std::string args, zxing_format;
    std::string zxing;  // what ZXingReader ends with
    std::string zbar;   // what zbarimg says
  };
  const Case cases[] = {
      {"itf14 1540014128876", "ITF", "15400141288763", "I2/5:15400141288763\n"},
      {"itf14 1540014128876 --frame --bearer 3", "ITF", "15400141288763", "I2/5:15400141288763\n"},
      {"itf14 1540014128876 --wide 2.25 --module 4", "ITF", "15400141288763", "I2/5:15400141288763\n"},
      {"itf14 1540014128876 --wide 2.75 --module 2", "ITF", "15400141288763", "I2/5:15400141288763\n"},
      {"itf14 0000000000000 --wide 3 --module 1", "ITF", "00000000000000", "I2/5:00000000000000\n"},
      {"ean13 978020137962 --addon 51999", "EAN13", "9780201379624 51999", "EAN-5:51999\nEAN-13:9780201379624\n"},
      {"ean13 978020137962 --addon 12", "EAN13", "9780201379624 12", "EAN-2:12\nEAN-13:9780201379624\n"},
      {"isbn 0-8044-2957-X", "EAN13", "9780804429573", "EAN-13:9780804429573\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ASSERT_EQ(Kavrel(c.args + " --png " + png).status, 0);
    // ZXingReader reports an EAN-13 with an add-on twice: alone, then with the
    // add-on after a space.
    const std::string zxing = Shell("ZXingReader -bytes -format " + c.zxing_format + " " + png + " 2>/dev/null").out;
    EXPECT_TRUE(zxing.ends_with(c.zxing)) << zxing;
    EXPECT_EQ(Shell("zbarimg -q -Sean2.enable -Sean5.enable " + png + " 2>/dev/null").out, c.zbar);
  }
}

}  // namespace
