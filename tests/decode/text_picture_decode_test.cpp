// SPDX-License-Identifier: Apache-2.0
// The pictures' human-readable text, as a user gets it: the tool draws the
// symbol with --text (PNG, and SVG rasterised by rsvg-convert), zxing-cpp and
// zbar read the bars, tesseract reads the text; and the text stands where the
// GS1 layout puts it: below the bars, clear of the quiet zones, the long
// guards reaching into the digits.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "decode/decoders.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::Symbology;
using kavrel::decode::ZbarRead;
using kavrel::decode::ZxingRead;
using kavrel::render::Bitmap;
using kavrel::testing::TempDir;
using ZXing::BarcodeFormat;
namespace zb = zbar;

constexpr std::size_t kPx = 3;      // the tool's default pixels a module
constexpr std::size_t kMargin = 2;  // and blank modules above and below

// Runs a command; its exit status.
int Shell(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
int Tool(const std::string& args) { return Shell(std::string(KAVREL_CLI_PATH) + " " + args); }

// A PNG file as 8-bit grey; empty when it cannot be read.
Bitmap ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Bitmap b;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return b;
  image.format = PNG_FORMAT_GRAY;
  b.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, b.pixels.data(), 0, nullptr) == 0) return {};
  b.width = image.width;
  b.height = image.height;
  return b;
}

// What tesseract reads in one line of the picture, restricted to the
// characters given, with every blank left out.
std::string Ocr(const Bitmap& b, const std::string& characters, const TempDir& dir) {
  const std::vector<std::uint8_t> png = kavrel::render::EncodePng(b, 300);
  const std::string in = dir.Path("ocr.png");
  if (FILE* f = std::fopen(in.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
  const std::string command = "OMP_THREAD_LIMIT=1 tesseract " + in + " stdout --psm 7 -c tessedit_char_whitelist='" +
                              characters + "' 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](char c) { return c == ' ' || c == '\n' || c == '\f'; }),
            out.end());
  return out;
}

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

struct Row {
  const char* args;  // the tool's command and text
  Symbology symbology;
  BarcodeFormat zxing;
  zb::zbar_symbol_type_t zbar;
  const char* read;  // what the readers report (zxing-cpp: an add-on after a space)
  const char* line;  // the line under the bars
};

// Every linear row the two readers know (POSTNET and IMb they do not read).
const Row kRows[] = {
    {"ean13 400638133393", Symbology::kEan13, BarcodeFormat::EAN13, zb::ZBAR_EAN13, "4006381333931", "4 006381 333931"},
    {"ean8 5512345", Symbology::kEan8, BarcodeFormat::EAN8, zb::ZBAR_EAN8, "55123457", "5512 3457"},
    {"upca 03600029145", Symbology::kUpcA, BarcodeFormat::UPCA, zb::ZBAR_UPCA, "036000291452", "0 36000 29145 2"},
    {"upce 04210000526", Symbology::kUpcE, BarcodeFormat::UPCE, zb::ZBAR_UPCE, "04252614", "0 425261 4"},
    {"upca 03600029145 --addon 12", Symbology::kUpcA, BarcodeFormat::UPCA, zb::ZBAR_UPCA, "036000291452 12",
     "0 36000 29145 2"},
    {"isbn 0-201-37962-7 --addon 51999", Symbology::kIsbn, BarcodeFormat::EAN13, zb::ZBAR_EAN13, "9780201379624 51999",
     "9 780201 379624"},
    {"issn 0317-8471", Symbology::kIssn, BarcodeFormat::EAN13, zb::ZBAR_EAN13, "9770317847001", "9 770317 847001"},
    {"code39 CODE39 --asterisks", Symbology::kCode39, BarcodeFormat::Code39, zb::ZBAR_CODE39, "CODE39", "*CODE39*"},
    {"code128 'Kavrel-128'", Symbology::kCode128, BarcodeFormat::Code128, zb::ZBAR_CODE128, "Kavrel-128", "Kavrel-128"},
    {"gs1-128 '(01)09501101530003(10)ABC'", Symbology::kGs1128, BarcodeFormat::Code128, zb::ZBAR_CODE128,
     "010950110153000310ABC", "(01) 09501101530003 (10) ABC"},
    {"i2of5 1234567", Symbology::kInter25, BarcodeFormat::ITF, zb::ZBAR_I25, "12345670", "12345670"},
    {"itf14 1540014128876", Symbology::kItf14, BarcodeFormat::ITF, zb::ZBAR_I25, "15400141288763",
     "1 54 00141 28876 3"},
    {"codabar 40156", Symbology::kCodabar, BarcodeFormat::Codabar, zb::ZBAR_CODABAR, "40156+", "A40156+B"},
};

bool Gs1Layout(Symbology s) {
  return s == Symbology::kEan13 || s == Symbology::kEan8 || s == Symbology::kUpcA || s == Symbology::kUpcE ||
         s == Symbology::kIsbn || s == Symbology::kIssn;
}

// zbar reports the main symbol alone, and Codabar with its start and stop.
std::string ZbarMeaning(const Row& r) {
  const std::string read = r.read;
  if (r.symbology == Symbology::kCodabar) return "A" + read + "B";
  return read.substr(0, read.find(' '));
}

// The symbol with its text, as PNG and as SVG rasterised, reads as without it.
TEST(TextPictures, ReadBackWithTheText) {
  const TempDir dir("kavrel-text-pictures");
  ASSERT_FALSE(dir.path().empty());
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.args);
    const bool add_on = std::strchr(r.read, ' ') != nullptr;
    const std::string png = dir.Path("t.png"), svg = dir.Path("t.svg"), svg_png = dir.Path("svg.png");
    ASSERT_EQ(Tool(std::string(r.args) + " --text --png " + png + " --svg " + svg), 0);
    // 600 dpi: 6 pixels a module of the tool's 0.254 mm.
    ASSERT_EQ(Shell("rsvg-convert -d 600 -p 600 -b white " + svg + " -o " + svg_png), 0);
    for (const std::string& file : {png, svg_png}) {
      SCOPED_TRACE(file);
      const Bitmap b = ReadPng(file);
      ASSERT_FALSE(b.pixels.empty());
      EXPECT_EQ(ZxingRead(b, r.zxing, {.require_add_on = add_on}), r.read);
      if (r.zbar == zb::ZBAR_I25 || r.zbar == zb::ZBAR_CODABAR) {
        EXPECT_EQ(ZbarRead(b, r.zbar, {{zb::ZBAR_CFG_MIN_LEN, 1}}), ZbarMeaning(r));
      } else {
        EXPECT_EQ(ZbarRead(b, r.zbar), ZbarMeaning(r));
      }
    }
  }
}

