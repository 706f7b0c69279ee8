// SPDX-License-Identifier: Apache-2.0
// Reed-Solomon error-correction codewords over GF(256), for any field
// polynomial and first root of the generator: QR Code uses the field of
// x^8 + x^4 + x^3 + x^2 + 1 (0x11D) with the roots a^0 .. a^(n-1)
// (ISO/IEC 18004, 7.5.2); Data Matrix the field of 0x12D with a^1 .. a^n.
// The tables are built at compile time.
#ifndef KAVREL_QRCODE_REED_SOLOMON_HPP
#define KAVREL_QRCODE_REED_SOLOMON_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kavrel::rs {

inline constexpr int kMaxDegree = 32;  // EC codewords of one block, at most

template <unsigned Polynomial>
struct Field {
  std::array<std::uint8_t, 512> exp{};  // a^i, twice over so that exp[log a + log b] needs no modulo
  std::array<int, 256> log{};           // log[0] unused
  constexpr Field() {
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = exp[i + 255] = static_cast<std::uint8_t>(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= Polynomial;
    }
    exp[510] = exp[0];
  }
  constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) const {
    return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]];
  }
};

// The generator polynomial of `degree` EC codewords, prod (x - a^(first + i)),
// and for every byte f the products f * g_j, in the order the division
// register consumes them: row f holds f times the coefficients of
// x^(degree-1) down to x^0 (the leading 1 dropped).
template <unsigned Polynomial, int First>
struct Generator {
  int degree = 0;
  std::array<std::array<std::uint8_t, kMaxDegree>, 256> products{};
  constexpr explicit Generator(int n) : degree(n) {
    constexpr Field<Polynomial> f;
    // g[i] is the coefficient of x^i; start from g = 1.
    std::array<std::uint8_t, kMaxDegree + 1> g{};
    g[0] = 1;
    for (int i = 0; i < n; ++i) {
      const std::uint8_t root = f.exp[(First + i) % 255];
      // g *= (x + root): in GF(2^8) minus is plus.
      for (int j = i + 1; j > 0; --j) g[j] = static_cast<std::uint8_t>(g[j - 1] ^ f.Multiply(g[j], root));
      g[0] = f.Multiply(g[0], root);
    }
    for (int b = 0; b < 256; ++b)
      for (int j = 0; j < n; ++j) products[b][j] = f.Multiply(static_cast<std::uint8_t>(b), g[n - 1 - j]);
  }
};

// The EC codewords of `data` under `gen`: the remainder of data(x) x^n
// divided by the generator, written into ecc[0 .. degree). ecc must have
// room for kMaxDegree bytes (the register runs at full width).
template <unsigned Polynomial, int First>
inline void Remainder(const Generator<Polynomial, First>& gen, std::span<const std::uint8_t> data,
                      std::uint8_t* ecc) noexcept {
  std::array<std::uint8_t, kMaxDegree + 1> r{};  // one spare byte shifts in as zero
  for (const std::uint8_t d : data) {
    const auto& row = gen.products[d ^ r[0]];
    for (int j = 0; j < kMaxDegree; ++j) r[j] = static_cast<std::uint8_t>(r[j + 1] ^ row[j]);
  }
  for (int j = 0; j < gen.degree; ++j) ecc[j] = r[j];
}

}  // namespace kavrel::rs

#endif  // KAVREL_QRCODE_REED_SOLOMON_HPP
