// SPDX-License-Identifier: Apache-2.0
// A reader of the Intelligent Mail barcode for the tests, since no common
// decoder reads it: bars of a picture or of a font's raster back to their
// four states, and the states back to the tracking and routing codes in
// USPS-B-3200's decoding direction (bars -> characters -> codewords -> frame
// check -> numbers). It shares only the standard's tables with the encoder
// (src/imb/imb_table.hpp, which zint checks independently); every step of
// the arithmetic is its own, run backwards.
#ifndef KAVREL_TESTS_SUPPORT_IMB_READER_HPP
#define KAVREL_TESTS_SUPPORT_IMB_READER_HPP

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imb/imb_table.hpp"

namespace kavrel::testing {

struct ImbReading {
  std::string tracking;  // 20 digits
  std::string routing;   // 0, 5, 9 or 11 digits
  std::string error;     // why the states do not read; empty when they do
  bool ok() const { return error.empty(); }
};

namespace imb_reader {

// 13-bit character -> (codeword, inverted).
inline const std::map<std::uint16_t, std::pair<std::uint32_t, bool>>& CharacterIndex() {
  static const auto index = [] {
    std::map<std::uint16_t, std::pair<std::uint32_t, bool>> m;
    std::uint32_t cw = 0;
    auto add = [&](std::uint16_t c) {
      m[c] = {cw, false};
      m[static_cast<std::uint16_t>(c ^ imb::kCharacterMask)] = {cw, true};
      ++cw;
    };
    for (std::uint16_t c : imb::kTable5Of13) add(c);
    for (std::uint16_t c : imb::kTable2Of13) add(c);
    return m;
  }();
  return index;
}

// The binary value (below 2^102) in base-2^16 limbs, most significant first.
struct Wide {
  std::vector<std::uint32_t> digits16;  // most significant first
  void MulAdd(std::uint32_t m, std::uint32_t a) {
    std::uint64_t carry = a;
    for (std::size_t i = digits16.size(); i-- > 0;) {
      const std::uint64_t v = std::uint64_t{digits16[i]} * m + carry;
      digits16[i] = static_cast<std::uint32_t>(v & 0xFFFF);
      carry = v >> 16;
    }
    while (carry != 0) {
      digits16.insert(digits16.begin(), static_cast<std::uint32_t>(carry & 0xFFFF));
      carry >>= 16;
    }
  }
  std::uint32_t DivMod(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (std::uint32_t& x : digits16) {
      const std::uint64_t v = rest << 16 | x;
      x = static_cast<std::uint32_t>(v / d);
      rest = v % d;
    }
    return static_cast<std::uint32_t>(rest);
  }
  bool Bit(int n) const {  // bit n, counted from the least significant
    const std::size_t limb = static_cast<std::size_t>(n / 16);
    if (limb >= digits16.size()) return false;
    return (digits16[digits16.size() - 1 - limb] >> (n % 16)) & 1u;
  }
  bool IsZero() const {
    return std::all_of(digits16.begin(), digits16.end(), [](std::uint32_t x) { return x == 0; });
  }
};

// The CRC of USPS-B-3200 written bit by bit: the 102 bits most significant
// first through an 11-bit register with generator 0x0F35.
inline std::uint32_t Crc(const Wide& v) {
  std::uint32_t reg = 0x7FF;
  for (int bit = 101; bit >= 0; --bit) {
    const std::uint32_t in = v.Bit(bit) ? 1 : 0;
    const std::uint32_t out = (reg >> 10) & 1;
    reg = (reg << 1) & 0x7FF;
    if (out ^ in) reg ^= 0x0F35 & 0x7FF;
  }
  return reg;
}

}  // namespace imb_reader

// The codes of 65 states "F", "A", "D", "T".
inline ImbReading ReadImbStates(std::string_view states) {
  using namespace imb_reader;
  ImbReading r;
  if (states.size() != imb::kBars.size()) {
    r.error = "not 65 bars: " + std::to_string(states.size());
    return r;
  }
  std::array<std::uint16_t, 10> chars{};
  for (std::size_t i = 0; i < states.size(); ++i) {
    const char s = states[i];
    if (s != 'F' && s != 'A' && s != 'D' && s != 'T') {
      r.error = "bar " + std::to_string(i + 1) + " is no state: " + std::string(1, s);
      return r;
    }
    const imb::BarBits& b = imb::kBars[i];
    if (s == 'F' || s == 'D') chars[static_cast<std::size_t>(b.descender - 'A')] |= 1u << b.descender_bit;
    if (s == 'F' || s == 'A') chars[static_cast<std::size_t>(b.ascender - 'A')] |= 1u << b.ascender_bit;
  }
  std::array<std::uint32_t, 10> cw{};
  std::uint32_t fcs = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    const auto found = CharacterIndex().find(chars[i]);
    if (found == CharacterIndex().end()) {
      r.error = "character " + std::string(1, static_cast<char>('A' + i)) + " is in neither table";
      return r;
    }
    cw[i] = found->second.first;
    if (found->second.second) fcs |= 1u << i;
  }
  if (cw[9] % 2 != 0) {
    r.error = "upside down (codeword J is odd)";
    return r;
  }
  cw[9] /= 2;
  if (cw[0] >= 659) {
    cw[0] -= 659;
    fcs |= 1u << 10;
  }
  if (cw[0] >= 659 || cw[9] >= 636) {
    r.error = "codeword out of range";
    return r;
  }
  Wide v{{0}};
  v.MulAdd(1, cw[0]);
  for (std::size_t i = 1; i <= 8; ++i) v.MulAdd(1365, cw[i]);
  v.MulAdd(636, cw[9]);
  if (Crc(v) != fcs) {
    r.error = "frame check sequence wrong";
    return r;
  }
  std::string tracking(20, '0');
  for (std::size_t i = 19; i >= 2; --i) tracking[i] = static_cast<char>('0' + v.DivMod(10));
  tracking[1] = static_cast<char>('0' + v.DivMod(5));
  tracking[0] = static_cast<char>('0' + v.DivMod(10));
  r.tracking = tracking;
  // What is left: 0, or 1 + a ZIP Code, 100001 + a ZIP+4, 1000100001 + 11 digits.
  if (v.IsZero()) return r;
  struct Band {
    std::uint64_t offset;
    std::size_t digits;
  };
  const Band bands[] = {{1000100001u, 11}, {100001u, 9}, {1u, 5}};
  // v is below 10^11 + 10^9 + 10^5 + 1 here: it fits in 64 bits.
  std::uint64_t left = 0;
  for (std::uint32_t x : v.digits16) left = left << 16 | x;
  for (const Band& b : bands) {
    if (left < b.offset) continue;
    std::string digits = std::to_string(left - b.offset);
    if (digits.size() > b.digits) {
      r.error = "routing value out of range";
      return r;
    }
    r.routing = std::string(b.digits - digits.size(), '0') + digits;
    return r;
  }
  r.error = "routing value out of range";
  return r;
}

