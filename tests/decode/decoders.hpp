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

namespace kavrel::decode {

// zbar's C interface lives in namespace zbar when compiled as C++.
using namespace zbar;

// The picture the round trips decode: 2 pixels a module, bars of 10 modules,
// the symbology's own quiet zones.
inline render::Bitmap Picture(render::Symbology s, std::string_view glyphs, int wide = 3) {
  const render::PatternResult p = render::DrawPattern(s, glyphs, {.wide = wide});
  if (!p.ok()) return {};
  return render::RenderBitmap(s, p.pattern, {.module_px = 2, .height = 10, .margin = 2});
}

struct ZxingOptions {
  bool code39_extended = false;
  bool code39_check = false;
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
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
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

// Random texts of a fixed seed: `count` texts of `min_len` to `max_len`
// bytes, each byte drawn from `alphabet`.
inline std::vector<std::string> RandomTexts(std::uint32_t seed, std::size_t count, std::size_t min_len,
                                            std::size_t max_len, std::string_view alphabet) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> len(min_len, max_len);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> out(count);
  for (std::string& t : out) {
    const std::size_t n = len(rng);
    for (std::size_t i = 0; i < n; ++i) t += alphabet[pick(rng)];
  }
  return out;
}

// Every byte from `low` to `high`, with the ones in `without` left out.
inline std::string Bytes(int low, int high, std::string_view without = {}) {
  std::string out;
  for (int c = low; c <= high; ++c)
    if (without.find(static_cast<char>(c)) == std::string_view::npos) out += static_cast<char>(c);
  return out;
}

inline const std::string kDigits = "0123456789";

// The weighted modulo-10 check digit of a digit string: weight 3 on the last
// digit and every second digit before it, as every symbology here uses it.
inline char Mod10CheckDigit(std::string_view digits) {
  int sum = 0, weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace kavrel::decode

#endif  // KAVREL_TESTS_DECODE_DECODERS_HPP
