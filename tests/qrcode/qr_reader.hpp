// SPDX-License-Identifier: Apache-2.0
// A plain reader of QR Code symbols for the tests, written apart from the
// encoder from ISO/IEC 18004's layout: it finds the format information,
// takes the mask off, collects the codewords in placement order, undoes the
// interleaving and walks the bit stream, counting its bits. It reads any
// encoder's symbol (zint's too), which is how the tests compare bit counts.
// The block structure comes from the tables (facts, not code paths).
#ifndef KAVREL_TESTS_QRCODE_QR_READER_HPP
#define KAVREL_TESTS_QRCODE_QR_READER_HPP

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "kavrel/matrix.hpp"
#include "qrcode/qr_tables.hpp"

namespace kavrel::testing {

struct QrRead {
  int version = 0;
  int level = 0;  // 0 L, 1 M, 2 Q, 3 H
  int mask = 0;
  std::vector<std::uint8_t> data;  // the data codewords, de-interleaved
  std::size_t data_bits = 0;       // the bit stream up to the terminator (or the end)
  std::string bytes;               // the bytes of every segment (Kanji as Shift JIS, FNC1 as 0x1D)
  std::string modes;               // one letter a segment: N A B K, E for an ECI, F for FNC1, S for Structured Append
  int eci = 0;
  // Structured Append: the symbol's place (from 0), the count, the parity;
  // -1, 0, 0 without the header.
  int append_index = -1;
  int append_count = 0;
  int append_parity = 0;
};

namespace qrread {

inline bool MaskBit(int mask, int i, int j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}

// Which modules are no data modules.
inline std::vector<bool> FunctionModules(int version) {
  const int n = version * 4 + 17;
  std::vector<bool> f(static_cast<std::size_t>(n * n));
  const auto mark = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < n && y < n) f[static_cast<std::size_t>(y * n + x)] = true;
  };
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) mark(x, y);  // top left finder, separator, format information
  for (int y = 0; y < 9; ++y)
    for (int x = n - 8; x < n; ++x) mark(x, y);
  for (int y = n - 8; y < n; ++y)
    for (int x = 0; x < 9; ++x) mark(x, y);
  for (int i = 0; i < n; ++i) mark(6, i), mark(i, 6);
  const auto& a = qr::kAlignment[version];
  for (int r = 0; r < a.count; ++r)
    for (int c = 0; c < a.count; ++c) {
      if ((r == 0 && c == 0) || (r == 0 && c == a.count - 1) || (r == a.count - 1 && c == 0)) continue;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) mark(a.at[c] + dx, a.at[r] + dy);
    }
  if (version >= 7)
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 3; ++j) mark(n - 11 + j, i), mark(i, n - 11 + j);
  return f;
}

}  // namespace qrread

