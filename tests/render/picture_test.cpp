// SPDX-License-Identifier: Apache-2.0
// Pictures of patterns: the bitmap's geometry, the PNG file read back through
// libpng, and the bars of the SVG path read back.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>

#include "kavrel/render.hpp"

namespace {

namespace r = kavrel::render;
using kavrel::Symbology;

kavrel::Pattern Draw(Symbology s, std::string_view glyphs) {
  kavrel::PatternResult p = kavrel::DrawPattern(s, glyphs);
  EXPECT_TRUE(p.ok());
  return p.pattern;
}

// The modules of one pixel row of a bitmap: '1' where the first pixel of a
// module is black. Checks that every module is module_px pixels of one colour.
std::string RowModules(const r::Bitmap& b, std::size_t y, std::size_t px) {
  std::string out;
  for (std::size_t x = 0; x < b.width; x += px) {
    const std::uint8_t v = b.pixels[y * b.width + x];
    for (std::size_t k = 1; k < px; ++k) EXPECT_EQ(b.pixels[y * b.width + x + k], v) << "x " << x + k;
    out += v == 0 ? '1' : '0';
  }
  return out;
}

TEST(Bitmap, Geometry) {
  const kavrel::Pattern p = Draw(Symbology::kEan13, ".0D63LE/===C=;.");
  const r::Bitmap b = r::RenderBitmap(Symbology::kEan13, p, {.module_px = 2, .height = 20, .margin = 3});
  EXPECT_EQ(b.width, (11 + 95 + 7) * 2u);  // EAN-13 quiet zones 11 and 7
  EXPECT_EQ(b.height, (3 + 20 + 3) * 2u);
  const std::string bars = std::string(11, '0') + p.ToModuleString() + std::string(7, '0');
  for (std::size_t y = 0; y < b.height; ++y) {
    const bool in_bars = y >= 6 && y < 46;
    EXPECT_EQ(RowModules(b, y, 2), in_bars ? bars : std::string(113, '0')) << "row " << y;
  }
}

// POSTNET half bars stand on the baseline at two fifths of the full height.
TEST(Bitmap, PostNetHalfBars) {
  const kavrel::Pattern p = Draw(Symbology::kPostNet, "*1*");
  const r::Bitmap b = r::RenderBitmap(Symbology::kPostNet, p, {.module_px = 1, .height = 10, .quiet = 1, .margin = 0});
  ASSERT_EQ(b.height, 10u);
  for (std::size_t y = 0; y < 10; ++y) {
    const std::string half = y >= 6 ? "1" : "0";
    EXPECT_EQ(RowModules(b, y, 1),
              "0"
              "10" +
                  half + "0" + half + "0" + half +
                  "0"
                  "1010"
                  "1"
                  "0")
        << "row " << y;
  }
}

TEST(Bitmap, OptionsOutOfRange) {
  const kavrel::Pattern p = Draw(Symbology::kCode39, "*A*");
  struct Case {
    const char* name;
    r::RenderOptions options;
  };
  const Case bad[] = {
      {"module 0", {.module_px = 0}}, {"module 101", {.module_px = 101}}, {"height -1", {.height = -1}},
      {"quiet -2", {.quiet = -2}},    {"margin -1", {.margin = -1}},      {"dpi 0", {.dpi = 0}},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(r::RenderBitmap(Symbology::kCode39, p, c.options), std::invalid_argument);
    EXPECT_THROW(r::RenderSvg(Symbology::kCode39, p, c.options), std::invalid_argument);
  }
}

// A picture beyond the pixel limit is refused before anything is allocated,
// also when the widths of the pattern alone would overflow.
TEST(Bitmap, TooLarge) {
  kavrel::Pattern wide;
  wide.elements = {
      {kavrel::Ink::kBar, 0xFFFFFFFFu}, {kavrel::Ink::kSpace, 0xFFFFFFFFu}, {kavrel::Ink::kBar, 0xFFFFFFFFu}};
  EXPECT_THROW(r::RenderBitmap(Symbology::kCode128, wide, {.module_px = 100}), std::length_error);
  const kavrel::Pattern p = Draw(Symbology::kCode39, std::string(2000, 'W'));
  EXPECT_THROW(r::RenderBitmap(Symbology::kCode39, p, {.module_px = 100, .height = 10000}), std::length_error);
}

struct PngRead {
  png_uint_32 width = 0, height = 0, res_x = 0;
  int bit_depth = 0, color_type = 0, unit = 0;
  std::vector<std::uint8_t> pixels;
};

// Reads a PNG file from memory with libpng's simplified API and its info.
PngRead ReadPng(const std::vector<std::uint8_t>& file) {
  PngRead out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0);
  image.format = PNG_FORMAT_GRAY;
  out.width = image.width;
  out.height = image.height;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr), 0);
  png_image_free(&image);

  // The pHYs chunk: find it by name and read its first field.
  static constexpr std::uint8_t kPhys[] = {'p', 'H', 'Y', 's'};
  for (std::size_t i = 8; i + 12 <= file.size();) {
    const std::size_t len =
        std::size_t{file[i]} << 24 | std::size_t{file[i + 1]} << 16 | std::size_t{file[i + 2]} << 8 | file[i + 3];
    if (std::memcmp(&file[i + 4], kPhys, 4) == 0 && i + 8 + 9 <= file.size()) {
      const std::uint8_t* d = &file[i + 8];
      out.res_x = png_uint_32{d[0]} << 24 | png_uint_32{d[1]} << 16 | png_uint_32{d[2]} << 8 | d[3];
      out.unit = d[8];
    }
    i += 12 + len;
  }
  return out;
}