// What a raster of an IMb measures: its states and the sizes of its bars,
// in pixels.
struct ImbRaster {
  std::string states;
  double pitch = 0;                                       // from the first bar's centre to the last's, over 64
  double bar_width = 0;                                   // mean
  double full = 0;                                        // mean height of the full bars
  double ascender = 0;                                    // mean height of ascenders and descenders
  double tracker = 0;                                     // mean height of the trackers
  std::size_t left = 0, right = 0, above = 0, below = 0;  // blank pixels round the bars
};

// The bars of an 8-bit grey raster (0 black, row by row): each run of
// columns with a dark pixel is a bar; a bar reaching the top quarter of the
// symbol's height has an ascender, one reaching the bottom quarter a
// descender. Nothing when no bar is found.
inline std::optional<ImbRaster> ReadImbRaster(const std::uint8_t* pixels, std::size_t width, std::size_t height,
                                              int threshold = 128) {
  auto dark = [&](std::size_t x, std::size_t y) { return pixels[y * width + x] < threshold; };
  struct Bar {
    std::size_t x0, x1, top, bottom;  // [x0, x1), [top, bottom)
  };
  std::vector<Bar> bars;
  for (std::size_t x = 0; x < width; ++x) {
    std::size_t top = height, bottom = 0;
    for (std::size_t y = 0; y < height; ++y)
      if (dark(x, y)) {
        top = std::min(top, y);
        bottom = y + 1;
      }
    if (top == height) continue;
    if (!bars.empty() && bars.back().x1 == x) {
      Bar& b = bars.back();
      b.x1 = x + 1;
      b.top = std::min(b.top, top);
      b.bottom = std::max(b.bottom, bottom);
    } else {
      bars.push_back({x, x + 1, top, bottom});
    }
  }
  if (bars.empty()) return std::nullopt;
  ImbRaster r;
  std::size_t top = height, bottom = 0;
  for (const Bar& b : bars) top = std::min(top, b.top), bottom = std::max(bottom, b.bottom);
  const double quarter = static_cast<double>(bottom - top) / 4;
  double width_sum = 0, full_sum = 0, asc_sum = 0, tracker_sum = 0;
  int fulls = 0, ascs = 0, trackers = 0;
  for (const Bar& b : bars) {
    const bool up = static_cast<double>(b.top - top) < quarter;
    const bool down = static_cast<double>(bottom - b.bottom) < quarter;
    const char s = up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    r.states += s;
    width_sum += static_cast<double>(b.x1 - b.x0);
    const double h = static_cast<double>(b.bottom - b.top);
    if (s == 'F') full_sum += h, ++fulls;
    if (s == 'A' || s == 'D') asc_sum += h, ++ascs;
    if (s == 'T') tracker_sum += h, ++trackers;
  }
  auto centre = [](const Bar& b) { return static_cast<double>(b.x0 + b.x1) / 2; };
  if (bars.size() > 1) r.pitch = (centre(bars.back()) - centre(bars.front())) / static_cast<double>(bars.size() - 1);
  r.bar_width = width_sum / static_cast<double>(bars.size());
  r.full = fulls ? full_sum / fulls : 0;
  r.ascender = ascs ? asc_sum / ascs : 0;
  r.tracker = trackers ? tracker_sum / trackers : 0;
  r.left = bars.front().x0;
  r.right = width - bars.back().x1;
  r.above = top;
  r.below = height - bottom;
  return r;
}

