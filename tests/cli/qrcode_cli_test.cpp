// SPDX-License-Identifier: Apache-2.0
// The qrcode and gs1-dl commands as a user runs them: pictures that
// ZXingReader and zbarimg read, glyph strings that draw the same symbol, the
// options, the Digital Link URI both ways, and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/text.hpp"
#include "cli/tool.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/qrcode.hpp"
#include "kavrel/symbology.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;
using kavrel::testing::Shell;

class QrCli : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  kavrel::testing::TempDir dir_{"kavrel-qrcode-cli"};
};

// The text ZXingReader and zbarimg read from a picture.
std::string ZxingText(const std::string& png) {
  const Outcome r = Shell("ZXingReader -format QRCode " + png + " 2>/dev/null");
  const std::size_t at = r.out.find("Text:");
  if (r.status != 0 || at == std::string::npos) return "no symbol read";
  const std::size_t open = r.out.find('"', at), close = r.out.find("\"\n", at);
  return r.out.substr(open + 1, close - open - 1);
}
std::string ZbarText(const std::string& png) {
  const Outcome r = Shell("zbarimg -q --raw -Sdisable -Sqrcode.enable " + png + " 2>/dev/null");
  if (r.status != 0 || r.out.empty()) return "no symbol read";
  return r.out.substr(0, r.out.size() - 1);
}

TEST_F(QrCli, ThePictureAndTheGlyphsReadBack) {
  const std::string png = Path("q.png");
  const Outcome r = Kavrel("qrcode 'https://example.com/a?b=1' --png " + png);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(ZxingText(png), "https://example.com/a?b=1");
  EXPECT_EQ(ZbarText(png), "https://example.com/a?b=1");
  // The glyph string draws the encoder's symbol inside its quiet zone.
  ASSERT_TRUE(r.out.ends_with("\n"));
  const std::optional<kavrel::Matrix> drawn = kavrel::MatrixFromGlyphs(r.out.substr(0, r.out.size() - 1));
  ASSERT_TRUE(drawn);
  const kavrel::QrSymbol s = kavrel::EncodeQr("https://example.com/a?b=1");
  EXPECT_TRUE(kavrel::Crop(*drawn, 4, 4, s.matrix.width(), s.matrix.height()) == s.matrix);
  EXPECT_NE(r.out.find("\r\n"), std::string::npos);
}

TEST_F(QrCli, OptionsReachTheSymbol) {
  const std::string png = Path("o.png");
  // Version, level and mask as asked: the reader sees the size; the text
  // reads back whatever the options.
  for (const std::string& options : {"--version 7 --level H", "--mask 3 --level L", "--boost-ecc --level L"}) {
    ASSERT_EQ(Kavrel("qrcode " + options + " HELLO --png " + png).status, 0) << options;
    EXPECT_EQ(ZxingText(png), "HELLO") << options;
  }
  const Outcome v7 = Kavrel("qrcode --version 7 HELLO");
  EXPECT_EQ(kavrel::MatrixFromGlyphs(v7.out.substr(0, v7.out.size() - 1))->width(), 45u + 8u);
  // GS1 QR and the Digital Link QR.
  ASSERT_EQ(Kavrel("qrcode --gs1-dl '(01)09501101530003(10)ABC123' --png " + png).status, 0);
  EXPECT_EQ(ZxingText(png), "https://id.gs1.org/01/09501101530003/10/ABC123");
  EXPECT_EQ(ZbarText(png), "https://id.gs1.org/01/09501101530003/10/ABC123");
  ASSERT_EQ(Kavrel("qrcode --gs1-dl --domain example.com '(01)09501101530003' --png " + png).status, 0);
  EXPECT_EQ(ZxingText(png), "https://example.com/01/09501101530003");
  ASSERT_EQ(Kavrel("qrcode --gs1 '(01)09501101530003(10)ABC123(17)270101' --png " + png).status, 0);
  const Outcome gs1 = Shell("ZXingReader -format QRCode " + png + " 2>/dev/null");
  EXPECT_NE(gs1.out.find("]Q3"), std::string::npos) << gs1.out;
}