// The characters of one segment of `count` characters, appended to `out`:
// mode 0 numeric, 1 alphanumeric, 2 byte, 3 Kanji (as its Shift JIS bytes).
// `take(n)` gives the next n bits, or -1 past the end. False when the bits
// run out or hold a value the mode has not. QR Code and Micro QR share it.
template <class Take>
bool ReadSegmentCharacters(int mode, long count, Take&& take, std::string& out) {
  constexpr char kAlnum[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  if (mode == 0) {
    for (long i = 0; i < count; i += 3) {
      const int digits = static_cast<int>(std::min(3L, count - i));
      const long v = take(digits == 3 ? 10 : digits == 2 ? 7 : 4);
      if (v < 0) return false;
      const std::string s = std::to_string(v);
      out += std::string(static_cast<std::size_t>(digits) - s.size(), '0') + s;
    }
  } else if (mode == 1) {
    for (long i = 0; i < count; i += 2) {
      const bool pair = count - i >= 2;
      const long v = take(pair ? 11 : 6);
      if (v < 0 || v >= (pair ? 45 * 45 : 45)) return false;
      if (pair) out += kAlnum[v / 45];
      out += kAlnum[pair ? v % 45 : v];
    }
  } else if (mode == 2) {
    for (long i = 0; i < count; ++i) {
      const long v = take(8);
      if (v < 0) return false;
      out += static_cast<char>(v);
    }
  } else {
    for (long i = 0; i < count; ++i) {
      const long v = take(13);
      if (v < 0) return false;
      long code = (v / 0xC0) << 8 | (v % 0xC0);
      code += code < 0x1F00 ? 0x8140 : 0xC140;
      out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
    }
  }
  return true;
}

inline std::optional<QrRead> ReadQr(const Matrix& m) {
  using namespace qrread;
  const int n = static_cast<int>(m.width());
  if (n < 21 || (n - 17) % 4 != 0 || m.height() != m.width()) return std::nullopt;
  QrRead r;
  r.version = (n - 17) / 4;
  const auto dark = [&](int x, int y) { return m.dark(static_cast<std::size_t>(x), static_cast<std::size_t>(y)); };
  // The format information around the top left finder, most significant bit first.
  int format = 0;
  for (int x = 0; x <= 5; ++x) format = format << 1 | dark(x, 8);
  format = format << 1 | dark(7, 8);
  format = format << 1 | dark(8, 8);
  format = format << 1 | dark(8, 7);
  for (int y = 5; y >= 0; --y) format = format << 1 | dark(8, y);
  int best = 99;
  for (int l = 0; l < 4; ++l)
    for (int k = 0; k < 8; ++k) {
      const int d = __builtin_popcount(static_cast<unsigned>(format ^ qr::FormatBits(l, k)));
      if (d < best) best = d, r.level = l, r.mask = k;
    }
  if (best > 3) return std::nullopt;
  // The data modules in placement order, unmasked.
  const std::vector<bool> fn = FunctionModules(r.version);
  std::vector<std::uint8_t> stream;
  int bit = 0;
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (int v = 0; v < n; ++v) {
      const int y = ((right + 1) & 2) == 0 ? n - 1 - v : v;
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        if (fn[static_cast<std::size_t>(y * n + x)]) continue;
        const bool b = dark(x, y) != MaskBit(r.mask, y, x);
        if (bit % 8 == 0) stream.push_back(0);
        if (b) stream.back() |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        ++bit;
      }
    }
  }
  const int total = qr::kTotalCodewords[r.version];
  const int blocks = qr::kBlocks[r.level][r.version];
  const int data_total = qr::kDataCodewords[r.level][r.version];
  const int short_len = data_total / blocks;
  const int longs = data_total % blocks;
  if (static_cast<int>(stream.size()) < total) return std::nullopt;
  std::vector<std::vector<std::uint8_t>> b(static_cast<std::size_t>(blocks));
  std::size_t k = 0;
  for (int i = 0; i <= short_len; ++i)
    for (int j = 0; j < blocks; ++j)
      if (i < short_len + (j >= blocks - longs ? 1 : 0)) b[static_cast<std::size_t>(j)].push_back(stream[k++]);
  for (const auto& block : b) r.data.insert(r.data.end(), block.begin(), block.end());
  // The bit stream.
  const std::size_t nbits = r.data.size() * 8;
  std::size_t pos = 0;
  const auto take = [&](int count) -> long {
    if (pos + static_cast<std::size_t>(count) > nbits) return -1;
    long v = 0;
    for (int i = 0; i < count; ++i, ++pos) v = v << 1 | ((r.data[pos / 8] >> (7 - pos % 8)) & 1);
    return v;
  };
  const int vc = qr::VersionClass(r.version);
  bool fnc1 = false;
  for (;;) {
    if (nbits - pos < 4) break;
    const std::size_t at = pos;
    const long mode = take(4);
    if (mode == 0) {
      pos = at;
      break;
    }
    if (mode == 7) {
      r.modes += 'E';
      r.eci = static_cast<int>(take(8));
      continue;
    }
    if (mode == 5) {
      r.modes += 'F';
      fnc1 = true;
      continue;
    }
    if (mode == 3) {
      r.modes += 'S';
      r.append_index = static_cast<int>(take(4));
      r.append_count = static_cast<int>(take(4)) + 1;
      r.append_parity = static_cast<int>(take(8));
      continue;
    }
    const int m = mode == 1 ? 0 : mode == 2 ? 1 : mode == 4 ? 2 : mode == 8 ? 3 : -1;
    if (m < 0) return std::nullopt;
    r.modes += "NABK"[m];
    const long count = take(qr::kCountBits[m][vc]);
    if (count < 0) return std::nullopt;
    std::string chars;
    if (!ReadSegmentCharacters(m, count, take, chars)) return std::nullopt;
    if (m == 1 && fnc1) {  // "%%" is "%", a lone "%" is FNC1
      std::string t;
      for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == '%' && i + 1 < chars.size() && chars[i + 1] == '%')
          t += '%', ++i;
        else
          t += chars[i] == '%' ? '\x1D' : chars[i];
      }
      chars = t;
    }
    r.bytes += chars;
  }
  r.data_bits = pos;
  return r;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_QRCODE_QR_READER_HPP