// The pictures of a row with --text and with --guards alone (the same bars
// and long guards, no text): where the text's ink stands, and the strip of
// the text with the guards taken out, for the OCR.
struct TextInk {
  std::size_t bars_end = 0;  // one past the last row of the bars (and bearer bars) in both pictures
  std::size_t top = 0, bottom = 0, left = 0, right = 0;  // the box of the text's ink: [top, bottom) x [left, right)
  Bitmap strip;                                          // rows [bars_end, end) of the text, without the guards
  bool outside_bands = false;                            // ink of the text beside the bars
};

// Right of the main symbol, where an add-on's digits stand beside the bars.
std::size_t AddOnFrom(const Row& r) {
  if (std::strchr(r.read, ' ') == nullptr) return std::size_t(-1);
  return static_cast<std::size_t>(kavrel::render::DefaultQuietZone(r.symbology).left + 95) * kPx;
}

// The tool's picture of the row with these options: its PNG, or its SVG
// rasterised at 300 dpi (3 pixels a module, as the PNG).
Bitmap ToolPicture(const Row& r, const std::string& options, bool svg, const TempDir& dir) {
  const std::string file = dir.Path(svg ? "p.svg" : "p.png"), png = dir.Path("p.png");
  if (Tool(std::string(r.args) + " " + options + (svg ? " --svg " : " --png ") + file) != 0) return {};
  if (svg && Shell("rsvg-convert -d 300 -p 300 -b white " + file + " -o " + png) != 0) return {};
  return ReadPng(png);
}

TextInk MeasureText(const Row& r, const Bitmap& a, const Bitmap& g) {
  TextInk t;
  if (a.pixels.empty() || g.pixels.empty() || a.width != g.width || a.height < g.height) return t;
  const std::size_t guard = Gs1Layout(r.symbology) ? kavrel::render::kGuardDrop * kPx : 0;
  t.bars_end = g.height - kMargin * kPx - guard;
  t.top = a.height, t.left = a.width;
  t.strip.width = a.width;
  t.strip.height = a.height - t.bars_end;
  t.strip.pixels.assign(a.pixels.begin() + static_cast<std::ptrdiff_t>(t.bars_end * a.width), a.pixels.end());
  for (std::size_t y = 0; y < a.height; ++y) {
    for (std::size_t x = 0; x < a.width; ++x) {
      const std::uint8_t v = a.pixels[y * a.width + x];
      const std::uint8_t plain = y < g.height ? g.pixels[y * g.width + x] : 255;
      // A guard bar in the strip is taken out for the OCR.
      if (y >= t.bars_end && plain == 0) t.strip.pixels[(y - t.bars_end) * a.width + x] = 255;
      if (v == plain) continue;
      if (y < t.bars_end) {
        t.outside_bands = t.outside_bands || x < AddOnFrom(r);  // an add-on's digits stand over it
        continue;
      }
      t.top = std::min(t.top, y), t.bottom = std::max(t.bottom, y + 1);
      t.left = std::min(t.left, x), t.right = std::max(t.right, x + 1);
    }
  }
  return t;
}

