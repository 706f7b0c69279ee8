// SPDX-License-Identifier: Apache-2.0
// Real decoders, in process, reading rendered symbols back: zxing-cpp and
// zbar. Each returns the bytes it read, or nothing when it read no symbol.
#ifndef KAVREL_TESTS_DECODE_DECODERS_HPP
#define KAVREL_TESTS_DECODE_DECODERS_HPP

// zbar first: zxing-cpp defines macros that clash with zbar's C++ headers.
#include <zbar.h>
#include <ZXing/ReadBarcode.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/render.hpp"
#include "support/texts.hpp"

namespace kavrel::decode {

// zbar's C interface lives in namespace zbar when compiled as C++.
using namespace zbar;

// The picture the round trips decode: 2 pixels a module, bars of 10 modules,
// the symbology's own quiet zones.
inline render::Bitmap Picture(kavrel::Symbology s, std::string_view glyphs, int wide = 3) {
  const kavrel::PatternResult p = kavrel::DrawPattern(s, glyphs, {.wide = wide});
  if (!p.ok()) return {};
  return render::RenderBitmap(s, p.pattern, {.module_px = 2, .height = 10, .margin = 2});
}

struct ZxingOptions {
  bool code39_extended = false;
  bool code39_check = false;
  bool require_add_on = false;  // EAN/UPC: read only a symbol with its add-on, as "digits add-on"
};

inline std::optional<std::string> ZxingRead(const render::Bitmap& b, ZXing::BarcodeFormat format,
                                            const ZxingOptions& o = {}) {
  if (b.pixels.empty()) return std::nullopt;
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(format);
  hints.setTryRotate(false);
  hints.setTryCode39ExtendedMode(o.code39_extended);
  hints.setValidateCode39CheckSum(o.code39_check);
  if (o.require_add_on) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  // The main digits and the add-on come joined by a space in the text only.
  if (o.require_add_on) return r.text();
  const ZXing::ByteArray& bytes = r.bytes();
  return std::string(bytes.begin(), bytes.end());
}

struct ZbarConfig {
  zbar_config_t config;
  int value;
};

// zbar with only the one symbology enabled, and the settings given.
inline std::optional<std::string> ZbarRead(const render::Bitmap& b, zbar_symbol_type_t type,
                                           std::initializer_list<ZbarConfig> configs = {}) {
  if (b.pixels.empty()) return std::nullopt;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
  // zbar finds a UPC-A symbol as an EAN-13 one and then reports it as UPC-A.
  if (type == ZBAR_UPCA) zbar_image_scanner_set_config(scanner, ZBAR_EAN13, ZBAR_CFG_ENABLE, 1);
  for (const ZbarConfig& c : configs) zbar_image_scanner_set_config(scanner, type, c.config, c.value);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(b.width), static_cast<unsigned>(b.height));
  zbar_image_set_data(image, b.pixels.data(), b.pixels.size(), nullptr);
  std::optional<std::string> out;
  if (zbar_scan_image(scanner, image) > 0) {
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s != nullptr; s = zbar_symbol_next(s)) {
      if (zbar_symbol_get_type(s) != type) continue;
      out = std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
      break;
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return out;
}

// The shared texts and the independent check digit.
using testing::ByteRange;
using testing::kDigits;
using testing::Mod10CheckDigit;
using testing::RandomDigits;
using testing::RandomTexts;

}  // namespace kavrel::decode

#endif  // KAVREL_TESTS_DECODE_DECODERS_HPP
