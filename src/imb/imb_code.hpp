// SPDX-License-Identifier: Apache-2.0
// The numbers of the Intelligent Mail barcode (USPS-B-3200): the 102-bit
// binary value of a tracking and routing code, its frame check sequence, and
// the characters of its ten codewords.
#ifndef KAVREL_IMB_IMB_CODE_HPP
#define KAVREL_IMB_IMB_CODE_HPP

#include <array>
#include <cstdint>
#include <string_view>

#include "imb/imb_table.hpp"

namespace kavrel::imb {

// An unsigned number of 128 bits in four 32-bit limbs, least significant
// first: the binary value is below 2^102. Plain limbs rather than a 128-bit
// integer, which the 32-bit Windows compiler does not have.
struct Number {
  std::array<std::uint32_t, 4> limbs{};

  // this = this * m + a, for m and a below 2^32. Bits past 128 are lost; the
  // values here stay below 2^102.
  constexpr void MulAdd(std::uint32_t m, std::uint32_t a) noexcept {
    std::uint64_t carry = a;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t v = std::uint64_t{limb} * m + carry;
      limb = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
  }
  // this = this / d, returning the remainder, for d from 1 below 2^32.
  constexpr std::uint32_t DivMod(std::uint32_t d) noexcept {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) {
      const std::uint64_t v = rest << 32 | limbs[i];
      limbs[i] = static_cast<std::uint32_t>(v / d);
      rest = v % d;
    }
    return static_cast<std::uint32_t>(rest);
  }
  friend constexpr bool operator==(const Number&, const Number&) = default;
};

// The 11-bit frame check sequence of the 102-bit value: its 13 bytes, most
// significant first, of which the first holds only the two top bits of the
// value in its six low bits, divided by the generator 0x0F35 from 0x07FF.
constexpr std::uint16_t FrameCheck(const Number& value) noexcept {
  std::uint32_t fcs = kCrcStart;
  auto shift_in = [&fcs](std::uint32_t bit) {
    const bool top = ((fcs >> 10) ^ bit) & 1u;
    fcs = ((fcs << 1) ^ (top ? kCrcPolynomial : 0u)) & 0x7FFu;
  };
  // Bit 101 down to bit 0: the first byte's two leading zeros are skipped.
  for (int bit = 101; bit >= 0; --bit) shift_in(value.limbs[static_cast<std::size_t>(bit / 32)] >> (bit % 32) & 1u);
  return static_cast<std::uint16_t>(fcs);
}

// The value of a routing code of 0, 5, 9 or 11 digits and a tracking code of
// 20, the digits as characters '0' to '9' (the second tracking digit 0 to 4).
// Each longer routing code counts on from the largest value of the shorter.
constexpr Number BinaryValue(std::string_view tracking, std::string_view routing) noexcept {
  Number v;
  for (char d : routing) v.MulAdd(10, static_cast<std::uint32_t>(d - '0'));
  // None: 0; 5 digits: + 1; 9 digits: + 100000 + 1; 11 digits: + 1000000000 + 100000 + 1.
  std::uint32_t offset = 0;
  if (routing.size() >= 5) offset += 1;
  if (routing.size() >= 9) offset += 100000;
  if (routing.size() >= 11) offset += 1000000000;
  v.MulAdd(1, offset);
  v.MulAdd(10, static_cast<std::uint32_t>(tracking[0] - '0'));
  v.MulAdd(5, static_cast<std::uint32_t>(tracking[1] - '0'));
  for (char d : tracking.substr(2)) v.MulAdd(10, static_cast<std::uint32_t>(d - '0'));
  return v;
}

// The ten codewords A to J of the value: J its remainder by 636, I to B the
// following remainders by 1365, A what is left (0 to 658).
constexpr std::array<std::uint32_t, kCodewords> Codewords(Number v) noexcept {
  std::array<std::uint32_t, kCodewords> cw{};
  cw[9] = v.DivMod(kLastRadix);
  for (std::size_t i = 8; i >= 1; --i) cw[i] = v.DivMod(kMiddleRadix);
  cw[0] = v.limbs[0];
  return cw;
}

// The characters of the codewords: J doubled (its lowest bit marks the
// orientation), A moved up by 659 when the frame check sequence's bit 10 is
// set, each codeword looked up in Table I (below 1287) or Table II, and each
// character inverted where bit 0 (A) to 9 (J) of the sequence is set.
constexpr std::array<std::uint16_t, kCodewords> Characters(std::array<std::uint32_t, kCodewords> cw,
                                                           std::uint16_t fcs) noexcept {
  cw[9] *= 2;
  if (fcs & 0x400) cw[0] += kFirstRadix;
  std::array<std::uint16_t, kCodewords> chars{};
  for (std::size_t i = 0; i < kCodewords; ++i) {
    chars[i] = cw[i] < kTable5Of13.size() ? kTable5Of13[cw[i]] : kTable2Of13[cw[i] - kTable5Of13.size()];
    if (fcs >> i & 1u) chars[i] ^= kCharacterMask;
  }
  return chars;
}

// The 65 bar glyphs of the characters.
constexpr std::array<char, 65> Bars(const std::array<std::uint16_t, kCodewords>& chars) noexcept {
  std::array<char, 65> bars{};
  for (std::size_t i = 0; i < kBars.size(); ++i) {
    const BarBits& b = kBars[i];
    const bool down = chars[static_cast<std::size_t>(b.descender - 'A')] >> b.descender_bit & 1u;
    const bool up = chars[static_cast<std::size_t>(b.ascender - 'A')] >> b.ascender_bit & 1u;
    bars[i] = up && down ? kFull : up ? kAscender : down ? kDescender : kTracker;
  }
  return bars;
}

constexpr std::array<char, 65> Encode(std::string_view tracking, std::string_view routing) noexcept {
  const Number v = BinaryValue(tracking, routing);
  return Bars(Characters(Codewords(v), FrameCheck(v)));
}

// USPS-B-3200's first worked example (no routing code), built at compile time.
constexpr bool FirstExampleHolds() {
  constexpr std::string_view kExpected = "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT";
  const std::array<char, 65> bars = Encode("01234567094987654321", "");
  return std::string_view(bars.data(), bars.size()) == kExpected;
}
static_assert(FirstExampleHolds());

}  // namespace kavrel::imb

#endif  // KAVREL_IMB_IMB_CODE_HPP