// The ranges of USPS-B-3200 in inches, for the measurements in inches.
struct ImbInches {
  double pitch, bar_width, full, ascender, tracker;
};
inline ImbInches InInches(const ImbRaster& r, double dpi) {
  return {r.pitch / dpi, r.bar_width / dpi, r.full / dpi, r.ascender / dpi, r.tracker / dpi};
}
// Empty when every size is inside USPS's ranges: 20 to 24 bars to the inch,
// bars 0.015 to 0.025 inch wide, full bars 0.125 to 0.165 inch, trackers
// 0.039 to 0.057 inch, ascenders and descenders between the two.
inline std::string OutsideUspsRanges(const ImbInches& m) {
  std::string out;
  auto check = [&](const char* what, double v, double lo, double hi) {
    if (v < lo || v > hi)
      out += std::string(what) + " " + std::to_string(v) + " outside " + std::to_string(lo) + " to " +
             std::to_string(hi) + "; ";
  };
  check("bars to the inch", 1 / m.pitch, 20, 24);
  check("bar width", m.bar_width, 0.015, 0.025);
  check("full bar", m.full, 0.125, 0.165);
  check("tracker", m.tracker, 0.039, 0.057);
  check("ascender", m.ascender, m.tracker, m.full);
  return out;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_IMB_READER_HPP
