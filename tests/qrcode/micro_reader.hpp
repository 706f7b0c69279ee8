// SPDX-License-Identifier: Apache-2.0
// A plain reader of Micro QR symbols for the tests, written apart from the
// encoder from ISO/IEC 18004's layout: the format information beside the
// finder, the mask taken off, the codewords in placement order (the last
// data codeword of M1 and M3 4 bits long), the bit stream walked and its
// bits counted. It reads zint's symbols too, which is how the tests compare
// bit counts. The capacities come from the tables (facts, not code paths).
#ifndef KAVREL_TESTS_QRCODE_MICRO_READER_HPP
#define KAVREL_TESTS_QRCODE_MICRO_READER_HPP

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kavrel/matrix.hpp"
#include "qrcode/micro_tables.hpp"
#include "qrcode/qr_reader.hpp"

namespace kavrel::testing {

struct MicroRead {
  int version = 0;  // 1 to 4: M1 to M4
  int level = 0;    // 0 L (M1: detection only), 1 M, 2 Q
  int mask = 0;
  std::vector<std::uint8_t> data;  // the data codewords (M1, M3: the last in its high 4 bits)
  std::size_t data_bits = 0;       // the bit stream up to the terminator (or the end)
  std::string bytes;               // the bytes of every segment (Kanji as Shift JIS)
  std::string modes;               // one letter a segment: N A B K
  bool high_bytes = false;         // a byte segment holds a byte above 127
};

inline std::optional<MicroRead> ReadMicroQr(const Matrix& m) {
  namespace mq = qr::micro;
  const int n = static_cast<int>(m.width());
  if (m.height() != m.width() || n < 11 || n > 17 || n % 2 == 0) return std::nullopt;
  MicroRead r;
  r.version = (n - 9) / 2;
  const auto dark = [&](int x, int y) { return m.dark(static_cast<std::size_t>(x), static_cast<std::size_t>(y)); };
  // The format information, most significant bit first: row 8 from column
  // 1 to 8, then column 8 from row 7 up to row 1.
  int format = 0;
  for (int x = 1; x <= 8; ++x) format = format << 1 | dark(x, 8);
  for (int y = 7; y >= 1; --y) format = format << 1 | dark(8, y);
  int best = 99;
  for (int l = 0; l < 3; ++l)
    for (int k = 0; k < 4; ++k)
      if (mq::HasLevel(r.version, l)) {
        const int d = __builtin_popcount(static_cast<unsigned>(format ^ mq::FormatBits(r.version, l, k)));
        if (d < best) best = d, r.level = l, r.mask = k;
      }
  if (best > 3) return std::nullopt;
  const auto mask = [&](int i, int j) {
    switch (r.mask) {
      case 0: return i % 2 == 0;
      case 1: return (i / 2 + j / 3) % 2 == 0;
      case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
      default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    }
  };
  // Data modules: everything outside the finder's 9x9 corner (finder,
  // separator, format information) and the timing row and column.
  const auto function = [&](int x, int y) { return (x <= 8 && y <= 8) || x == 0 || y == 0; };
  std::vector<bool> stream;
  bool up = true;
  for (int right = n - 1; right >= 1; right -= 2, up = !up)
    for (int v = 0; v < n; ++v) {
      const int y = up ? n - 1 - v : v;
      for (int x = right; x >= right - 1; --x)
        if (!function(x, y)) stream.push_back(dark(x, y) != mask(y, x));
    }
  const int data_codewords = mq::DataCodewords(r.version, r.level);
  const int data_bits = mq::DataBits(r.version, r.level);
  if (static_cast<int>(stream.size()) < data_bits) return std::nullopt;
  for (int c = 0; c < data_codewords; ++c) {
    std::uint8_t b = 0;
    for (int k = 0; k < 8; ++k) {
      const int at = c * 8 + k;
      b = static_cast<std::uint8_t>(b << 1 | (at < data_bits ? stream[static_cast<std::size_t>(at)] : 0));
    }
    r.data.push_back(b);
  }
  // The bit stream: mode indicators of version - 1 bits, the terminator a
  // numeric segment of no digits (or cut short by the end).
  std::size_t pos = 0;
  const std::size_t end = static_cast<std::size_t>(data_bits);
  const auto take = [&](int count) -> long {
    if (pos + static_cast<std::size_t>(count) > end) return -1;
    long v = 0;
    for (int i = 0; i < count; ++i, ++pos) v = v << 1 | stream[pos];
    return v;
  };
  for (;;) {
    const std::size_t at = pos;
    const long mode = take(r.version - 1);
    if (mode > 3) return std::nullopt;
    const int count_bits = mode < 0 ? 0 : mq::kCountBits[r.version][static_cast<std::size_t>(mode)];
    const long count = mode < 0 || count_bits == 0 ? -1 : take(count_bits);
    if (count <= 0) {  // the terminator, or what is left of it
      for (std::size_t i = at; i < std::min(end, at + static_cast<std::size_t>(mq::TerminatorBits(r.version))); ++i)
        if (stream[i]) return std::nullopt;
      pos = at;
      break;
    }
    r.modes += "NABK"[mode];
    const std::size_t first = r.bytes.size();
    if (!ReadSegmentCharacters(static_cast<int>(mode), count, take, r.bytes)) return std::nullopt;
    if (mode == 2)
      r.high_bytes = r.high_bytes || std::any_of(r.bytes.begin() + static_cast<std::ptrdiff_t>(first), r.bytes.end(),
                                                 [](char c) { return static_cast<unsigned char>(c) > 127; });
  }
  r.data_bits = pos;
  return r;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_QRCODE_MICRO_READER_HPP