// The text lies under the bars, inside the picture, a module clear of its
// edges; centred lines inside the bars' own width, clear of the quiet zones;
// the long guards reach below the top of the digits; and tesseract reads the
// line.
TEST(TextPictures, UnderTheBarsInTheirGroupsAndReadByOcr) {
  const TempDir dir("kavrel-text-layout");
  ASSERT_FALSE(dir.path().empty());
  for (const Row& r : kRows) {
    if (r.symbology == Symbology::kIsbn || r.symbology == Symbology::kIssn) continue;  // the line over the bars: below
    for (const bool svg : {false, true}) {
      SCOPED_TRACE(std::string(r.args) + (svg ? " (SVG)" : " (PNG)"));
      const Bitmap a = ToolPicture(r, "--text", svg, dir);
      const TextInk t = MeasureText(r, a, ToolPicture(r, "--guards", svg, dir));
      ASSERT_GT(t.bars_end, 0u);
      EXPECT_FALSE(t.outside_bands) << "text beside the bars, or bars moved";
      ASSERT_LT(t.top, t.bottom) << "no text drawn";
      EXPECT_GE(t.top, t.bars_end + kPx / 2) << "the text's top against the bars";
      EXPECT_LE(t.bottom, t.bars_end + t.strip.height - kMargin * kPx) << "the bottom margin";
      const kavrel::QuietZone q = kavrel::render::DefaultQuietZone(r.symbology);
      if (Gs1Layout(r.symbology)) {
        EXPECT_GE(t.left, kPx);
        EXPECT_LE(t.right, t.strip.width - kPx);
        // The first bar of the start guard reaches past the digits' top.
        const std::size_t x = static_cast<std::size_t>(q.left) * kPx;
        std::size_t guard_end = t.bars_end;
        while (guard_end < a.height && a.pixels[guard_end * a.width + x] == 0) ++guard_end;
        // (the SVG rasterised to the nearest pixel of its millimetres)
        EXPECT_NEAR(static_cast<double>(guard_end), static_cast<double>(t.bars_end + kavrel::render::kGuardDrop * kPx),
                    svg ? 1 : 0);
        EXPECT_GT(guard_end, t.top + kPx) << "the long guards reach into the digits";
      } else {
        EXPECT_GE(t.left, static_cast<std::size_t>(q.left) * kPx);
        EXPECT_LE(t.right, t.strip.width - static_cast<std::size_t>(q.right) * kPx);
      }
      std::string characters = r.line;
      std::sort(characters.begin(), characters.end());
      characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
      characters.erase(std::remove(characters.begin(), characters.end(), ' '), characters.end());
      EXPECT_EQ(Ocr(t.strip, characters, dir), WithoutBlanks(r.line));
    }
  }
}

// ISBN: "ISBN 978-0-201-37962-4" over the bars, within the symbol's width,
// as tesseract reads it; the EAN-13's line under them.
TEST(TextPictures, IsbnLineOverTheBars) {
  const TempDir dir("kavrel-text-isbn");
  ASSERT_FALSE(dir.path().empty());
  const std::string png = dir.Path("isbn.png");
  ASSERT_EQ(Tool("isbn 0-201-37962-7 --text --png " + png), 0);
  const Bitmap a = ReadPng(png);
  ASSERT_FALSE(a.pixels.empty());
  // The first bar of the start guard: where the bars begin.
  const std::size_t x = 11 * kPx;
  std::size_t bars_top = 0;
  while (bars_top < a.height && a.pixels[bars_top * a.width + x] != 0) ++bars_top;
  ASSERT_LT(bars_top, a.height);
  Bitmap band;
  band.width = a.width;
  band.height = bars_top;
  band.pixels.assign(a.pixels.begin(), a.pixels.begin() + static_cast<std::ptrdiff_t>(bars_top * a.width));
  for (std::size_t y = 0; y < bars_top; ++y)
    for (std::size_t xx = 0; xx < a.width; ++xx)
      if (band.pixels[y * a.width + xx] != 255) {
        EXPECT_GE(y, kMargin * kPx);
        EXPECT_LT(y, bars_top - kPx / 2);
        EXPECT_TRUE(xx >= x && xx < x + 95 * kPx) << xx;
      }
  EXPECT_EQ(Ocr(band, "0123456789-BINS", dir), "ISBN978-0-201-37962-4");
}

}  // namespace
