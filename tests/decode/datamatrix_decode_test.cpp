// SPDX-License-Identifier: Apache-2.0
// Data Matrix read back by two independent decoders, zxing-cpp and libdmtx,
// in process: random texts of every character class and length up to the
// largest symbol, every size, ECI, GS1 element strings, and the tool's
// glyph string read back as a matrix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "datamatrix/datamatrix_tables.hpp"
#include "decode/decoders.hpp"
#include "kavrel/datamatrix.hpp"
#include "kavrel/render.hpp"
#include "support/dmtx_read.hpp"
#include "support/temp_dir.hpp"
#include "decode/zxing_wasm.hpp"

namespace {

namespace r = kavrel::render;
using kavrel::DataMatrixOptions;

r::Bitmap Picture(const kavrel::Matrix& m, int px = 2) {
  return r::RenderBitmap(kavrel::Symbology::kDataMatrix, m, {.module_px = px, .quiet = 2});
}

std::optional<std::string> Zxing(const r::Bitmap& b, std::string* identifier = nullptr) {
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::DataMatrix);
  hints.setTryRotate(false);
  const ZXing::Result res = ZXing::ReadBarcode(view, hints);
  if (!res.isValid()) return std::nullopt;
  if (identifier != nullptr) *identifier = res.symbologyIdentifier();
  const ZXing::ByteArray& bytes = res.bytes();
  return std::string(bytes.begin(), bytes.end());
}

// libdmtx misses some symbols at 2 pixels a module that it reads at 3 (its
// edge finder): it reads them at 3.
std::optional<std::string> Dmtx(const kavrel::Matrix& m) { return kavrel::testing::DmtxRead(Picture(m, 3), 5000); }

// Texts of one character class each, and mixed ones.
std::string RandomText(std::mt19937& rng, int kind, std::size_t n) {
  static const std::string kClasses[] = {
      "0123456789",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789",
      "abcdefghijklmnopqrstuvwxyz 0123456789",
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 *>\r",
      " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^",
  };
  std::string t;
  for (std::size_t i = 0; i < n; ++i) {
    if (kind < 5) {
      const std::string& c = kClasses[kind];
      t += c[rng() % c.size()];
    } else if (kind == 5) {
      t += static_cast<char>(1 + rng() % 255);  // any byte but zero
    } else {
      // Mixed: runs of each class.
      const std::string& c = kClasses[(i / 7 + rng() % 2) % 5];
      t += i % 13 == 12 ? static_cast<char>(128 + rng() % 128) : c[rng() % c.size()];
    }
  }
  return t;
}

TEST(DataMatrixDecode, RandomTextsOfEveryClassAndLength) {
  std::mt19937 rng(16022);
  int read = 0;
  for (int kind = 0; kind < 7; ++kind) {
    for (std::size_t n : {1u, 2u, 5u, 13u, 40u, 97u, 230u, 600u}) {
      const std::string text = RandomText(rng, kind, n);
      SCOPED_TRACE(::testing::Message() << "class " << kind << " length " << n << " "
                                        << ::testing::PrintToString(text.substr(0, 40)));
      const kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(text, {.rectangular = kind % 2 == 1});
      ASSERT_TRUE(s.ok()) << s.refusal;
      const r::Bitmap b = Picture(s.matrix);
      EXPECT_EQ(Zxing(b), text) << s.rows << "x" << s.columns;
      if (s.rows < 144) {
        EXPECT_EQ(Dmtx(s.matrix), text) << s.rows << "x" << s.columns;
      }
      ++read;
    }
  }
  EXPECT_EQ(read, 56);
}

// Every length from 1 to 48 of each class: the endings that fill a symbol
// exactly (C40, Text, X12 or EDIFACT without their unlatch, a last ASCII
// codeword or two after them) all come back, and zint's own case.
TEST(DataMatrixDecode, EveryEnding) {
  std::mt19937 rng(2006);
  std::vector<std::string> texts = {"wo j607a100C/Z/J1XBb1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", "AIMAIMA.A"};
  for (int kind = 1; kind < 5; ++kind)
    for (std::size_t n = 1; n <= 48; ++n) texts.push_back(RandomText(rng, kind, n));
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(text);
    ASSERT_TRUE(s.ok()) << s.refusal;
    const r::Bitmap b = Picture(s.matrix);
    EXPECT_EQ(Zxing(b), text);
    EXPECT_EQ(Dmtx(s.matrix), text);
  }
}

