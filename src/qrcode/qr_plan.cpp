// SPDX-License-Identifier: Apache-2.0
#include "qrcode/qr_plan.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "qrcode/qr_tables.hpp"

namespace kavrel::qr {
namespace {

struct KanjiPair {
  std::uint16_t unicode;
  std::uint16_t sjis;
};
#include "qrcode/kanji_table.inc"

static_assert(std::is_sorted(kKanjiTable.begin(), kKanjiTable.end(),
                             [](KanjiPair a, KanjiPair b) { return a.unicode < b.unicode; }));

// Decodes one UTF-8 character at s[i]; false for a malformed, overlong or
// surrogate sequence, or one past U+10FFFF.
bool NextUtf8(std::string_view s, std::size_t& i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int n = 0;
  std::uint32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  }
  if ((b0 & 0xE0) == 0xC0) {
    n = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (s.size() - i <= static_cast<std::size_t>(n)) return false;
  for (int k = 1; k <= n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return false;
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<std::size_t>(n) + 1;
  return true;
}

}  // namespace

std::uint16_t ShiftJis(std::uint32_t code_point) noexcept {
  const auto it = std::lower_bound(kKanjiTable.begin(), kKanjiTable.end(), code_point,
                                   [](KanjiPair a, std::uint32_t c) { return a.unicode < c; });
  return it != kKanjiTable.end() && it->unicode == code_point ? it->sjis : 0;
}

Prepared Prepare(std::string_view text, QrCharset charset) {
  Prepared p;
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || charset == QrCharset::kBytes) {
    p.bytes.assign(text);
    return p;
  }
  if (charset == QrCharset::kUtf8) {
    p.bytes.assign(text);
    p.eci = 26;
    return p;
  }
  // Automatic: read the text as UTF-8.
  std::vector<std::uint32_t> points;
  points.reserve(text.size());
  bool latin1 = true;
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = 0;
    if (!NextUtf8(text, i, cp)) {  // no UTF-8: its bytes as they are, as a decoder reads a symbol without ECI
      p.bytes.assign(text);
      return p;
    }
    latin1 = latin1 && cp <= 0xFF;
    points.push_back(cp);
  }
  if (latin1) {
    p.bytes.reserve(points.size());
    for (const std::uint32_t cp : points) p.bytes.push_back(static_cast<char>(cp));
    return p;
  }
  // Shift JIS when every character is ASCII (but for the two that JIS X 0201
  // draws as yen and overline) or a Kanji-mode character.
  std::string sjis;
  sjis.reserve(points.size() * 2);
  bool all = true;
  for (const std::uint32_t cp : points) {
    if (cp < 0x80 && cp != '\\' && cp != '~') {
      sjis.push_back(static_cast<char>(cp));
    } else if (const std::uint16_t code = ShiftJis(cp); code != 0) {
      sjis.push_back(static_cast<char>(code >> 8));
      sjis.push_back(static_cast<char>(code & 0xFF));
    } else {
      all = false;
      break;
    }
  }
  if (all) {
    p.bytes = std::move(sjis);
    p.shift_jis = true;
    return p;
  }
  p.bytes.assign(text);
  p.eci = 26;
  return p;
}

std::size_t Plan(const Prepared& p, int version_class, std::vector<QrSegment>& out) {
  SegmentHeaders h;
  for (int m = 0; m < 4; ++m) h.count[m] = kCountBits[m][version_class];
  return Plan(p, h, out);
}

std::size_t Plan(const Prepared& p, const SegmentHeaders& headers, std::vector<QrSegment>& out) {
  const std::string_view s = p.bytes;
  const std::size_t n = s.size();
  constexpr int kModes = 4;
  constexpr int kNum = 0, kAln = 1, kByt = 2, kKan = 3;
  constexpr std::int32_t kInf = std::numeric_limits<std::int32_t>::max() / 2;
  // Costs in sixths of a bit: a digit 10/3 bits, an alphanumeric character
  // 11/2, a byte 8, a Kanji character 13; a segment's header is its mode
  // indicator and count.
  std::array<std::int32_t, kModes> header{};
  for (int m = 0; m < kModes; ++m) header[m] = (headers.indicator + headers.count[m]) * 6;
  const auto ceil6 = [](std::int32_t c) { return (c + 5) / 6 * 6; };

  // cost[i][m]: the fewest sixths for the first i bytes with the last segment
  // (still open) in mode m; from[i][m]: the mode of the state it came from
  // (m itself: the segment goes on; kModes: the start).
  std::vector<std::array<std::int32_t, kModes>> cost(n + 1);
  std::vector<std::array<std::uint8_t, kModes>> from(n + 1);
  for (auto& c : cost) c.fill(kInf);
  cost[0].fill(0);
  std::int32_t closed = 0;  // the cost of ending every segment before byte 0
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) {
      closed = kInf;
      for (int m = 0; m < kModes; ++m) closed = std::min(closed, cost[i][m] == kInf ? kInf : ceil6(cost[i][m]));
    }
    if (closed >= kInf) continue;  // inside a double-byte character
    int best_mode = kModes;
    if (i > 0)
      for (int m = 0; m < kModes; ++m)
        if (cost[i][m] != kInf && ceil6(cost[i][m]) == closed) {
          best_mode = m;
          break;
        }
    const auto c = static_cast<unsigned char>(s[i]);
    const auto relax = [&](int m, std::size_t step, std::int32_t unit) {
      if (headers.count[m] == 0) return;  // a mode the symbol lacks
      const std::int32_t go_on = i > 0 && cost[i][m] != kInf ? cost[i][m] + unit : kInf;
      const std::int32_t start = closed + header[m] + unit;
      auto& target = cost[i + step][m];
      if (go_on <= start && go_on < target) {
        target = go_on;
        from[i + step][m] = static_cast<std::uint8_t>(m);
      } else if (start < target) {
        target = start;
        from[i + step][m] = static_cast<std::uint8_t>(i == 0 ? kModes : best_mode);
      }
    };
    if (p.shift_jis && c >= 0x80) {
      // A double-byte character: Kanji mode (the tables hold only such).
      if (i + 1 < n) relax(kKan, 2, 78);
      continue;
    }
    if (c >= '0' && c <= '9') relax(kNum, 1, 20);
    if (p.gs1 && c == 0x1D) {
      relax(kAln, 1, 33);  // FNC1 is "%"
    } else if (kAlnumValue[c] >= 0) {
      relax(kAln, 1, p.gs1 && c == '%' ? 66 : 33);  // "%" is "%%" under FNC1
    }
    relax(kByt, 1, 48);
  }
  // The cheapest end, then back along the path.
  int m = 0;
  for (int k = 1; k < kModes; ++k)
    if (ceil6(cost[n][k]) < ceil6(cost[n][m])) m = k;
  out.clear();
  if (cost[n][m] >= kInf) return kNoPlan;
  const std::int32_t total = ceil6(cost[n][m]);
  std::size_t i = n;
  std::size_t end = n;
  std::size_t chars = 0;
  while (i > 0) {
    const int prev = from[i][m];
    const std::size_t step = m == kKan ? 2 : 1;
    i -= step;
    if (m == kAln && p.gs1 && s[i] == '%') ++chars;
    ++chars;
    if (prev != m) {
      out.push_back({static_cast<QrMode>(m), i, chars});
      end = i;
      chars = 0;
      if (prev == kModes) break;
      m = prev;
    }
  }
  (void)end;
  std::reverse(out.begin(), out.end());
  return static_cast<std::size_t>(total / 6);
}

}  // namespace kavrel::qr
