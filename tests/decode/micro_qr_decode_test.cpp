// SPDX-License-Identifier: Apache-2.0
// Micro QR symbols drawn by the renderer, as the tool's --png draws them,
// read back by zxing-cpp: random texts of every mode mix in every symbol at
// every level and under every mask, Kanji and Latin-1. (zbar reads no Micro
// QR, and jsQR neither.)
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "decoders.hpp"
#include "kavrel/qrcode.hpp"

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

TEST(MicroQrDecode, ZxingReadsEverySymbolLevelAndMask) {
  std::mt19937 rng(18004);
  const std::string pools[] = {
      "0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 $%*+-./:", "abcdefghijklmnopqrstuvwxyz!#&'()=?@_{}"};
  int read = 0;
  for (int version = 1; version <= 4; ++version)
    for (int level = 0; level < 3; ++level) {
      const int bits = MicroQrDataBits(version, static_cast<QrLevel>(level));
      if (bits == 0) continue;
      for (int mask = 0; mask < 4; ++mask)
        for (int k = 0; k < 6; ++k) {
          // A mix of runs of about a quarter of the symbol's bits, grown
          // while it still fits the symbol.
          std::string text, next;
          for (;;) {
            const std::string& pool = pools[version == 1 ? 0 : version == 2 ? rng() % 2 : rng() % 3];
            next = text;
            for (int run = 1 + static_cast<int>(rng() % 6); run > 0; --run) next += pool[rng() % pool.size()];
            const QrSymbol s = EncodeMicroQr(next, {.level = static_cast<QrLevel>(level), .version = version});
            if (!s.ok() || s.data_bits * 4 > static_cast<std::size_t>(bits) * (k + 1)) break;
            text = next;
          }
          if (text.empty()) text = "7";
          const QrSymbol s =
              EncodeMicroQr(text, {.level = static_cast<QrLevel>(level), .version = version, .mask = mask});
          ASSERT_TRUE(s.ok()) << text << ": " << s.reason;
          EXPECT_EQ(ZxingMicroText(MicroPicture(s.matrix)), text) << "M" << version << "-"
                                                                  << "LMQ"[level] << " mask " << mask << ": " << text;
          ++read;
        }
    }
  EXPECT_EQ(read, 8 * 4 * 6);
  for (const std::string& text : {std::string("\xE7\x82\xB9\xE8\x8C\x97"),        // Kanji
                                  std::string("\xE6\x97\xA5\xE6\x9C\xAC 12345"),  // Kanji and digits
                                  std::string("caf\xC3\xA9 cr\xC3\xA8me")}) {     // Latin-1 without ECI
    const QrSymbol s = EncodeMicroQr(text);
    ASSERT_TRUE(s.ok()) << s.reason;
    EXPECT_EQ(ZxingMicroText(MicroPicture(s.matrix)), text);
  }
}

}  // namespace
}  // namespace kavrel::decode
