// SPDX-License-Identifier: Apache-2.0
// QR Code symbols read back by four real decoders: zxing-cpp and zbar in
// process, jsQR and zxing-wasm under Node (one process for each whole
// batch). Random texts
// of every mode mix at every version and level, Kanji, Latin-1, UTF-8 under
// ECI 26 and GS1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "decoders.hpp"
#include "kavrel/qrcode.hpp"
#include "kavrel/render.hpp"
#include "qrcode/qr_reader.hpp"
#include "support/temp_dir.hpp"
#include "zxing_wasm.hpp"

namespace kavrel::decode {
namespace {

using kavrel::testing::ReadQr;

// 3 pixels a module, the quiet zone of 4 modules.
render::Bitmap QrPicture(const Matrix& m, int px = 3) {
  render::Bitmap b;
  const std::size_t side = (m.width() + 8) * static_cast<std::size_t>(px);
  b.width = b.height = side;
  b.pixels.assign(side * side, 255);
  for (std::size_t y = 0; y < m.height(); ++y)
    for (std::size_t x = 0; x < m.width(); ++x)
      if (m.dark(x, y))
        for (int dy = 0; dy < px; ++dy)
          for (int dx = 0; dx < px; ++dx) b.pixels[((y + 4) * px + dy) * side + (x + 4) * px + dx] = 0;
  return b;
}

std::optional<std::string> ZxingText(const render::Bitmap& b) {
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryRotate(false);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  return r.text();
}

// A text of about `bytes` bytes made of runs from every mode's characters.
std::string MixedText(std::mt19937& rng, std::size_t bytes) {
  static const std::string kPools[] = {
      "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:", "abcdefghijklmnopqrstuvwxyz!#&'()=?@_{}"};
  std::string t;
  while (t.size() < bytes) {
    const std::string& pool = kPools[rng() % 3];
    const std::size_t run = 1 + rng() % 20;
    for (std::size_t k = 0; k < run && t.size() < bytes; ++k) t += pool[rng() % pool.size()];
  }
  return t;
}

struct Sample {
  std::string text;      // as given to the encoder (UTF-8)
  std::string expected;  // what the decoders give back, as UTF-8
  QrSymbol symbol;
};

std::vector<Sample> Samples() {
  std::vector<Sample> out;
  std::mt19937 rng(18004);
  for (int version = 1; version <= 40; ++version)
    for (int level = 0; level < 4; ++level) {
      // Fill about four fifths of the version with a mix, forced into it.
      const std::size_t room = static_cast<std::size_t>(QrDataCodewords(version, static_cast<QrLevel>(level)));
      const std::string text = MixedText(rng, room * 4 / 5);
      QrSymbol s = EncodeQr(text, {.level = static_cast<QrLevel>(level), .version = version});
      EXPECT_TRUE(s.ok()) << version << " " << level << ": " << s.reason;
      out.push_back({text, text, std::move(s)});
    }
  const std::vector<std::string> texts{
      "https://example.com/a?b=1",
      "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBB"
      "l\xC3\xA9"
      "e",                         // Latin-1, no ECI
      "\xE7\x82\xB9\xE8\x8C\x97",  // Kanji
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88 123456",
      "\xE2\x82\xAC 12,50 \xF0\x9F\x98\x80",        // UTF-8 under ECI 26
      "\xC5\x9E\xC4\xB1k \xC3\xA7ok g\xC3\xBCzel",  // UTF-8 (Turkish)
  };
  for (const std::string& t : texts) out.push_back({t, t, EncodeQr(t)});
  return out;
}

TEST(QrDecode, ZxingAndZbarReadEveryVersionLevelAndCharacterSet) {
  for (const Sample& s : Samples()) {
    ASSERT_TRUE(s.symbol.ok()) << s.symbol.reason;
    const render::Bitmap b = QrPicture(s.symbol.matrix);
    const std::string what =
        std::to_string(s.symbol.version) + "-" + QrLevelLetter(s.symbol.level) + " " + s.text.substr(0, 24);
    EXPECT_EQ(ZxingText(b), s.expected) << "zxing " << what;
    EXPECT_EQ(ZbarRead(b, ZBAR_QRCODE), s.expected) << "zbar " << what;
  }
}

// A Structured Append series: zxing-cpp reads each symbol's place and count
// and joins the series; zbar, finding the whole series side by side in one
// picture, gives the joined text at once.
TEST(QrDecode, StructuredAppendSeriesJoinsAgain) {
  std::mt19937 rng(16);
  std::string utf8;
  for (int i = 0; i < 60; ++i) utf8 += "\xE2\x82\xAC " + std::to_string(i) + " \xC5\x9E\xC4\xB1k, ";
  struct Case {
    std::string text;
    QrOptions options;
    int count;
  };
  const Case cases[] = {
      {MixedText(rng, 4000), {.level = QrLevel::kQ}, 0},                // too long for one symbol at 40-Q
      {MixedText(rng, 600), {.level = QrLevel::kL}, 16},                // the most symbols
      {utf8, {}, 3},                                                    // UTF-8 under ECI 26 in every symbol
      {MixedText(rng, 900), {.level = QrLevel::kM, .version = 12}, 0},  // of one version
  };
  for (const Case& c : cases) {
    const std::vector<QrSymbol> series = EncodeQrStructuredAppend(c.text, c.options, c.count);
    ASSERT_TRUE(series[0].ok()) << series[0].reason;
    ASSERT_GE(series.size(), 2u);
    SCOPED_TRACE(std::to_string(series.size()) + " symbols of " + c.text.substr(0, 24));
    ZXing::Results results;
    // Every picture 3 pixels a module, side by side with their quiet zones.
    std::vector<render::Bitmap> pictures;
    for (std::size_t i = 0; i < series.size(); ++i) {
      pictures.push_back(QrPicture(series[i].matrix));
      const render::Bitmap& b = pictures.back();
      const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                                  ZXing::ImageFormat::Lum);
      const ZXing::Result r = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
      ASSERT_TRUE(r.isValid()) << "symbol " << i;
      EXPECT_EQ(r.sequenceIndex(), static_cast<int>(i));
      EXPECT_EQ(r.sequenceSize(), static_cast<int>(series.size()));
      results.push_back(r);
    }
    EXPECT_EQ(ZXing::MergeStructuredAppendSequence(results).text(), c.text);

    // zbar 0.23 joining a series leaks an iconv descriptor for every ECI
    // after the first, and reads no symbol of a series alone: zxing-cpp's
    // reading stands for a series under an ECI.
    if (series[0].eci != 0) continue;
    render::Bitmap row;
    for (const render::Bitmap& b : pictures) row.width += b.width, row.height = std::max(row.height, b.height);
    row.pixels.assign(row.width * row.height, 255);
    std::size_t left = 0;
    for (const render::Bitmap& b : pictures) {
      for (std::size_t y = 0; y < b.height; ++y)
        std::copy_n(b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width), b.width,
                    row.pixels.begin() + static_cast<std::ptrdiff_t>(y * row.width + left));
      left += b.width;
    }
    EXPECT_EQ(ZbarRead(row, ZBAR_QRCODE), c.text);
  }
}

