// SPDX-License-Identifier: Apache-2.0
// QR Code: the bit stream of the planned segments, the Reed-Solomon blocks,
// the grid with its function patterns, and the choice of the mask. The grid
// is kept as bit rows (and the same bits as columns) of up to 192 modules, so
// that the masks and the penalty rules work on 64 modules at a time.
#include "kavrel/qrcode.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include "gs1/ai_table.hpp"
#include "kavrel/gs1.hpp"
#include "qrcode/qr_bits.hpp"
#include "qrcode/qr_plan.hpp"
#include "qrcode/qr_tables.hpp"
#include "qrcode/reed_solomon.hpp"

namespace kavrel {
namespace qr {
namespace {

// ---------------------------------------------------------------- the bits

void PutSegment(BitWriter& w, const Prepared& p, const QrSegment& seg, int vclass) {
  const int m = static_cast<int>(seg.mode);
  w.Put(kModeIndicator[m], 4);
  w.Put(static_cast<unsigned>(seg.length), kCountBits[m][vclass]);
  PutCharacters(w, p, seg);
}

// ------------------------------------------------------------ error correction

using Gen = rs::Generator<0x11D, 0>;
// The generators of every block length the tables use, built at compile time.
constexpr auto kDegrees = [] {
  std::array<bool, 31> used{};
  for (int l = 0; l < 4; ++l)
    for (int v = 1; v <= kMaxVersion; ++v) used[kEccPerBlock[l][v]] = true;
  return used;
}();
template <int N>
constexpr Gen kGenerator{N};
const Gen* Generator(int degree) {
  switch (degree) {
    case 7: return &kGenerator<7>;
    case 10: return &kGenerator<10>;
    case 13: return &kGenerator<13>;
    case 15: return &kGenerator<15>;
    case 16: return &kGenerator<16>;
    case 17: return &kGenerator<17>;
    case 18: return &kGenerator<18>;
    case 20: return &kGenerator<20>;
    case 22: return &kGenerator<22>;
    case 24: return &kGenerator<24>;
    case 26: return &kGenerator<26>;
    case 28: return &kGenerator<28>;
    case 30: return &kGenerator<30>;
    default: return nullptr;
  }
}
static_assert(
    [] {
      for (int d = 0; d <= 30; ++d) {
        const bool listed = d == 7 || d == 10 || d == 13 || (d >= 15 && d <= 18 && d != 19) || d == 20 || d == 22 ||
                            d == 24 || d == 26 || d == 28 || d == 30;
        if (kDegrees[d] && !listed) return false;
      }
      return true;
    }(),
    "a generator for every block length of the tables");

// Data codewords split into blocks (the short ones first), each with its EC
// codewords, interleaved codeword by codeword (7.6).
std::vector<std::uint8_t> Interleave(const std::vector<std::uint8_t>& data, int version, int level) {
  const int blocks = kBlocks[level][version];
  const int ecc = kEccPerBlock[level][version];
  const int total = kTotalCodewords[version];
  const int short_len = kDataCodewords[level][version] / blocks;
  const int long_blocks = kDataCodewords[level][version] % blocks;
  const Gen* gen = Generator(ecc);
  // Bound: 81 blocks of at most 30 EC codewords (40-H), the register's width beside.
  std::array<std::array<std::uint8_t, rs::kMaxDegree>, 81> ecc_blocks{};
  std::array<int, 82> start{};
  for (int b = 0; b < blocks; ++b) {
    const int len = short_len + (b >= blocks - long_blocks ? 1 : 0);
    start[b + 1] = start[b] + len;
    rs::Remainder(*gen, std::span(data).subspan(static_cast<std::size_t>(start[b]), static_cast<std::size_t>(len)),
                  ecc_blocks[b].data());
  }
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(total));
  for (int i = 0; i <= short_len; ++i)
    for (int b = 0; b < blocks; ++b)
      if (start[b] + i < start[b + 1]) out.push_back(data[static_cast<std::size_t>(start[b] + i)]);
  for (int i = 0; i < ecc; ++i)
    for (int b = 0; b < blocks; ++b) out.push_back(ecc_blocks[b][i]);
  return out;
}

// ------------------------------------------------------------------ the grid

// A line of up to 192 modules, bit x = module x (1 dark). Left uninitialised
// by default: the boards clear the lines a version uses, and no more.
struct Line {
  std::array<std::uint64_t, 3> w;
};

struct Board {
  int size = 0;
  std::array<Line, kMaxSize> rows;  // rows[y] bit x
  std::array<Line, kMaxSize> cols;  // cols[x] bit y
  void Set(int x, int y, bool dark) {
    const std::uint64_t rb = std::uint64_t{1} << (x & 63), cb = std::uint64_t{1} << (y & 63);
    if (dark) {
      rows[y].w[x >> 6] |= rb;
      cols[x].w[y >> 6] |= cb;
    } else {
      rows[y].w[x >> 6] &= ~rb;
      cols[x].w[y >> 6] &= ~cb;
    }
  }
  bool Get(int x, int y) const { return (rows[y].w[x >> 6] >> (x & 63)) & 1u; }
};

// The mask patterns (Table 10), i row and j column: dark where the condition holds.
constexpr bool MaskAt(int mask, int i, int j) {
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
// Every pattern repeats after 12 rows and 12 columns: the row patterns by
// row modulo 12, the column patterns by column modulo 12.
struct MaskLines {
  std::array<std::array<Line, 12>, 8> rows{};
  std::array<std::array<Line, 12>, 8> cols{};
};
constexpr MaskLines kMaskLines = [] {
  MaskLines t{};
  for (int m = 0; m < 8; ++m)
    for (int k = 0; k < 12; ++k)
      for (int x = 0; x < 192; ++x) {
        if (MaskAt(m, k, x)) t.rows[m][k].w[x >> 6] |= std::uint64_t{1} << (x & 63);
        if (MaskAt(m, x, k)) t.cols[m][k].w[x >> 6] |= std::uint64_t{1} << (x & 63);
      }
  return t;
}();
static_assert(
    [] {
      for (int m = 0; m < 8; ++m)
        for (int i = 0; i < 24; ++i)
          for (int j = 0; j < 24; ++j)
            if (MaskAt(m, i, j) != MaskAt(m, i % 12, j % 12)) return false;
      return true;
    }(),
    "the mask patterns repeat every 12 rows and columns");

// Where the 15 bits of the format information go, bit i at first[i] and at
// second[i] (7.9.1): (x, y) pairs.
struct FormatPlaces {
  std::array<std::array<int, 2>, 15> first{};
  std::array<std::array<int, 2>, 15> second{};
};
constexpr FormatPlaces Places(int size) {
  FormatPlaces f{};
  for (int i = 0; i < 15; ++i) {
    if (i < 6)
      f.first[i] = {8, i};
    else if (i == 6)
      f.first[i] = {8, 7};
    else if (i == 7)
      f.first[i] = {8, 8};
    else if (i == 8)
      f.first[i] = {7, 8};
    else
      f.first[i] = {14 - i, 8};
    if (i < 8)
      f.second[i] = {size - 1 - i, 8};
    else
      f.second[i] = {8, size - 15 + i};
  }
  return f;
}

// The function patterns of a version: `fn` marks them, `base` holds their
// dark modules (the format information light, filled in per mask).
void FunctionPatterns(int version, Board& base, Board& fn) {
  const int size = QrSize(version);
  const auto put = [&](int x, int y, bool dark) {
    base.Set(x, y, dark);
    fn.Set(x, y, true);
  };
  for (const auto [cx, cy] : {std::array{3, 3}, std::array{size - 4, 3}, std::array{3, size - 4}})
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx) {
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= size || y >= size) continue;
        const int d = std::max(std::abs(dx), std::abs(dy));
        put(x, y, d != 2 && d != 4);
      }
  for (int i = 8; i < size - 8; ++i) {
    put(6, i, i % 2 == 0);
    put(i, 6, i % 2 == 0);
  }
  const AlignmentCentres& a = kAlignment[version];
  for (int r = 0; r < a.count; ++r)
    for (int c = 0; c < a.count; ++c) {
      if ((r == 0 && c == 0) || (r == 0 && c == a.count - 1) || (r == a.count - 1 && c == 0)) continue;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) put(a.at[c] + dx, a.at[r] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }
  const FormatPlaces f = Places(size);
  for (int i = 0; i < 15; ++i) {
    put(f.first[i][0], f.first[i][1], false);
    put(f.second[i][0], f.second[i][1], false);
  }
  put(8, size - 8, true);  // the dark module
  if (version >= 7) {
    const std::uint32_t bits = VersionBits(version);
    for (int i = 0; i < 18; ++i) {
      const bool dark = (bits >> i) & 1u;
      const int p = size - 11 + i % 3, q = i / 3;
      put(p, q, dark);
      put(q, p, dark);
    }
  }
}

// The codewords in the two-module-wide columns from the right, up and down
// in turn, skipping the function modules and the vertical timing pattern
// (7.7.3); the remainder bits stay light.
void PlaceData(const std::vector<std::uint8_t>& codewords, const Board& fn, Board& base) {
  const int size = fn.size;
  const std::size_t bits = codewords.size() * 8;
  std::size_t i = 0;
  for (int right = size - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    const bool upward = ((right + 1) & 2) == 0;
    for (int v = 0; v < size; ++v) {
      const int y = upward ? size - 1 - v : v;
      for (int j = 0; j < 2; ++j) {
        const int x = right - j;
        if (fn.Get(x, y)) continue;
        if (i < bits && ((codewords[i >> 3] >> (7 - (i & 7))) & 1u)) base.Set(x, y, true);
        ++i;
      }
    }
  }
}

// --------------------------------------------------------------- the penalty

// The penalty's inner loops are inlined into one function that is built
// twice on x86-64 with glibc: with the processor's popcount instruction, and
// without; each call takes the one the processor has, as glibc's loader found
// it (<sys/platform/x86.h>). GCC's target_clones would choose once at load
// time, but through libgcc's probe of the processor, which then runs at the
// start of every program linked with this: a dozen CPUID instructions, each
// a few microseconds in a virtual machine.
#if defined(__GNUC__)
#define KAVREL_INLINE [[gnu::always_inline]] inline
#else
#define KAVREL_INLINE inline
#endif
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define KAVREL_POPCOUNT_CHOICE 1
#else
#define KAVREL_POPCOUNT_CHOICE 0
#endif

template <int W>
struct Ops {
  KAVREL_INLINE static Line Shr(const Line& a, int k) {  // bit x takes bit x + k
    Line r{};
    for (int i = 0; i < W; ++i) r.w[i] = (a.w[i] >> k) | (i + 1 < W ? a.w[i + 1] << (64 - k) : 0);
    return r;
  }
  KAVREL_INLINE static Line Shl(const Line& a, int k) {  // bit x takes bit x - k
    Line r{};
    for (int i = 0; i < W; ++i) r.w[i] = (a.w[i] << k) | (i > 0 ? a.w[i - 1] >> (64 - k) : 0);
    return r;
  }
  KAVREL_INLINE static int Count(const Line& a) {
    int n = 0;
    for (int i = 0; i < W; ++i) n += std::popcount(a.w[i]);
    return n;
  }