TEST(Png, ReadsBackTheBitmap) {
  const kavrel::Pattern p = Draw(Symbology::kCode128, "%\"$!#'#!'##%f%f')!1");
  const r::Bitmap b = r::RenderBitmap(Symbology::kCode128, p, {.module_px = 3});
  const PngRead png = ReadPng(r::EncodePng(b, 600));
  EXPECT_EQ(png.width, b.width);
  EXPECT_EQ(png.height, b.height);
  EXPECT_EQ(png.pixels, b.pixels);
  EXPECT_EQ(png.res_x, 23622u);  // 600 dpi in pixels per metre
  EXPECT_EQ(png.unit, PNG_RESOLUTION_METER);
}

// Black and white is written 1 bit a pixel, rows of a width that is no
// multiple of 8 included; a grey pixel keeps 8-bit grey, also one in a row
// below rows that repeat (which are packed once and copied). Either reads
// back as the bitmap.
TEST(Png, BitDepthFollowsThePixels) {
  const std::vector<std::uint8_t> two_tone = {0,   255, 255, 0,   0,   0, 255, 0, 255, 255, 255,
                                              255, 0,   0,   255, 255, 0, 255, 0, 0,   0,   0};
  std::vector<std::uint8_t> grey = two_tone;
  grey[5] = 128;
  std::vector<std::uint8_t> repeated;  // the first row four times, the last one with a grey pixel
  for (int i = 0; i < 4; ++i) repeated.insert(repeated.end(), two_tone.begin(), two_tone.begin() + 11);
  std::vector<std::uint8_t> grey_below = repeated;
  grey_below[3 * 11 + 10] = 254;
  const struct {
    const char* name;
    std::vector<std::uint8_t> pixels;
    int depth;
  } cases[] = {{"black and white", two_tone, 1},
               {"grey", grey, 8},
               {"rows that repeat", repeated, 1},
               {"grey below rows that repeat", grey_below, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const r::Bitmap b{.width = 11, .height = c.pixels.size() / 11, .pixels = c.pixels};
    const std::vector<std::uint8_t> file = r::EncodePng(b, 300);
    ASSERT_GT(file.size(), 25u);
    EXPECT_EQ(file[24], c.depth);  // IHDR's bit depth
    EXPECT_EQ(ReadPng(file).pixels, b.pixels);
  }
  // Every value between black and white is grey.
  for (int v = 1; v < 255; ++v) {
    r::Bitmap b{.width = 9, .height = 1, .pixels = std::vector<std::uint8_t>(9, 255)};
    b.pixels[8] = static_cast<std::uint8_t>(v);
    EXPECT_EQ(r::EncodePng(b, 300)[24], 8) << v;
  }
}

TEST(Png, RefusesWhatIsNoBitmap) {
  EXPECT_THROW(r::EncodePng(r::Bitmap{}, 300), std::invalid_argument);
  r::Bitmap short_pixels{.width = 4, .height = 4, .pixels = std::vector<std::uint8_t>(15)};
  EXPECT_THROW(r::EncodePng(short_pixels, 300), std::invalid_argument);
  r::Bitmap one{.width = 1, .height = 1, .pixels = {0}};
  EXPECT_THROW(r::EncodePng(one, 0), std::invalid_argument);
}

// The bars of the SVG path, read back as modules, are the pattern's.
TEST(Svg, PathHoldsThePattern) {
  struct Case {
    const char* name;
    Symbology symbology;
    std::string glyphs;
  };
  const Case cases[] = {
      {"UPC-E", Symbology::kUpcE, ".H2IF61-"},
      {"Codabar", Symbology::kCodabar, "A40156+B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kavrel::Pattern p = Draw(c.symbology, c.glyphs);
    const std::string svg = r::RenderSvg(c.symbology, p, {.height = 40, .quiet = 5});
    const std::regex bar(R"(M(\d+) (\d+)h(\d+)v(\d+)h-(\d+)z)");
    std::string modules(p.modules() + 10, '0');
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it) {
      const std::size_t x = std::stoul((*it)[1]), w = std::stoul((*it)[3]), h = std::stoul((*it)[4]);
      EXPECT_EQ(std::stoul((*it)[2]) + h, 2u + 40u);  // every bar stands on the baseline
      ASSERT_LE(x + w, modules.size());
      modules.replace(x, w, w, h == 40 ? '1' : 'h');
    }
    EXPECT_EQ(modules, "00000" + p.ToModuleString() + "00000");
  }
}

// POSTNET pictures have the USPS geometry when a module (a bar's width) is
// 0.020 inch: bars 0.020 ± 0.005 inch wide, 22 ± 2 to the inch, full bars
// 0.125 ± 0.010 inch and half bars 0.050 ± 0.010 inch tall, quiet zones of
// 1/8 inch at least. The SVG holds it exactly, the bitmap to whole pixels.
TEST(Picture, PostNetHasTheUspsGeometry) {
  struct Bar {
    double x, width, height;  // inches
  };
  auto check = [](const std::vector<Bar>& bars, double picture_width, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(bars.size(), 2u + 5 * 6);  // "*123455*"
    for (std::size_t i = 0; i < bars.size(); ++i) {
      EXPECT_NEAR(bars[i].width, 0.020, 0.005) << "bar " << i;
      EXPECT_TRUE(std::abs(bars[i].height - 0.125) <= 0.010 || std::abs(bars[i].height - 0.050) <= 0.010)
          << "bar " << i << ": " << bars[i].height;
      if (i > 0) {
        EXPECT_NEAR(1 / (bars[i].x - bars[i - 1].x), 22, 2) << "bars to the inch at " << i;
      }
    }
    EXPECT_GE(bars.front().x, 0.125 - 1e-9);
    EXPECT_GE(picture_width - (bars.back().x + bars.back().width), 0.125 - 0.02 - 1e-9);
  };
  const kavrel::Pattern p = Draw(Symbology::kPostNet, "*123455*");
  for (int dpi : {300, 600}) {
    // A module of 0.020 inch at this resolution.
    const int px = dpi / 50;
    const r::Bitmap b = r::RenderBitmap(Symbology::kPostNet, p, {.module_px = px, .margin = 0, .dpi = dpi});
    std::vector<Bar> bars;
    for (std::size_t x = 0; x < b.width; ++x) {
      const std::size_t bottom = (b.height - 1) * b.width;
      if (b.pixels[bottom + x] != 0 || (x > 0 && b.pixels[bottom + x - 1] == 0)) continue;
      std::size_t end = x, top = b.height - 1;
      while (end < b.width && b.pixels[bottom + end] == 0) ++end;
      while (top > 0 && b.pixels[(top - 1) * b.width + x] == 0) --top;
      bars.push_back({double(x) / dpi, double(end - x) / dpi, double(b.height - top) / dpi});
    }
    check(bars, double(b.width) / dpi, dpi == 300 ? "bitmap at 300 dpi" : "bitmap at 600 dpi");
  }
  const std::string svg = r::RenderSvg(Symbology::kPostNet, p, {.module_px = 6, .margin = 0, .dpi = 300});
  const std::regex box(R"re(viewBox="0 0 (\d+) (\d+)")re"), bar(R"(M(\d+) (\d+)h(\d+)v(\d+)h-(\d+)z)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, box));
  const double unit = 0.020 / 240;  // a module is 240 units of the view box
  std::vector<Bar> bars;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it)
    bars.push_back({std::stod((*it)[1]) * unit, std::stod((*it)[3]) * unit, std::stod((*it)[4]) * unit});
  check(bars, std::stod(m[1]) * unit, "SVG");
  EXPECT_NE(svg.find("width=\"" + std::to_string(std::stoul(m[1]) * 0.508 / 240).substr(0, 5)), std::string::npos)
      << "the printed width, a module of 0.508 mm";
}

TEST(Svg, SizeAndText) {
  const kavrel::Pattern p = Draw(Symbology::kCode39, "*A*");
  const std::string svg =
      r::RenderSvg(Symbology::kCode39, p, {.module_px = 3, .dpi = 300, .text = "a<b&\"c\"\x01\xE9"});
  // 3 pixels at 300 dpi: 0.254 mm a module; 3 * 16 - 1 + 20 modules wide.
  EXPECT_NE(svg.find("width=\"17.0180mm\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("viewBox=\"0 0 67 "), std::string::npos);
  // The text is drawn as outlines: none of its bytes reaches the document,
  // which holds the ground, the bars' path and the text's.
  EXPECT_EQ(svg.find("<text"), std::string::npos) << svg;
  EXPECT_EQ(svg.find_first_of("\x01\xE9&"), std::string::npos) << svg;
  EXPECT_EQ(std::count(svg.begin(), svg.end(), '<'), 6) << svg;  // <?xml, <svg, <rect, two <path, </svg>
  const std::string plain = r::RenderSvg(Symbology::kCode39, p);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '<'), 5) << plain;
}

}  // namespace