TEST_F(QrCli, RefusalsAndUsageErrors) {
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"qrcode --version 41 x", 2},
      {"qrcode --mask 8 x", 2},
      {"qrcode --level X x", 2},
      {"qrcode --gs1 --gs1-dl '(01)09501101530003'", 2},
      {"qrcode --domain example.com x", 2},
      {"qrcode --version 1 " + std::string(40, 'a'), 1},
      {"qrcode --gs1 '(01)09501101530004'", 1},
      {"qrcode --gs1-dl '(10)ABC'", 1},
      {"gs1-dl '(10)ABC123'", 1},
      {"gs1-dl 'https://id.gs1.org/01/09501101530003/21/X/10/Y'", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Kavrel(c.args).status, c.status) << c.args;
  EXPECT_EQ(Kavrel("--version").status, 0);  // the tool's own version, as before
}

TEST_F(QrCli, DigitalLinkBothWaysAndInBatches) {
  Outcome r = Kavrel("gs1-dl '(01)09501101530003(10)ABC123(17)270101'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "https://id.gs1.org/01/09501101530003/10/ABC123?17=270101\n");
  r = Kavrel("gs1-dl 'https://id.gs1.org/01/09501101530003/10/ABC123?17=270101'");
  EXPECT_EQ(r.out, "(01)09501101530003(10)ABC123(17)270101\n");
  r = Kavrel("gs1-dl --domain example.com '(01)09501101530003(21)A/B'");
  EXPECT_EQ(r.out, "https://example.com/01/09501101530003/21/A%2FB\n");
  // One line out for each line in, a refused one empty, status 1.
  r = Kavrel("gs1-dl", "(01)09501101530003\\n(10)X\\nhttps://id.gs1.org/00/095011015300000010\\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "https://id.gs1.org/01/09501101530003\n\n(00)095011015300000010\n");
  // qrcode in a batch: each symbol, then an empty line; a refused text an empty line.
  r = Kavrel("qrcode --version 1", "A\\n" + std::string(40, 'a') + "\\nB\\n");
  EXPECT_EQ(r.status, 1);
  const std::size_t first = r.out.find("\n\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_TRUE(kavrel::MatrixFromGlyphs(r.out.substr(0, first)));
  EXPECT_EQ(r.out.substr(first, 3), "\n\n\n");  // the refused line
}

// As a row of the table of symbologies, qrcode takes what every
// two-dimensional row takes: LF lines, light on dark, one picture a line of
// a batch, HTML.
TEST_F(QrCli, WhatEveryTwoDimensionalRowTakes) {
  const kavrel::EncodeResult lf =
      kavrel::Encode(kavrel::Symbology::kQrCode, "HELLO", {.line_break = kavrel::LineBreak::kLf, .qr_level = 3});
  ASSERT_TRUE(lf.ok());
  EXPECT_EQ(Kavrel("qrcode --lf --level h HELLO").out, lf.glyphs + "\n");
  EXPECT_EQ(lf.glyphs.find('\r'), std::string::npos);

  std::string html = lf.glyphs;
  for (std::size_t at = 0; (at = html.find('\n', at)) != std::string::npos;) html.replace(at, 1, "&#10;");
  EXPECT_EQ(Kavrel("qrcode --html --lf --level H HELLO").out,
            "<span style=\"font-family: 'Kavrel Matrix'; white-space: pre\">" + html + "</span>\n");

  // A batch, a picture for each line named by its number; the empty line
  // after each symbol.
  const Outcome batch = Kavrel("qrcode --png " + Path("b-{n}.png"), "first\nsecond\n");
  ASSERT_EQ(batch.status, 0);
  EXPECT_EQ(ZxingText(Path("b-1.png")), "first");
  EXPECT_EQ(ZbarText(Path("b-2.png")), "second");
  EXPECT_EQ(batch.out, kavrel::QrCode("first", 1) + "\n\n" + kavrel::QrCode("second", 1) + "\n\n");

  // Light modules on a dark ground: the readers see nothing until
  // ImageMagick turns it back.
  const std::string dark = Path("dark.png"), back = Path("back.png");
  ASSERT_EQ(Kavrel("qrcode --light-on-dark HELLO --png " + dark).status, 0);
  EXPECT_EQ(ZbarText(dark), "no symbol read");
  ASSERT_EQ(Shell("convert " + dark + " -negate " + back).status, 0);
  EXPECT_EQ(ZxingText(back), "HELLO");
  EXPECT_EQ(ZbarText(back), "HELLO");
}

// --structured-append: each symbol's lines with an empty line between,
// the pictures NAME-1.png ... read back as one series.
TEST_F(QrCli, StructuredAppendSeries) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "Kavrel " + std::to_string(i) + "; ";
  const std::vector<kavrel::QrSymbol> series = kavrel::EncodeQrStructuredAppend(text, {.level = kavrel::QrLevel::kH});
  ASSERT_EQ(series.size(), 2u);
  const Outcome r = Kavrel("qrcode --level H --structured-append '" + text + "' --png " + Path("s.png"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kavrel::MatrixGlyphs(series[0].matrix, kavrel::kQrQuiet) + "\n\n" +
                       kavrel::MatrixGlyphs(series[1].matrix, kavrel::kQrQuiet) + "\n");
  for (int i = 1; i <= 2; ++i) {
    const Outcome z = Shell("ZXingReader -format QRCode " + Path("s-" + std::to_string(i) + ".png") + " 2>/dev/null");
    EXPECT_NE(z.out.find("Structured Append: symbol " + std::to_string(i) + " of 2"), std::string::npos) << z.out;
  }
  ASSERT_EQ(Shell("convert " + Path("s-1.png") + " " + Path("s-2.png") + " +append " + Path("both.png")).status, 0);
  EXPECT_EQ(ZbarText(Path("both.png")), text);

  // On request, over 3 symbols; in a batch with one picture a line; refusals.
  const Outcome three = Kavrel("qrcode --structured-append=3 --lf --svg " + Path("t.svg") + " HELLO");
  EXPECT_EQ(three.status, 0);
  EXPECT_EQ(std::count(three.out.begin(), three.out.end(), '\n'), 3 * 8 + 2);  // 3 symbols of 8 lines, 2 between
  EXPECT_TRUE(std::filesystem::exists(Path("t-3.svg")));
  const Outcome batch = Kavrel("qrcode --structured-append=2 --png " + Path("l{n}.png"), "AB\nCD\n");
  EXPECT_EQ(batch.status, 0);
  EXPECT_EQ(ZxingText(Path("l2-2.png")), "D");
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {"qrcode --structured-append=17 x", 2},
      {"microqr --structured-append=2 12345", 2},  // Micro QR has no Structured Append
      {"qrcode --structured-append=3 AB", 1},      // fewer characters than symbols
      {"qrcode --structured-append --gs1 '(01)09501101530003'", 2},
      {"qrcode --structured-append --version 1 " + std::string(500, '7'), 1},  // more than 16 of version 1
  };
  for (const Case& c : cases) EXPECT_EQ(Kavrel(c.args).status, c.status) << c.args;
}

// The number of a picture of a series goes before the extension of the
// file's own name, never into a folder's.
TEST(PictureNames, NumberedInASeries) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"label.png", "label-2.png"},
      {"a.b.svg", "a.b-2.svg"},
      {"out.d/label", "out.d/label-2"},
      {"out.d/label.png", "out.d/label-2.png"},
      {".hidden", ".hidden-2"},
      {"dir/.png", "dir/.png-2"},
      {"label", "label-2"},
  };
  for (const auto& [name, numbered] : cases) EXPECT_EQ(kavrel::cli::NumberedName(name, 2), numbered) << name;
}

TEST_F(QrCli, FontSizeOfQrCode) {
  const Outcome r = Kavrel("font-size qrcode");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Kavrel Matrix"), std::string::npos) << r.out;
}

}  // namespace