  // Rules 1 and 3 on one line c of `size` modules (no bits beyond it).
  KAVREL_INLINE static unsigned LineRules(const Line& c, const Line& valid_less1) {
    Line eq{}, run{}, start{}, core{}, before{}, after{};
    const Line c1 = Shr(c, 1), c2 = Shr(c, 2), c3 = Shr(c, 3), c4 = Shr(c, 4), c5 = Shr(c, 5), c6 = Shr(c, 6);
    for (int i = 0; i < W; ++i) eq.w[i] = ~(c.w[i] ^ c1.w[i]) & valid_less1.w[i];
    const Line e1 = Shr(eq, 1), e2 = Shr(eq, 2), e3 = Shr(eq, 3), el = Shl(eq, 1);
    for (int i = 0; i < W; ++i) {
      run.w[i] = eq.w[i] & e1.w[i] & e2.w[i] & e3.w[i];                                  // five of one colour from x
      start.w[i] = run.w[i] & ~el.w[i];                                                  // ... and x begins the run
      core.w[i] = c.w[i] & ~c1.w[i] & c2.w[i] & c3.w[i] & c4.w[i] & ~c5.w[i] & c6.w[i];  // 1011101 from x
    }
    const Line a7 = Shr(c, 7), a8 = Shr(c, 8), a9 = Shr(c, 9), a10 = Shr(c, 10);
    const Line b1 = Shl(c, 1), b2 = Shl(c, 2), b3 = Shl(c, 3), b4 = Shl(c, 4);
    for (int i = 0; i < W; ++i) {
      after.w[i] = core.w[i] & ~(a7.w[i] | a8.w[i] | a9.w[i] | a10.w[i]);
      before.w[i] = core.w[i] & ~(b1.w[i] | b2.w[i] | b3.w[i] | b4.w[i]);
    }
    // A run of n >= 5 scores 3 + (n - 5): its n - 4 windows of five, and 2.
    return static_cast<unsigned>(Count(run) + 2 * Count(start) + 40 * (Count(after) + Count(before)));
  }