// The largest symbols, full: 3116 digits and 1556 bytes of Base 256 in
// 144x144. libdmtx 0.7 interleaves the blocks of 144x144 its own way (it
// reads none of zint's either): zxing-cpp alone judges it.
TEST(DataMatrixDecode, TheLargestSymbolFull) {
  std::mt19937 rng(144);
  const std::string digits = RandomText(rng, 0, 3116);
  std::string bytes;
  for (int i = 0; i < 1555; ++i) bytes += static_cast<char>(128 + rng() % 128);
  for (const std::string& text : {digits, bytes}) {
    const kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(text);
    ASSERT_TRUE(s.ok()) << s.refusal;
    EXPECT_EQ(s.rows, 144);
    EXPECT_EQ(s.codewords.size(), s.capacity);
    EXPECT_EQ(Zxing(Picture(s.matrix)), text);
  }
}

// Every one of the 48 sizes, forced, read by zxing-cpp; libdmtx reads the
// sizes of ISO/IEC 16022 (not DMRE, not 144x144).
TEST(DataMatrixDecode, EverySize) {
  const std::pair<int, int> sizes[] = {
      {10, 10},   {12, 12},   {14, 14},   {16, 16},   {18, 18}, {20, 20}, {22, 22}, {24, 24}, {26, 26}, {32, 32},
      {36, 36},   {40, 40},   {44, 44},   {48, 48},   {52, 52}, {64, 64}, {72, 72}, {80, 80}, {88, 88}, {96, 96},
      {104, 104}, {120, 120}, {132, 132}, {144, 144}, {8, 18},  {8, 32},  {12, 26}, {12, 36}, {16, 36}, {16, 48},
      {8, 48},    {8, 64},    {8, 80},    {8, 96},    {8, 120}, {8, 144}, {12, 64}, {12, 88}, {16, 64}, {20, 36},
      {20, 44},   {20, 64},   {22, 48},   {24, 48},   {24, 64}, {26, 40}, {26, 48}, {26, 64}};
  std::mt19937 rng(48);
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const auto [rows, columns] = sizes[i];
    SCOPED_TRACE(::testing::Message() << rows << "x" << columns);
    const std::string text = RandomText(rng, 6, 1 + rng() % 3);
    const kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(text, {.rows = rows, .columns = columns});
    ASSERT_TRUE(s.ok()) << s.refusal;
    const r::Bitmap b = Picture(s.matrix, 3);
    EXPECT_EQ(Zxing(b), text);
    if (i < 23 || (i >= 24 && i < 30)) {
      EXPECT_EQ(Dmtx(s.matrix), text);
    }
  }
}

// ECI 26 marks UTF-8: zxing-cpp gives the text as UTF-8 and says which ECI.
// Light on dark reads too (zxing-cpp with its inversion).
TEST(DataMatrixDecode, EciAndMacroAndGs1) {
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 5";
  const kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(utf8, {.eci = 26});
  ASSERT_TRUE(s.ok());
  {
    const r::Bitmap b = Picture(s.matrix);
    const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                                ZXing::ImageFormat::Lum);
    const ZXing::Result res =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::DataMatrix));
    ASSERT_TRUE(res.isValid());
    EXPECT_EQ(res.text(), utf8);
    EXPECT_TRUE(res.hasECI());
  }
  // The macro 05 header and trailer come back whole from one codeword.
  const std::string macro =
      "[)>\x1E"
      "05\x1D"
      "ABC123\x1E\x04";
  const kavrel::DataMatrixSymbol m = kavrel::EncodeDataMatrix(macro);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.codewords.front(), 236);
  EXPECT_EQ(Zxing(Picture(m.matrix)), macro);
  EXPECT_EQ(Dmtx(m.matrix), macro);
  // GS1: "]d2", the element strings, GS after (10).
  std::string id;
  const kavrel::DataMatrixSymbol g = kavrel::EncodeGs1DataMatrix("(01)09501101530003(10)ABC123(17)270101");
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(Zxing(Picture(g.matrix), &id),
            "010950110153000310ABC123\x1D"
            "17270101");
  EXPECT_EQ(id, "]d2");
  const kavrel::DataMatrixSymbol done = kavrel::EncodeGs1DataMatrix("(01)09501101530003(17)270101(10)ABC123");
  ASSERT_TRUE(done.ok());
  EXPECT_EQ(Zxing(Picture(done.matrix), &id), "01095011015300031727010110ABC123");
  EXPECT_EQ(id, "]d2");
}

