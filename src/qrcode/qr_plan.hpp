// SPDX-License-Identifier: Apache-2.0
// The first half of the QR Code encoder: the text read into the bytes of its
// character set, and split into the segments of the fewest bits.
#ifndef KAVREL_QRCODE_QR_PLAN_HPP
#define KAVREL_QRCODE_QR_PLAN_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/qrcode.hpp"

namespace kavrel::qr {

// The most characters any symbol holds: 7089 digits at 40-L. A text of more
// bytes is refused before anything is planned.
inline constexpr std::size_t kMaxCharacters = 7089;

struct Prepared {
  std::string bytes;       // the data in its character set (GS1: FNC1 separators as 0x1D)
  int eci = 0;             // 0, or the ECI designator to announce (26 for UTF-8)
  bool shift_jis = false;  // double-byte characters are Kanji-mode characters (they never go as bytes)
  bool gs1 = false;        // 0x1D is FNC1 ("%" in alphanumeric mode, where "%" itself is "%%")
};

// The bytes of a (non-GS1) text in the character set the options choose.
Prepared Prepare(std::string_view text, QrCharset charset);

// The Shift JIS code of a Unicode character of JIS X 0208 in Kanji mode's
// ranges, or 0.
std::uint16_t ShiftJis(std::uint32_t code_point) noexcept;

// The 13-bit Kanji-mode value of the Shift JIS code (lead << 8 | trail).
constexpr unsigned KanjiValue(unsigned sjis) noexcept {
  const unsigned v = sjis >= 0xE040 ? sjis - 0xC140 : sjis - 0x8140;
  return (v >> 8) * 0xC0 + (v & 0xFF);
}
static_assert(KanjiValue(0x935F) == 0x0D9F && KanjiValue(0xE4AA) == 0x1AAA);  // ISO/IEC 18004 7.4.6's examples

// What a segment's header costs in a symbol: the bits of its mode indicator
// and of each mode's character count, 0 for a mode the symbol lacks.
struct SegmentHeaders {
  int indicator = 4;
  std::array<int, 4> count{};  // numeric, alphanumeric, byte, Kanji
};

// The segments of the fewest bits under those headers: a shortest path over
// the modes, character by character, with each mode's cost in sixths of a
// bit so that digit triples and alphanumeric pairs are exact. Returns the
// bits of the segments (their mode indicators and counts included), or
// kNoPlan when a character fits none of the symbol's modes.
inline constexpr std::size_t kNoPlan = static_cast<std::size_t>(-1);
std::size_t Plan(const Prepared& p, const SegmentHeaders& headers, std::vector<QrSegment>& out);

// QR Code's: the headers of the version class (0: 1-9, 1: 10-26, 2: 27-40).
std::size_t Plan(const Prepared& p, int version_class, std::vector<QrSegment>& out);

}  // namespace kavrel::qr

#endif  // KAVREL_QRCODE_QR_PLAN_HPP