  KAVREL_INLINE static unsigned Penalty(const std::array<Line, kMaxSize>& rows, const std::array<Line, kMaxSize>& cols,
                                        int size) {
    Line valid_less1{};
    for (int x = 0; x < size - 1; ++x) valid_less1.w[x >> 6] |= std::uint64_t{1} << (x & 63);
    unsigned score = 0;
    int dark = 0;
    for (int k = 0; k < size; ++k) {
      score += LineRules(rows[k], valid_less1) + LineRules(cols[k], valid_less1);
      dark += Count(rows[k]);
    }
    // Rule 2: every 2x2 block of one colour, 3 each.
    int blocks = 0;
    for (int y = 0; y + 1 < size; ++y) {
      const Line& a = rows[y];
      const Line& b = rows[y + 1];
      const Line a1 = Shr(a, 1), b1 = Shr(b, 1);
      Line same{};
      for (int i = 0; i < W; ++i)
        same.w[i] = ~(a.w[i] ^ b.w[i]) & ~(a.w[i] ^ a1.w[i]) & ~(b.w[i] ^ b1.w[i]) & valid_less1.w[i];
      blocks += Count(same);
    }
    score += 3u * static_cast<unsigned>(blocks);
    // Rule 4: 10 for every whole 5 % the dark share is off one half.
    const int total = size * size;
    score += 10u * static_cast<unsigned>(std::abs(dark * 20 - total * 10) / total);
    return score;
  }
};

KAVREL_INLINE unsigned PenaltyOfSize(const std::array<Line, kMaxSize>& rows, const std::array<Line, kMaxSize>& cols,
                                     int size) {
  if (size <= 64) return Ops<1>::Penalty(rows, cols, size);
  if (size <= 128) return Ops<2>::Penalty(rows, cols, size);
  return Ops<3>::Penalty(rows, cols, size);
}

#if KAVREL_POPCOUNT_CHOICE
[[gnu::target("popcnt")]] unsigned PenaltyWithPopcount(const std::array<Line, kMaxSize>& rows,
                                                       const std::array<Line, kMaxSize>& cols, int size) {
  return PenaltyOfSize(rows, cols, size);
}
#endif

unsigned BoardPenalty(const std::array<Line, kMaxSize>& rows, const std::array<Line, kMaxSize>& cols, int size) {
#if KAVREL_POPCOUNT_CHOICE
  if (CPU_FEATURE_ACTIVE(POPCNT)) return PenaltyWithPopcount(rows, cols, size);
#endif
  return PenaltyOfSize(rows, cols, size);
}

// The symbol under one mask: the data modules inverted where the pattern is
// dark, the format information of the level and mask in both places.
void ApplyMask(const Board& base, const Board& data_area, const FormatPlaces& places, int level, int mask, Board& out) {
  const int size = base.size;
  const int words = (size + 63) / 64;
  out.size = size;
  const auto& row_pattern = kMaskLines.rows[mask];
  const auto& col_pattern = kMaskLines.cols[mask];
  for (int k = 0, k12 = 0; k < size; ++k, k12 = k12 == 11 ? 0 : k12 + 1)
    for (int i = 0; i < words; ++i) {
      out.rows[k].w[i] = base.rows[k].w[i] ^ (row_pattern[k12].w[i] & data_area.rows[k].w[i]);
      out.cols[k].w[i] = base.cols[k].w[i] ^ (col_pattern[k12].w[i] & data_area.cols[k].w[i]);
    }
  const std::uint16_t bits = FormatBits(level, mask);
  for (int i = 0; i < 15; ++i) {
    const bool dark = (bits >> i) & 1u;
    out.Set(places.first[i][0], places.first[i][1], dark);
    out.Set(places.second[i][0], places.second[i][1], dark);
  }
}

std::string VersionNeeded(std::size_t bits, int level) {
  for (int v = 1; v <= kMaxVersion; ++v)
    if (static_cast<std::size_t>(kDataCodewords[level][v]) * 8 >= bits) return std::to_string(v);
  return "more than 40";
}

// The symbol of data in its character set, with the options' headers, into
// `out` (a refusal: its reason). The options are checked.
void EncodePrepared(const Prepared& prepared, const QrOptions& options, QrSymbol& out) {
  const auto refuse = [&](QrRefusal r, std::string reason) {
    out = QrSymbol{};
    out.refusal = r;
    out.reason = std::move(reason);
  };
  // Headers before the segments: Structured Append, the ECI, FNC1.
  std::size_t fixed = 0;
  if (options.append) fixed += 20;
  if (prepared.eci) fixed += 12;
  if (prepared.gs1) fixed += 4;

  int level = static_cast<int>(options.level) & 3;
  int version = 0;
  std::size_t bits = 0;
  std::vector<QrSegment> segments;
  int last_class = -1;
  const auto plan = [&](int vclass) {
    if (vclass != last_class) {
      bits = fixed + Plan(prepared, vclass, segments);
      last_class = vclass;
    }
    return bits;
  };
  if (options.version > 0) {
    version = options.version;
    const std::size_t need = plan(VersionClass(version));
    if (need > static_cast<std::size_t>(kDataCodewords[level][version]) * 8)
      return refuse(QrRefusal::kTooLong, "the data needs " + std::to_string(need) + " bits, version " +
                                             std::to_string(version) + "-" + QrLevelLetter(options.level) + " holds " +
                                             std::to_string(kDataCodewords[level][version] * 8));
  } else {
    for (int v = 1; v <= kMaxVersion && version == 0; ++v)
      if (plan(VersionClass(v)) <= static_cast<std::size_t>(kDataCodewords[level][v]) * 8) version = v;
    if (version == 0)
      return refuse(QrRefusal::kTooLong, "the data needs " + std::to_string(bits) + " bits, version " +
                                             VersionNeeded(bits, level) + " at level " + QrLevelLetter(options.level) +
                                             "; version 40 holds " + std::to_string(kDataCodewords[level][40] * 8));
  }
  if (options.boost_ecc)
    while (level < 3 && bits <= static_cast<std::size_t>(kDataCodewords[level + 1][version]) * 8) ++level;

  // The bit stream, the terminator, the padding (7.4.9, 7.4.10).
  const int vclass = VersionClass(version);
  const std::size_t capacity = static_cast<std::size_t>(kDataCodewords[level][version]);
  std::vector<std::uint8_t> data;
  data.reserve(capacity);
  BitWriter w(data);
  if (options.append) {
    w.Put(kAppendIndicator, 4);
    w.Put(static_cast<unsigned>(options.append->index), 4);
    w.Put(static_cast<unsigned>(options.append->count - 1), 4);
    w.Put(options.append->parity, 8);
  }
  if (prepared.eci) {
    w.Put(kEciIndicator, 4);
    w.Put(static_cast<unsigned>(prepared.eci), 8);  // designators below 128 take one byte
  }
  if (prepared.gs1) w.Put(kFnc1FirstIndicator, 4);
  for (const QrSegment& seg : segments) {
    if (seg.length >= (std::size_t{1} << kCountBits[static_cast<int>(seg.mode)][vclass]))
      return refuse(QrRefusal::kTooLong, "a segment too long for its character count");
    PutSegment(w, prepared, seg, vclass);
  }
  out.data_bits = w.bits();
  w.Put(0, static_cast<int>(std::min<std::size_t>(4, capacity * 8 - w.bits())));
  if (w.bits() % 8) w.Put(0, static_cast<int>(8 - w.bits() % 8));
  for (bool odd = false; data.size() < capacity; odd = !odd) data.push_back(odd ? 0x11 : 0xEC);

  std::vector<std::uint8_t> codewords = Interleave(data, version, level);

  // The grid: function patterns, data, then every mask (or the one asked for).
  const int size = QrSize(version);
  // base, function, data area, masked; only the first `size` lines are used
  // (and cleared).
  const std::unique_ptr<std::array<Board, 4>> boards(new std::array<Board, 4>);  // default-initialised
  for (Board& b : *boards) {
    b.size = size;
    std::fill_n(b.rows.begin(), size, Line{});
    std::fill_n(b.cols.begin(), size, Line{});
  }
  Board& base = (*boards)[0];
  Board& fn = (*boards)[1];
  Board& area = (*boards)[2];
  Board& masked = (*boards)[3];
  FunctionPatterns(version, base, fn);
  PlaceData(codewords, fn, base);
  Line valid{};
  for (int x = 0; x < size; ++x) valid.w[x >> 6] |= std::uint64_t{1} << (x & 63);
  for (int k = 0; k < size; ++k)
    for (int i = 0; i < 3; ++i) {
      area.rows[k].w[i] = ~fn.rows[k].w[i] & valid.w[i];
      area.cols[k].w[i] = ~fn.cols[k].w[i] & valid.w[i];
    }

  const FormatPlaces places = Places(size);
  int best = options.mask;
  if (best < 0) {
    unsigned best_score = ~0u;
    for (int m = 0; m < 8; ++m) {
      ApplyMask(base, area, places, level, m, masked);
      out.penalties[m] = BoardPenalty(masked.rows, masked.cols, size);
      if (out.penalties[m] < best_score) best_score = out.penalties[m], best = m;
    }
  }
  ApplyMask(base, area, places, level, best, masked);
  if (options.mask >= 0) out.penalties[best] = BoardPenalty(masked.rows, masked.cols, size);

  out.matrix = Matrix(static_cast<std::size_t>(size), static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int i = 0; i < 3; ++i)
      for (std::uint64_t w = masked.rows[y].w[i]; w != 0; w &= w - 1)
        out.matrix.set(static_cast<std::size_t>(i * 64 + std::countr_zero(w)), static_cast<std::size_t>(y), true);
  out.version = version;
  out.level = static_cast<QrLevel>(level);
  out.mask = best;
  out.eci = prepared.eci;
  out.segments = std::move(segments);
  out.data = std::move(data);
  out.codewords = std::move(codewords);
}

}  // namespace
}  // namespace qr

