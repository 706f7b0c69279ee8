// SPDX-License-Identifier: Apache-2.0
// Micro QR symbols drawn by the renderer, as the tool's --png draws them,
// read back by zxing-cpp in process and by zxing-wasm under Node: random
// texts of every mode mix in every symbol at every level and under every
// mask, Kanji and Latin-1. (zbar reads no Micro QR, and jsQR neither.)
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "decoders.hpp"
#include "kavrel/qrcode.hpp"
#include "qrcode/micro_reader.hpp"
#include "support/temp_dir.hpp"
#include "zxing_wasm.hpp"

namespace kavrel::decode {
namespace {

std::optional<std::string> ZxingMicroText(const render::Bitmap& b) {
  if (b.pixels.empty()) return std::nullopt;
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::MicroQRCode);
  hints.setTryRotate(false);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  return r.text();
}

// The picture at 4 pixels a module with Micro QR's quiet zone of 2 modules.
render::Bitmap MicroPicture(const Matrix& m) {
  return render::RenderBitmap(Symbology::kDataMatrix, m, {.module_px = 4, .quiet = kMicroQrQuiet});
}

struct Sample {
  std::string text;  // UTF-8, as the decoders give it back
  QrSymbol symbol;
};

// Random texts of every mode mix, from a quarter of the symbol's bits to
// nearly all of them, in every symbol at every level and under every mask;
// Kanji and Latin-1.
std::vector<Sample> Samples() {
  std::mt19937 rng(18004);
  const std::string pools[] = {
      "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:", "abcdefghijklmnopqrstuvwxyz!#&'()=?@_{}"};
  std::vector<Sample> out;
  for (int version = 1; version <= 4; ++version)
    for (int level = 0; level < 3; ++level) {
      const int bits = MicroQrDataBits(version, static_cast<QrLevel>(level));
      if (bits == 0) continue;
      for (int mask = 0; mask < 4; ++mask)
        for (int k = 0; k < 6; ++k) {
          // Runs from the pools the symbol takes, grown while they fit.
          std::string text, next;
          for (;;) {
            const std::string& pool = pools[version == 1 ? 0 : version == 2 ? rng() % 2 : rng() % 3];
            next = text;
            for (int run = 1 + static_cast<int>(rng() % 6); run > 0; --run) next += pool[rng() % pool.size()];
            const QrSymbol s = EncodeMicroQr(next, {.level = static_cast<QrLevel>(level), .version = version});
            if (!s.ok() || s.data_bits * 6 > static_cast<std::size_t>(bits) * (k + 1)) break;
            text = next;
          }
          if (text.empty()) text = "7";
          out.push_back(
              {text, EncodeMicroQr(text, {.level = static_cast<QrLevel>(level), .version = version, .mask = mask})});
        }
    }
  for (const std::string& text : {std::string("\xE7\x82\xB9\xE8\x8C\x97"),        // Kanji
                                  std::string("\xE6\x97\xA5\xE6\x9C\xAC 12345"),  // Kanji and digits
                                  std::string("caf\xC3\xA9 cr\xC3\xA8me")})       // Latin-1 without ECI
    out.push_back({text, EncodeMicroQr(text)});
  return out;
}

TEST(MicroQrDecode, ZxingReadsEverySymbolLevelAndMask) {
  const std::vector<Sample> samples = Samples();
  EXPECT_EQ(samples.size(), 8u * 4 * 6 + 3);
  for (const Sample& s : samples) {
    ASSERT_TRUE(s.symbol.ok()) << s.text << ": " << s.symbol.reason;
    EXPECT_EQ(ZxingMicroText(MicroPicture(s.symbol.matrix)), s.text)
        << "M" << s.symbol.version << "-" << QrLevelLetter(s.symbol.level) << " mask " << s.symbol.mask << ": "
        << s.text;
  }
}

// zxing-wasm, a newer zxing-cpp built for WebAssembly, under Node: the same
// samples as PNG files, in one run. Read as pure pictures (one symbol,
// square to the pixels): zxing-wasm 3.1.8's search for a Micro QR symbol
// misses about one in twenty short M2 and M3 symbols, zint's identical ones
// too (M2-L "C" under mask 1 is one), and reads them all as pure pictures.
TEST(MicroQrDecode, ZxingWasmReadsTheBatch) {
  if (!ZxingWasmInstalled())
    GTEST_SKIP() << "zxing-wasm is not installed in " << KAVREL_ZXING_WASM_DIR
                 << " (npm could not reach the registry, or there is no npm): its read-backs are skipped";
  const std::vector<Sample> samples = Samples();
  std::vector<render::Bitmap> pictures;
  for (const Sample& s : samples) pictures.push_back(MicroPicture(s.symbol.matrix));
  kavrel::testing::TempDir dir("microqr-zxing-wasm");
  const auto readings = ZxingWasmRead(pictures, "--formats=MicroQRCode --pure", dir.path());
  ASSERT_TRUE(readings);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    SCOPED_TRACE("M" + std::to_string(s.symbol.version) + "-" + QrLevelLetter(s.symbol.level) + " " + s.text);
    ASSERT_TRUE((*readings)[i]);
    EXPECT_EQ((*readings)[i]->identifier, "]Q1");
    // The bytes of the segments: Kanji as Shift JIS, Latin-1 as it is.
    EXPECT_EQ((*readings)[i]->bytes, kavrel::testing::ReadMicroQr(s.symbol.matrix)->bytes);
  }
}

}  // namespace
}  // namespace kavrel::decode