TEST(QrDecode, Gs1QrReadsAsGs1) {
  const QrSymbol s = EncodeQr("(01)09501101530003(10)ABC123(17)270101", {.gs1 = true});
  ASSERT_TRUE(s.ok());
  const render::Bitmap b = QrPicture(s.matrix);
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  const ZXing::Result r = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  ASSERT_TRUE(r.isValid());
  EXPECT_EQ(r.symbologyIdentifier(), "]Q3");  // FNC1 in first position
  const ZXing::ByteArray& bytes = r.bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "0109501101530003"
            "10ABC123\x1D"
            "17270101");
}

TEST(QrDecode, JsqrReadsTheBatch) {
  const std::filesystem::path modules = KAVREL_JSQR_DIR "/node_modules";
  if (!std::filesystem::exists(modules / "jsqr" / "package.json"))
    GTEST_SKIP() << "jsqr is not installed in " << KAVREL_JSQR_DIR
                 << " (npm could not reach the registry, or there is no npm): the jsQR read-backs are skipped";
  const std::vector<Sample> samples = Samples();
  testing::TempDir dir("qr_jsqr");
  const std::filesystem::path batch = std::filesystem::path(dir.path()) / "batch.bin";
  {
    std::ofstream f(batch, std::ios::binary);
    for (const Sample& s : samples) {
      const render::Bitmap b = QrPicture(s.symbol.matrix);
      const std::uint32_t wh[2] = {static_cast<std::uint32_t>(b.width), static_cast<std::uint32_t>(b.height)};
      for (const std::uint32_t v : wh)
        for (int k = 0; k < 4; ++k) f.put(static_cast<char>((v >> (8 * k)) & 0xFF));
      f.write(reinterpret_cast<const char*>(b.pixels.data()), static_cast<std::streamsize>(b.pixels.size()));
    }
  }
  const std::string command = "node \"" KAVREL_JSQR_SCRIPT "\" \"" + modules.string() + "\" \"" + batch.string() + "\"";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string output;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) output.append(buffer, n);
  ASSERT_EQ(pclose(p), 0) << output;
  std::istringstream lines(output);
  std::string line;
  for (const Sample& s : samples) {
    ASSERT_TRUE(std::getline(lines, line));
    std::string bytes;
    for (std::size_t i = 0; i + 1 < line.size(); i += 2)
      bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
    // jsQR 1.4.0 reads no symbol of version 23-L, zint's neither: its block
    // table is wrong there (23-M, Q and H read).
    if (s.symbol.version == 23 && s.symbol.level == QrLevel::kL) {
      EXPECT_EQ(line, "-") << "jsQR reads 23-L now: drop this exception";
      continue;
    }
    // jsQR gives the bytes of the segments: Latin-1 and Shift JIS as encoded.
    EXPECT_EQ(bytes, ReadQr(s.symbol.matrix)->bytes)
        << "jsqr " << s.symbol.version << "-" << QrLevelLetter(s.symbol.level) << " " << s.text.substr(0, 24);
  }
}

// zxing-wasm, a newer zxing-cpp built for WebAssembly, under Node: the same
// batch as PNG files, in one run, every version and level among them.
TEST(QrDecode, ZxingWasmReadsTheBatch) {
  if (!ZxingWasmInstalled())
    GTEST_SKIP() << "zxing-wasm is not installed in " << KAVREL_ZXING_WASM_DIR
                 << " (npm could not reach the registry, or there is no npm): its read-backs are skipped";
  const std::vector<Sample> samples = Samples();
  std::vector<render::Bitmap> pictures;
  for (const Sample& s : samples) pictures.push_back(QrPicture(s.symbol.matrix));
  testing::TempDir dir("qr_zxing_wasm");
  const auto readings = ZxingWasmRead(pictures, "--formats=QRCode", dir.path());
  ASSERT_TRUE(readings);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    SCOPED_TRACE(::testing::Message() << s.symbol.version << "-" << QrLevelLetter(s.symbol.level) << " "
                                      << s.text.substr(0, 24));
    ASSERT_TRUE((*readings)[i]);
    // The bytes of the segments: Latin-1 and Shift JIS as encoded.
    EXPECT_EQ((*readings)[i]->bytes, ReadQr(s.symbol.matrix)->bytes);
  }
}

}  // namespace
}  // namespace kavrel::decode