int QrDataCodewords(int version, QrLevel level) noexcept {
  if (version < 1 || version > qr::kMaxVersion) return 0;
  return qr::kDataCodewords[static_cast<int>(level)][version];
}

char QrLevelLetter(QrLevel level) noexcept { return "LMQH"[static_cast<int>(level) & 3]; }

std::uint8_t QrParity(std::string_view message) noexcept {
  std::uint8_t p = 0;
  for (const char c : message) p ^= static_cast<std::uint8_t>(c);
  return p;
}

unsigned QrPenalty(const Matrix& symbol) {
  using namespace qr;
  const std::size_t size = symbol.width();
  if (size == 0 || size != symbol.height() || size > static_cast<std::size_t>(kMaxSize)) return 0;
  auto board = std::make_unique<Board>();
  board->size = static_cast<int>(size);
  for (std::size_t y = 0; y < size; ++y)
    for (std::size_t x = 0; x < size; ++x)
      if (symbol.dark(x, y)) board->Set(static_cast<int>(x), static_cast<int>(y), true);
  return BoardPenalty(board->rows, board->cols, board->size);
}

QrSymbol EncodeQr(std::string_view text, const QrOptions& options) {
  using namespace qr;
  QrSymbol out;
  const auto refuse = [&](QrRefusal r, std::string reason) {
    out = QrSymbol{};
    out.refusal = r;
    out.reason = std::move(reason);
    return out;
  };
  if (options.version < 0 || options.version > kMaxVersion)
    return refuse(QrRefusal::kOption, "the version is 1 to 40 (0 for the smallest that holds the data)");
  if (options.mask < -1 || options.mask > 7) return refuse(QrRefusal::kOption, "the mask is 0 to 7");
  if (options.append && (options.append->count < 2 || options.append->count > 16 || options.append->index < 0 ||
                         options.append->index >= options.append->count))
    return refuse(QrRefusal::kOption, "Structured Append takes 2 to 16 symbols, numbered from 0");
  if (text.empty()) return refuse(QrRefusal::kNoData, "the text is empty");

  Prepared prepared;
  if (options.gs1) {
    const Gs1Parsed parsed = ParseGs1(text);
    if (!parsed.ok()) return refuse(QrRefusal::kGs1, parsed.reason);
    for (std::size_t i = 0; i < parsed.elements.size(); ++i) {
      const Gs1Element& e = parsed.elements[i];
      prepared.bytes += e.ai;
      prepared.bytes += e.data;
      if (i + 1 < parsed.elements.size() && !gs1::HasPredefinedLength(e.ai)) prepared.bytes.push_back('\x1D');
    }
    prepared.gs1 = true;
  } else {
    if (text.size() > kMaxCharacters) return refuse(QrRefusal::kTooLong, "more than 7089 characters");
    prepared = Prepare(text, options.charset);
  }
  if (prepared.bytes.size() > kMaxCharacters) return refuse(QrRefusal::kTooLong, "more than 7089 characters");
  EncodePrepared(prepared, options, out);
  return out;
}

