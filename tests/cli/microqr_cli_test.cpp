// SPDX-License-Identifier: Apache-2.0
// The microqr command as a user runs it: pictures that ZXingReader reads
// (zbarimg reads no Micro QR), glyph strings that draw the encoder's
// symbol, the options, the refusals and their exit statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cli/tool.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/qrcode.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;
using kavrel::testing::Shell;

struct ToolRun : Outcome {
  std::string err;  // standard error
};

class MicroQrCli : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  ToolRun Tool(const std::string& args, const std::string& input = "") const {
    ToolRun r{Kavrel(args, input, Path("err")), {}};
    std::ifstream f(Path("err"));
    r.err.assign(std::istreambuf_iterator<char>(f), {});
    return r;
  }
  kavrel::testing::TempDir dir_{"kavrel-microqr-cli"};
};

// What ZXingReader reads from a picture: the text and the EC level line.
struct Read {
  std::string text = "no symbol read";
  std::string level;
};
Read ZxingRead(const std::string& png) {
  const Outcome r = Shell("ZXingReader -format MicroQRCode " + png + " 2>/dev/null");
  Read out;
  const std::size_t at = r.out.find("Text:");
  if (r.status != 0 || at == std::string::npos) return out;
  const std::size_t open = r.out.find('"', at), close = r.out.find("\"\n", at);
  out.text = r.out.substr(open + 1, close - open - 1);
  const std::size_t level = r.out.find("EC Level:");
  if (level != std::string::npos) out.level = r.out.substr(level + 9, r.out.find('\n', level) - level - 9);
  out.level.erase(0, out.level.find_first_not_of(' '));
  return out;
}

std::optional<kavrel::Matrix> Drawn(const Outcome& r) {
  if (!r.out.ends_with("\n")) return std::nullopt;
  return kavrel::MatrixFromGlyphs(r.out.substr(0, r.out.size() - 1));
}

TEST_F(MicroQrCli, ThePicturesAndTheGlyphsReadBack) {
  const std::string png = Path("m.png"), svg = Path("m.svg");
  const ToolRun r = Tool("microqr HELLO12345 --png " + png + " --svg " + svg);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ZxingRead(png).text, "HELLO12345");
  // The glyph string draws the encoder's symbol inside its quiet zone: 2
  // modules on the sides, a line of glyphs above.
  const std::optional<kavrel::Matrix> drawn = Drawn(r);
  ASSERT_TRUE(drawn);
  const kavrel::QrSymbol s = kavrel::EncodeMicroQr("HELLO12345");
  EXPECT_TRUE(kavrel::Crop(*drawn, 2, 4, s.matrix.width(), s.matrix.height()) == s.matrix);
  EXPECT_EQ(drawn->width(), s.matrix.width() + 4);
  EXPECT_NE(r.out.find("\r\n"), std::string::npos);
  EXPECT_EQ(Kavrel("microqr --lf 12345").out.find('\r'), std::string::npos);
  // The SVG is the same symbol, drawn by librsvg.
  ASSERT_EQ(Shell("rsvg-convert -z 4 -b white " + svg + " -o " + Path("svg.png") + " 2>/dev/null").status, 0);
  EXPECT_EQ(ZxingRead(Path("svg.png")).text, "HELLO12345");
  EXPECT_EQ(Kavrel("font-size microqr").status, 0);
}

TEST_F(MicroQrCli, OptionsReachTheSymbol) {
  // The symbol and level asked, read back as the reader sees them: the side
  // of the glyph string's grid is the symbol's plus the quiet zone.
  struct Case {
    std::string options;
    std::size_t side;  // modules of the symbol
    const char* level;
  };
  const Case cases[] = {
      {"--level L", 11, "L"},  // M1: it only detects errors, which readers call L
      {"", 13, "M"},
      {"--version 4 --level Q", 17, "Q"},
      {"--version 3 --boost-ecc --level L", 15, "M"},
      {"--mask 2 --level l", 11, "L"},
  };
  const std::string png = Path("o.png");
  for (const Case& c : cases) {
    const ToolRun r = Tool("microqr " + c.options + " 12345 --png " + png);
    ASSERT_EQ(r.status, 0) << c.options << ": " << r.err;
    EXPECT_EQ(Drawn(r)->width(), c.side + 4) << c.options;
    const Read read = ZxingRead(png);
    EXPECT_EQ(read.text, "12345") << c.options;
    EXPECT_EQ(read.level, c.level) << c.options;
  }
}

TEST_F(MicroQrCli, RefusalsAndUsageErrors) {
  struct Case {
    std::string args;
    int status;
    const char* message;  // a part of standard error
  };
  const Case cases[] = {
      {"microqr --level H 1", 1, "no level H"},
      {"microqr --version 1 --level M 1", 1, "M1 has no level M"},
      {"microqr --version 5 1", 1, "M1 to M4"},
      {"microqr --mask 4 1", 1, "0 to 3"},
      {"microqr --version 2 abc", 1, "alphanumeric"},
      {"microqr " + std::string(36, '1'), 1, "35 characters"},
      {"microqr --gs1 '(01)09501101530003'", 1, "no FNC1"},
      {"microqr --gs1-dl '(01)09501101530003'", 1, "qrcode --gs1-dl"},
      {"microqr '\xE2\x82\xAC'", 1, "no ECI"},
      {"microqr --level X 1", 2, "--level"},
      {"microqr --version 41 1", 2, "--version"},
  };
  for (const Case& c : cases) {
    const ToolRun r = Tool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
    if (c.status == 1) EXPECT_EQ(r.out, "\n") << c.args;
  }
  // A batch: each symbol, then an empty line; a refused text an empty line.
  const ToolRun r = Tool("microqr --level L", "1\\nabcdefghijklmnopqrstuvwxyz\\n2\\n");
  EXPECT_EQ(r.status, 1);
  const std::size_t first = r.out.find("\n\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(kavrel::MatrixFromGlyphs(r.out.substr(0, first))->width(), 15u);
  EXPECT_EQ(r.out.substr(first, 3), "\n\n\n");
}

}  // namespace
