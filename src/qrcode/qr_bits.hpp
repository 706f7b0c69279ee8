// SPDX-License-Identifier: Apache-2.0
// The bit stream of QR Code and Micro QR: a writer of bits, most significant
// first, and the characters of a segment in its mode (ISO/IEC 18004, 7.4).
#ifndef KAVREL_QRCODE_QR_BITS_HPP
#define KAVREL_QRCODE_QR_BITS_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "qrcode/qr_plan.hpp"
#include "qrcode/qr_tables.hpp"

namespace kavrel::qr {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (bit_ % 8 == 0) out_.push_back(0);
      if ((value >> i) & 1u) out_.back() |= static_cast<std::uint8_t>(0x80u >> (bit_ % 8));
      ++bit_;
    }
  }
  std::size_t bits() const { return bit_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::size_t bit_ = 0;
};

// The characters of a segment after its header, in the bits of its mode.
inline void PutCharacters(BitWriter& w, const Prepared& p, const QrSegment& seg) {
  const std::string_view s = std::string_view(p.bytes).substr(seg.begin);
  switch (seg.mode) {
    case QrMode::kNumeric: {
      std::size_t i = 0;
      for (; i + 3 <= seg.length; i += 3)
        w.Put(static_cast<unsigned>((s[i] - '0') * 100 + (s[i + 1] - '0') * 10 + (s[i + 2] - '0')), 10);
      if (seg.length - i == 2) w.Put(static_cast<unsigned>((s[i] - '0') * 10 + (s[i + 1] - '0')), 7);
      if (seg.length - i == 1) w.Put(static_cast<unsigned>(s[i] - '0'), 4);
      break;
    }
    case QrMode::kAlphanumeric: {
      // Under FNC1, 0x1D goes as "%" and "%" as "%%": the characters as sent.
      int pending = -1;
      std::size_t sent = 0;
      const auto send = [&](int v) {
        if (pending < 0) {
          pending = v;
        } else {
          w.Put(static_cast<unsigned>(pending * 45 + v), 11);
          pending = -1;
        }
        ++sent;
      };
      for (std::size_t i = 0; sent < seg.length; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (p.gs1 && c == 0x1D) {
          send(kAlnumValue['%']);
        } else {
          send(kAlnumValue[c]);
          if (p.gs1 && c == '%') send(kAlnumValue['%']);
        }
      }
      if (pending >= 0) w.Put(static_cast<unsigned>(pending), 6);
      break;
    }
    case QrMode::kByte:
      for (std::size_t i = 0; i < seg.length; ++i) w.Put(static_cast<unsigned char>(s[i]), 8);
      break;
    case QrMode::kKanji:
      for (std::size_t i = 0; i < seg.length; ++i) {
        const unsigned code = static_cast<unsigned char>(s[2 * i]) << 8 | static_cast<unsigned char>(s[2 * i + 1]);
        w.Put(KanjiValue(code), 13);
      }
      break;
  }
}

}  // namespace kavrel::qr

#endif  // KAVREL_QRCODE_QR_BITS_HPP