namespace qr {
namespace {

// Where each character of the data begins, and its end: a Shift JIS
// double-byte character and a UTF-8 sequence are never cut.
std::vector<std::size_t> CharacterStarts(const Prepared& p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p.bytes.data());
  const std::size_t n = p.bytes.size();
  std::vector<std::size_t> starts;
  starts.reserve(n + 1);
  for (std::size_t i = 0; i < n;) {
    starts.push_back(i);
    std::size_t step = 1;
    if (p.shift_jis && ((b[i] >= 0x81 && b[i] <= 0x9F) || (b[i] >= 0xE0 && b[i] <= 0xFC))) {
      step = 2;
    } else if (p.eci == 26) {
      while (i + step < n && (b[i + step] & 0xC0) == 0x80) ++step;
    }
    i = std::min(n, i + step);
  }
  starts.push_back(n);
  return starts;
}

}  // namespace
}  // namespace qr

std::vector<QrSymbol> EncodeQrStructuredAppend(std::string_view text, const QrOptions& options, int count) {
  using namespace qr;
  std::vector<QrSymbol> out;
  const auto refuse = [&](QrRefusal r, std::string reason) {
    out.assign(1, QrSymbol{});
    out[0].refusal = r;
    out[0].reason = std::move(reason);
    return std::move(out);
  };
  if (count != 0 && (count < 2 || count > kQrMaxAppend))
    return refuse(QrRefusal::kOption, "Structured Append takes 2 to 16 symbols");
  if (options.append) return refuse(QrRefusal::kOption, "the Structured Append headers are the series' own");
  if (count == 0 || options.gs1) {
    // One symbol where it holds the text; GS1 QR is always one.
    QrSymbol one = EncodeQr(text, options);
    if (one.ok() && count == 0) {
      out.push_back(std::move(one));
      return out;
    }
    if (options.gs1)
      return refuse(one.ok() ? QrRefusal::kOption : one.refusal,
                    one.ok() ? "GS1 QR is one symbol, without Structured Append" : one.reason);
    if (one.refusal != QrRefusal::kTooLong) return refuse(one.refusal, one.reason);
  }
  // The options EncodeQr checks, checked once for the series.
  if (options.version < 0 || options.version > kMaxVersion || options.mask < -1 || options.mask > 7) {
    QrSymbol checked = EncodeQr("0", options);
    return refuse(checked.refusal, checked.reason);
  }
  if (text.empty()) return refuse(QrRefusal::kNoData, "the text is empty");
  if (text.size() > kQrMaxAppend * kMaxCharacters)
    return refuse(QrRefusal::kTooLong, "more than 16 symbols of 7089 characters");

  const Prepared whole = Prepare(text, options.charset);
  const std::vector<std::size_t> starts = CharacterStarts(whole);
  const std::size_t characters = starts.size() - 1;
  // Every part must fit the version asked, or version 40.
  const int target = options.version > 0 ? options.version : kMaxVersion;
  const int level = static_cast<int>(options.level) & 3;
  const std::size_t room = static_cast<std::size_t>(kDataCodewords[level][target]) * 8;
  const std::size_t header = 20 + (whole.eci ? 12 : 0);
  Prepared part = whole;
  std::vector<QrSegment> segments;
  const auto take = [&](std::size_t from, std::size_t to) {  // characters [from, to)
    part.bytes.assign(whole.bytes, starts[from], starts[to] - starts[from]);
  };
  const auto fits = [&](std::size_t from, std::size_t to) {
    take(from, to);
    return header + Plan(part, VersionClass(target), segments) <= room;
  };
  const std::string where = "version " + std::to_string(target) + "-" + QrLevelLetter(options.level);

  // The fewest parts: each as long as it can be. A part that fits still fits
  // without its first or last character, so the longest first part is the
  // start of a split into the fewest.
  std::vector<std::size_t> cuts{0};
  while (cuts.back() < characters) {
    const std::size_t from = cuts.back();
    if (cuts.size() > static_cast<std::size_t>(kQrMaxAppend))
      return refuse(QrRefusal::kTooLong, "the text needs more than 16 symbols of " + where);
    if (!fits(from, from + 1))
      return refuse(QrRefusal::kTooLong, "character " + std::to_string(from + 1) + " alone does not fit " + where);
    std::size_t lo = from + 1, hi = characters;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo + 1) / 2;
      if (fits(from, mid)) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    cuts.push_back(lo);
  }
  const std::size_t fewest = cuts.size() - 1;
  const std::size_t parts = count == 0 ? fewest : static_cast<std::size_t>(count);
  if (fewest > parts)
    return refuse(QrRefusal::kTooLong, "the text needs " + std::to_string(fewest) + " symbols of " + where);
  if (parts > characters)
    return refuse(QrRefusal::kTooLong, "a text of " + std::to_string(characters) + " character(s) makes no " +
                                           std::to_string(parts) + " symbols");

  // Parts of about the same number of characters where they all fit, so that
  // the symbols come out of about one size; else the longest parts, the
  // longest of them halved until there are as many as asked.
  std::vector<std::size_t> even(parts + 1);
  bool even_fits = true;
  for (std::size_t i = 0; i <= parts; ++i) even[i] = characters * i / parts;
  for (std::size_t i = 0; i < parts && even_fits; ++i) even_fits = fits(even[i], even[i + 1]);
  if (even_fits) {
    cuts = even;
  } else {
    while (cuts.size() - 1 < parts) {
      std::size_t widest = 0;
      for (std::size_t i = 1; i + 1 < cuts.size(); ++i)
        if (cuts[i + 1] - cuts[i] > cuts[widest + 1] - cuts[widest]) widest = i;
      cuts.insert(cuts.begin() + static_cast<std::ptrdiff_t>(widest) + 1,
                  cuts[widest] + (cuts[widest + 1] - cuts[widest]) / 2);
    }
  }

  QrOptions each = options;
  std::uint8_t parity = 0;
  for (const char c : whole.bytes) parity ^= static_cast<std::uint8_t>(c);
  out.resize(parts);
  for (std::size_t i = 0; i < parts; ++i) {
    each.append = QrAppend{.index = static_cast<int>(i), .count = static_cast<int>(parts), .parity = parity};
    take(cuts[i], cuts[i + 1]);
    EncodePrepared(part, each, out[i]);
    if (!out[i].ok()) {
      QrSymbol failed = std::move(out[i]);
      return refuse(failed.refusal, failed.reason);
    }
  }
  return out;
}

}  // namespace kavrel