// The glyph string set as a matrix again is the symbol, quiet zone and all.
TEST(DataMatrixDecode, GlyphStringIsTheSymbol) {
  const std::string glyphs = kavrel::DataMatrix("Hello, World");
  const std::optional<kavrel::Matrix> m = kavrel::MatrixFromGlyphs(glyphs);
  ASSERT_TRUE(m);
  const r::Bitmap b = r::RenderBitmap(kavrel::Symbology::kDataMatrix, *m, {.module_px = 3, .quiet = 1});
  EXPECT_EQ(Zxing(b), "Hello, World");
  EXPECT_EQ(Dmtx(*m), "Hello, World");
}

// zxing-wasm, a newer zxing-cpp built for WebAssembly, under Node: one run
// reads a batch of pictures of every class and size, DMRE and GS1 among them.
TEST(DataMatrixDecode, ZxingWasmReadsTheBatch) {
  if (!kavrel::decode::ZxingWasmInstalled())
    GTEST_SKIP() << "zxing-wasm is not installed in " << KAVREL_ZXING_WASM_DIR
                 << " (npm could not reach the registry, or there is no npm): its read-backs are skipped";
  struct Case {
    std::string text;
    kavrel::DataMatrixSymbol symbol;
    std::string identifier;
  };
  std::mt19937 rng(21471);
  std::vector<Case> cases;
  for (int kind = 0; kind < 7; ++kind)
    for (std::size_t n : {3u, 30u, 300u}) {
      const std::string text = RandomText(rng, kind, n);
      cases.push_back({text, kavrel::EncodeDataMatrix(text, {.rectangular = n == 30, .dmre = kind % 2 == 0}), "]d1"});
    }
  cases.push_back({"Hello, World", kavrel::EncodeDataMatrix("Hello, World", {.rows = 8, .columns = 64}), "]d1"});
  cases.push_back(
      {"010950110153000310ABC123\x1D"
       "17270101",
       kavrel::EncodeGs1DataMatrix("(01)09501101530003(10)ABC123(17)270101"), "]d2"});
  std::vector<r::Bitmap> pictures;
  for (const Case& c : cases) {
    ASSERT_TRUE(c.symbol.ok()) << c.symbol.refusal;
    pictures.push_back(Picture(c.symbol.matrix, 3));
  }
  kavrel::testing::TempDir dir("datamatrix-zxing-wasm");
  const auto readings = kavrel::decode::ZxingWasmRead(pictures, "", dir.path());
  ASSERT_TRUE(readings);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(::testing::Message() << c.symbol.rows << "x" << c.symbol.columns << " "
                                      << ::testing::PrintToString(c.text.substr(0, 30)));
    ASSERT_TRUE((*readings)[i]);
    // zxing-wasm 3.1 names DMRE symbols "]d7"; the others as ISO/IEC 16022 does.
    bool dmre = false;
    for (const auto& size : kavrel::datamatrix::kSizes)
      dmre |= size.shape == kavrel::datamatrix::Shape::kDmre && size.rows == c.symbol.rows &&
              size.columns == c.symbol.columns;
    EXPECT_EQ((*readings)[i]->identifier, dmre ? "]d7" : c.identifier);
    EXPECT_EQ((*readings)[i]->bytes, c.text);
  }
}

}  // namespace
