// SPDX-License-Identifier: Apache-2.0
// Reading a picture of a sample set in a font: zxing-cpp and zbar in
// process, and POSTNET, which neither reads, from the pixels.
#ifndef KAVREL_TESTS_FONT_READ_HPP
#define KAVREL_TESTS_FONT_READ_HPP

#include <algorithm>
#include <optional>
#include <string>

#include "decode/decoders.hpp"
#include "font/samples.hpp"
#include "support/imb_reader.hpp"

namespace kavrel::font_test {

using Picture = render::Bitmap;

// The rows from `top` to `bottom` (one past the last).
inline Picture Rows(const Picture& p, std::size_t top, std::size_t bottom) {
  Picture out;
  out.width = p.width;
  bottom = std::min(bottom, p.height);
  top = std::min(top, bottom);
  out.height = bottom - top;
  out.pixels.assign(p.pixels.begin() + static_cast<std::ptrdiff_t>(top * p.width),
                    p.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * p.width));
  return out;
}

// The rows that hold ink, with `pad` white rows kept above and below.
inline Picture InkRows(const Picture& p, std::size_t pad = 4) {
  std::size_t top = p.height, bottom = 0;
  for (std::size_t y = 0; y < p.height; ++y) {
    for (std::size_t x = 0; x < p.width; ++x) {
      if (p.pixels[y * p.width + x] < 128) {
        top = std::min(top, y);
        bottom = y + 1;
        break;
      }
    }
  }
  if (bottom == 0) return p;
  return Rows(p, top > pad ? top - pad : 0, bottom + pad);
}

// A strip of about 80 rows across the middle: ZXingReader 1.4 misses 1D
// symbols in much taller pictures.
inline Picture MiddleStrip(const Picture& p, std::size_t rows = 80) {
  if (p.height <= rows) return p;
  const std::size_t top = (p.height - rows) / 2;
  return Rows(p, top, top + rows);
}

// POSTNET from the pixels: the bars are the runs of ink along the row just
// above the lowest ink; a bar is full when it reaches the upper third of the
// tallest bar. Five bars a digit between the frame bars, weights 7 4 2 1 0.
inline std::optional<std::string> ReadPostNet(const Picture& p) {
  std::size_t top = p.height, bottom = 0;
  for (std::size_t y = 0; y < p.height; ++y)
    for (std::size_t x = 0; x < p.width; ++x)
      if (p.pixels[y * p.width + x] < 128) top = std::min(top, y), bottom = std::max(bottom, y + 1);
  if (bottom <= top + 3) return std::nullopt;
  const std::size_t low = bottom - 2, high = top + (bottom - top) / 6;
  auto ink = [&](std::size_t y, std::size_t x) { return p.pixels[y * p.width + x] < 128; };
  std::vector<bool> full;
  for (std::size_t x = 0; x < p.width; ++x) {
    if (!ink(low, x) || (x > 0 && ink(low, x - 1))) continue;
    std::size_t end = x;
    bool tall = false;
    while (end < p.width && ink(low, end)) tall = tall || ink(high, end), ++end;
    full.push_back(tall);
  }
  if (full.size() < 2 || !full.front() || !full.back() || (full.size() - 2) % 5 != 0) return std::nullopt;
  static constexpr int kWeights[] = {7, 4, 2, 1, 0};
  std::string digits;
  for (std::size_t i = 1; i + 1 < full.size(); i += 5) {
    int value = 0, count = 0;
    for (std::size_t k = 0; k < 5; ++k)
      if (full[i + k]) value += kWeights[k], ++count;
    if (count != 2) return std::nullopt;
    digits += static_cast<char>('0' + (value == 11 ? 0 : value));
  }
  return digits;
}

// The Intelligent Mail barcode by the tests' own reader: its tracking code
// and routing code, joined by a hyphen.
inline std::optional<std::string> ReadImb(const Picture& p) {
  const auto raster = testing::ReadImbRaster(p.pixels.data(), p.width, p.height);
  if (!raster) return std::nullopt;
  const testing::ImbReading r = testing::ReadImbStates(raster->states);
  if (!r.ok()) return "unread: " + r.error + " (" + raster->states + ")";
  return r.tracking + (r.routing.empty() ? "" : "-" + r.routing);
}

struct Reading {
  std::optional<std::string> zxing, zbar;
};

// Both decoders on the middle strip of the picture (POSTNET: the test's own
// reader, reported as zbar's reading).
inline Reading Read(const Sample& s, const Picture& whole) {
  using ZXing::BarcodeFormat;
  using namespace zbar;
  const Picture p = MiddleStrip(InkRows(whole));
  Reading r;
  switch (s.reader) {
    case Reader::kCode39:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::Code39);
      r.zbar = decode::ZbarRead(p, ZBAR_CODE39);
      break;
    case Reader::kCode128:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::Code128);
      r.zbar = decode::ZbarRead(p, ZBAR_CODE128);
      break;
    case Reader::kItf:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::ITF);
      r.zbar = decode::ZbarRead(p, ZBAR_I25, {{ZBAR_CFG_MIN_LEN, 2}});
      break;
    case Reader::kCodabar:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::Codabar);
      r.zbar = decode::ZbarRead(p, ZBAR_CODABAR, {{ZBAR_CFG_MIN_LEN, 1}});
      break;
    case Reader::kEan13:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::EAN13);
      r.zbar = decode::ZbarRead(p, ZBAR_EAN13);
      break;
    case Reader::kUpcA:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::UPCA);
      r.zbar = decode::ZbarRead(p, ZBAR_UPCA);
      break;
    case Reader::kEan8:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::EAN8);
      r.zbar = decode::ZbarRead(p, ZBAR_EAN8);
      break;
    case Reader::kUpcE:
      r.zxing = decode::ZxingRead(p, BarcodeFormat::UPCE);
      r.zbar = decode::ZbarRead(p, ZBAR_UPCE);
      break;
    case Reader::kPostNet: r.zbar = ReadPostNet(InkRows(whole)); break;
    case Reader::kImb: r.zbar = ReadImb(whole); break;
  }
  return r;
}

}  // namespace kavrel::font_test

#endif  // KAVREL_TESTS_FONT_READ_HPP
