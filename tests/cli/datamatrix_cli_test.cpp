// SPDX-License-Identifier: Apache-2.0
// The datamatrix and gs1-datamatrix commands as a user runs them: pictures
// that ZXingReader and dmtxread read back, the glyph lines, the size and
// line-break options, refusals, batches and the human-readable line.
#include <gtest/gtest.h>

#include <string>

#include "cli/tool.hpp"
#include "kavrel/datamatrix.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;
using kavrel::testing::Shell;

class DataMatrixCli : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(dir_.path(), ""); }
  std::string Path(const std::string& name) const { return dir_.Path(name); }
  kavrel::testing::TempDir dir_{"kavrel-datamatrix-cli"};
};

// What ZXingReader reads: its symbology identifier and the bytes.
std::string ZxingReaderBytes(const std::string& png) {
  const Outcome r = Shell("ZXingReader -format DataMatrix " + png + " 2>/dev/null");
  const std::size_t id = r.out.find("Identifier:"), at = r.out.find("Bytes:");
  if (r.status != 0 || at == std::string::npos || id == std::string::npos) return "no symbol read";
  std::string bytes = r.out.substr(id + 11, r.out.find('\n', id) - id - 11);
  bytes.erase(0, bytes.find_first_not_of(' '));
  const std::size_t end = r.out.find('\n', at);
  for (std::size_t i = at + 6; i + 1 < end; ++i) {
    if (r.out[i] == ' ') continue;
    bytes += static_cast<char>(std::stoi(r.out.substr(i, 2), nullptr, 16));
    ++i;
  }
  return bytes;
}
std::string Dmtxread(const std::string& png) { return Shell("dmtxread " + png + " 2>/dev/null").out; }

TEST_F(DataMatrixCli, PicturesReadBackByBothDecoders) {
  const std::string png = Path("d.png"), svg = Path("d.svg");
  const Outcome r = Kavrel("datamatrix 'Hello, World' --png " + png + " --svg " + svg);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kavrel::DataMatrix("Hello, World") + "\n");
  EXPECT_EQ(ZxingReaderBytes(png), "]d1Hello, World");
  EXPECT_EQ(Dmtxread(png), "Hello, World");
  EXPECT_NE(kavrel::testing::ReadFile(svg).find("<path fill=\"#000\""), std::string::npos);

  // GS1: "]d2", the GS after the variable-length (10) that is not last.
  const Outcome g = Kavrel("gs1-datamatrix '(01)09501101530003(10)ABC123(17)270101' --png " + png);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(ZxingReaderBytes(png),
            "]d2010950110153000310ABC123\x1D"
            "17270101");
  const Outcome done = Kavrel("gs1-datamatrix '(01)09501101530003(17)270101(10)ABC123' --png " + png + " --module 4");
  EXPECT_EQ(done.status, 0);
  EXPECT_EQ(ZxingReaderBytes(png), "]d201095011015300031727010110ABC123");

  // Light on dark: zxing-cpp reads it with its inversion.
  EXPECT_EQ(Kavrel("datamatrix ABC123 --light-on-dark --png " + png).status, 0);
  EXPECT_EQ(Shell("ZXingReader -ispure -format DataMatrix " + png + " | grep -c ABC123").out.empty(), false);
}

TEST_F(DataMatrixCli, GlyphLinesAndOptions) {
  // CR LF by default, LF with --lf; the last line without a separator.
  EXPECT_EQ(Kavrel("datamatrix 123456").out, "AAAAAAAAAAAA\r\nAPHIAMBNHIFA\r\nAPLDBCDNEEFA\r\nAMEEMMMEMEEA\n");
  EXPECT_EQ(Kavrel("datamatrix --lf 123456").out, "AAAAAAAAAAAA\nAPHIAMBNHIFA\nAPLDBCDNEEFA\nAMEEMMMEMEEA\n");
  EXPECT_EQ(Kavrel("datamatrix --escapes 123456").out,
            "AAAAAAAAAAAA\\x0D\\x0AAPHIAMBNHIFA\\x0D\\x0AAPLDBCDNEEFA\\x0D\\x0AAMEEMMMEMEEA\n");
  // Sizes: 12x26 with rectangles, 8x48 forced, DMRE on request.
  struct Case {
    std::string args;
    std::size_t lines, columns;
  };
  const Case cases[] = {
      {"--lf ABCDEFGHIJKLMNOPQRST", 6, 20},                      // 18x18: 1 + 5 lines (the last line's fill is quiet)
      {"--lf --rect ABCDEFGHIJKLMNOPQRST", 5, 28},               // 12x26
      {"--lf --size 8x48 ABC", 4, 50},                           // 1 + 2 + 1
      {"--lf --dmre ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 4, 66},  // 8x64
      {"--lf --size 144x144 A", 38, 146},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel("datamatrix " + c.args);
    EXPECT_EQ(r.status, 0);
    std::size_t lines = 0;
    for (char ch : r.out) lines += ch == '\n';
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(r.out.find('\n'), c.columns);
  }
  // Font sizes: whole dots a module for pixel engines, the sizes Calc sets exactly.
  EXPECT_EQ(
      Kavrel("font-size datamatrix --dpi 300").out,
      "5.76 pt: a module of 0.508 mm, 6 dots at 300 dpi, in Kavrel Matrix (asked 0.5 mm) for browsers and Windows\n"
      "7.2 pt in LibreOffice and Word-like engines: a module of 0.635 mm, 7.5 dots at 300 dpi, in Kavrel Matrix "
      "(asked 0.5 mm, 27 % wider); Calc does not stack the lines exactly at 5.76 pt\n"
      "LibreOffice Calc stacks the lines exactly at 3.6, 4, 7.2 and 18 pt (wrap text on, optimal row height; the "
      "print font for PDF and paper)\n");
  EXPECT_EQ(Kavrel("font-size gs1-datamatrix --dpi 600 --engine windows --x-dim 0.254").out,
            "2.88 pt: a module of 0.254 mm, 6 dots at 600 dpi, in Kavrel Matrix (asked 0.254 mm)\n");
  // The human-readable line of GS1.
  EXPECT_EQ(Kavrel("gs1-datamatrix --text '(01)09501101530003(17)270101'").out, "(01) 09501101530003 (17) 270101\n");
}

TEST_F(DataMatrixCli, RefusalsAndBatches) {
  const std::string err = Path("err.txt");
  struct Case {
    std::string args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"datamatrix --size 11x11 A", 1, "no Data Matrix size is 11x11"},
      {"datamatrix --size 12by12 A", 1, "--size takes ROWSxCOLUMNS"},
      {"datamatrix --size 10x10 ABCDEFGHIJ", 1, "10x10 holds 3"},
      {"datamatrix --eci 1000000 A", 2, "--eci"},
      {"gs1-datamatrix '(01)09501101530004'", 1, "the right check digit is 3"},
      {"gs1-datamatrix --utf8 '(01)09501101530003'", 1, "no ECI"},
      {"code128 --rect A", 2, "--rect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args, "", err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(kavrel::testing::ReadFile(err).find(c.says), std::string::npos) << kavrel::testing::ReadFile(err);
  }
  // A batch: each symbol's lines and an empty line after it; a refused text
  // an empty line alone.
  const Outcome b = Kavrel("datamatrix --lf", "1\\n\\n2\\n", err);
  const auto lines = [](const char* text) {
    return kavrel::MatrixGlyphs(kavrel::EncodeDataMatrix(text).matrix, 1, kavrel::LineBreak::kLf) + "\n\n";
  };
  EXPECT_EQ(b.out, lines("1") + "\n" + lines("2"));
}

}  // namespace
