// SPDX-License-Identifier: Apache-2.0
// Micro QR (ISO/IEC 18004, M1 to M4): the segments from QR Code's planner
// under Micro QR's headers, the bit stream with its short terminator and the
// 4-bit last data codeword of M1 and M3, one Reed-Solomon block, the grid of
// one finder pattern, and the four masks judged by the dark modules along
// the right and bottom edges.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <string>

#include "kavrel/qrcode.hpp"
#include "qrcode/micro_tables.hpp"
#include "qrcode/qr_bits.hpp"
#include "qrcode/qr_plan.hpp"
#include "qrcode/reed_solomon.hpp"

namespace kavrel {
namespace qr::micro {
namespace {

// The most characters any symbol holds: 35 digits in M4-L. A longer text is
// refused before anything is planned.
constexpr std::size_t kMaxCharacters = 35;

using Gen = rs::Generator<0x11D, 0>;
template <int N>
constexpr Gen kGenerator{N};
const Gen& Generator(int degree) {
  switch (degree) {
    case 2: return kGenerator<2>;
    case 5: return kGenerator<5>;
    case 6: return kGenerator<6>;
    case 8: return kGenerator<8>;
    case 10: return kGenerator<10>;
    default: return kGenerator<14>;
  }
}
static_assert(
    [] {
      for (int v = 1; v <= kMaxVersion; ++v)
        for (int l = 0; l < 3; ++l) {
          const int d = kEccCodewords[v][l];
          if (d != 0 && d != 2 && d != 5 && d != 6 && d != 8 && d != 10 && d != 14) return false;
        }
      return true;
    }(),
    "a generator for every block length of the table");

// The grid: a row of at most 17 modules a word, bit x = column x (1 dark).
struct Grid {
  std::array<std::uint32_t, kMaxSize> rows{};
  void Set(int x, int y, bool dark) {
    const std::uint32_t bit = std::uint32_t{1} << x;
    rows[y] = dark ? rows[y] | bit : rows[y] & ~bit;
  }
  bool Get(int x, int y) const { return (rows[y] >> x) & 1u; }
};

// Where bit i of the format information goes (x, y): bits 0 to 7 down
// column 8 from row 1, bits 8 to 14 leftwards along row 8 from column 7.
constexpr std::array<int, 2> FormatPlace(int i) { return i < 8 ? std::array{8, i + 1} : std::array{15 - i, 8}; }

// The finder pattern with its separator, the timing patterns, and the
// format information's place: `fn` marks them, `base` holds their dark
// modules (the format information is written per mask).
void FunctionPatterns(int size, Grid& base, Grid& fn) {
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const int d = std::max(std::abs(x - 3), std::abs(y - 3));
      base.Set(x, y, d <= 3 && d != 2);
      fn.Set(x, y, true);
    }
  for (int i = 8; i < size; ++i) {
    base.Set(i, 0, i % 2 == 0);
    base.Set(0, i, i % 2 == 0);
    fn.Set(i, 0, true);
    fn.Set(0, i, true);
  }
  for (int i = 0; i < 15; ++i) {
    const auto [x, y] = FormatPlace(i);
    fn.Set(x, y, true);
  }
}

// The bits in the two-module-wide columns from the right, up and down in
// turn, skipping the function modules; the timing pattern is column 0, so
// no column is skipped. Every codeword gives its 8 bits, the last data
// codeword of M1 and M3 its high 4 alone.
void PlaceData(const std::vector<std::uint8_t>& codewords, std::size_t data_codewords, bool half, int size,
               const Grid& fn, Grid& base) {
  std::size_t c = 0;  // the codeword
  int b = 0;          // its next bit, from the most significant
  bool upward = true;
  for (int right = size - 1; right >= 1; right -= 2, upward = !upward)
    for (int v = 0; v < size; ++v) {
      const int y = upward ? size - 1 - v : v;
      for (int x = right; x >= right - 1; --x) {
        if (fn.Get(x, y) || c >= codewords.size()) continue;
        if ((codewords[c] >> (7 - b)) & 1u) base.Set(x, y, true);
        if (++b == (half && c + 1 == data_codewords ? 4 : 8)) b = 0, ++c;
      }
    }
}

// The mask patterns (Table 10, Micro QR's column), i row and j column: dark
// where the condition holds.
constexpr bool MaskAt(int mask, int i, int j) {
  switch (mask) {
    case 0: return i % 2 == 0;
    case 1: return (i / 2 + j / 3) % 2 == 0;
    case 2: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
  }
}
// The patterns as rows of bits, built at compile time.
constexpr auto kMaskRows = [] {
  std::array<std::array<std::uint32_t, kMaxSize>, 4> t{};
  for (int m = 0; m < 4; ++m)
    for (int y = 0; y < kMaxSize; ++y)
      for (int x = 0; x < kMaxSize; ++x)
        if (MaskAt(m, y, x)) t[m][y] |= std::uint32_t{1} << x;
  return t;
}();
static_assert(kMaskRows[0][0] == 0x1FFFF && kMaskRows[0][1] == 0 && (kMaskRows[1][0] & 0x3F) == 0x07);

// The evaluation of a mask from the unmasked data and the pattern: only the
// right column and the bottom row count, and no format information lies on
// them.
unsigned Evaluation(const Grid& base, const Grid& fn, int size, int mask) {
  unsigned right = 0;
  for (int y = 1; y < size; ++y) right += ((base.rows[y] ^ (kMaskRows[mask][y] & ~fn.rows[y])) >> (size - 1)) & 1u;
  const int b = size - 1;
  const std::uint32_t inner = (std::uint32_t{1} << size) - 2;  // columns 1 to size - 1
  const std::uint32_t bottom_row = (base.rows[b] ^ (kMaskRows[mask][b] & ~fn.rows[b])) & inner;
  const auto bottom = static_cast<unsigned>(std::popcount(bottom_row));
  return std::min(right, bottom) * 16 + std::max(right, bottom);
}

void ApplyMask(const Grid& base, const Grid& fn, int size, int version, int level, int mask, Grid& out) {
  const std::uint32_t valid = (std::uint32_t{1} << size) - 1;  // the pattern runs past the symbol's columns
  for (int y = 0; y < size; ++y) out.rows[y] = base.rows[y] ^ (kMaskRows[mask][y] & ~fn.rows[y] & valid);
  const std::uint16_t bits = FormatBits(version, level, mask);
  for (int i = 0; i < 15; ++i) {
    const auto [x, y] = FormatPlace(i);
    out.Set(x, y, (bits >> i) & 1u);
  }
}

std::string Name(int version) { return "M" + std::to_string(version); }
std::string Name(int version, int level) {
  return version == 1 ? Name(1) : Name(version) + "-" + QrLevelLetter(static_cast<QrLevel>(level));
}

// What the modes of a symbol take, in words.
std::string Modes(int version) {
  switch (version) {
    case 1: return "M1 takes digits only";
    case 2: return "M2 takes digits and the 45 alphanumeric characters (0-9, A-Z, space, $%*+-./:) only";
    default: return Name(version) + " cannot take the text";
  }
}

}  // namespace
}  // namespace qr::micro

int MicroQrDataBits(int version, QrLevel level) noexcept {
  return qr::micro::DataBits(version, static_cast<int>(level));
}

unsigned MicroQrEvaluation(const Matrix& symbol) {
  const std::size_t size = symbol.width();
  if (size < 2 || size != symbol.height()) return 0;
  unsigned right = 0, bottom = 0;
  for (std::size_t k = 1; k < size; ++k) {
    right += symbol.dark(size - 1, k);
    bottom += symbol.dark(k, size - 1);
  }
  return std::min(right, bottom) * 16 + std::max(right, bottom);
}

QrSymbol EncodeMicroQr(std::string_view text, const MicroQrOptions& options) {
  using qr::BitWriter, qr::Prepared, qr::SegmentHeaders, qr::kNoPlan;
  using namespace qr::micro;
  QrSymbol out;
  const auto refuse = [&](QrRefusal r, std::string reason) {
    out = QrSymbol{};
    out.micro = true;
    out.refusal = r;
    out.reason = std::move(reason);
    return out;
  };
  const int asked = static_cast<int>(options.level);
  if (options.version < 0 || options.version > kMaxVersion)
    return refuse(QrRefusal::kOption, "the Micro QR symbol is M1 to M4 (0 for the smallest that holds the data)");
  if (options.mask < -1 || options.mask > 3) return refuse(QrRefusal::kOption, "the Micro QR mask is 0 to 3");
  if (asked > 2) return refuse(QrRefusal::kOption, "Micro QR has no level H: L, M (M2 to M4) or Q (M4 only)");
  if (options.version > 0 && !HasLevel(options.version, asked))
    return refuse(QrRefusal::kOption, Name(options.version) + " has no level " + QrLevelLetter(options.level) +
                                          (options.version == 1 ? " (it detects errors only: level L)" : ""));
  if (options.gs1) return refuse(QrRefusal::kGs1, "Micro QR has no FNC1: GS1 element strings need QR Code");
  if (options.append) return refuse(QrRefusal::kOption, "Micro QR has no Structured Append");
  if (text.empty()) return refuse(QrRefusal::kNoData, "the text is empty");
  if (text.size() > kMaxCharacters)
    return refuse(QrRefusal::kTooLong, "more than the 35 characters any Micro QR symbol holds");

  const Prepared prepared = qr::Prepare(text, options.charset);
  if (prepared.eci != 0)
    return refuse(QrRefusal::kCharset,
                  "Micro QR has no ECI: the text is neither Latin-1 nor Shift JIS (QR Code takes it as UTF-8)");

  int version = 0;
  int level = asked;
  std::size_t bits = kNoPlan;
  std::vector<QrSegment> segments;
  const int first = options.version > 0 ? options.version : 1;
  const int last = options.version > 0 ? options.version : kMaxVersion;
  for (int v = first; v <= last && version == 0; ++v) {
    if (!HasLevel(v, level)) continue;
    SegmentHeaders headers{.indicator = IndicatorBits(v)};
    for (int m = 0; m < 4; ++m) headers.count[m] = kCountBits[v][m];
    bits = qr::Plan(prepared, headers, segments);
    if (bits != kNoPlan && bits <= static_cast<std::size_t>(DataBits(v, level))) version = v;
  }
  if (version == 0) {
    if (bits == kNoPlan) return refuse(QrRefusal::kCharset, Modes(last));
    return refuse(QrRefusal::kTooLong, "the data needs " + std::to_string(bits) + " bits, " + Name(last, level) +
                                           " holds " + std::to_string(DataBits(last, level)));
  }
  if (options.boost_ecc)
    while (HasLevel(version, level + 1) && bits <= static_cast<std::size_t>(DataBits(version, level + 1))) ++level;

  // The bit stream, the terminator, the padding.
  const std::size_t capacity = static_cast<std::size_t>(DataBits(version, level));
  const bool half = HasHalfCodeword(version);
  const std::size_t data_codewords = static_cast<std::size_t>(DataCodewords(version, level));
  std::vector<std::uint8_t> data;
  data.reserve(data_codewords);  // bound: 16 (M4-L)
  BitWriter w(data);
  for (const QrSegment& seg : segments) {
    const int m = static_cast<int>(seg.mode);
    if (seg.length >= (std::size_t{1} << kCountBits[version][m]))
      return refuse(QrRefusal::kTooLong, "a segment too long for its character count");
    w.Put(static_cast<unsigned>(m), IndicatorBits(version));
    w.Put(static_cast<unsigned>(seg.length), kCountBits[version][m]);
    qr::PutCharacters(w, prepared, seg);
  }
  out.data_bits = w.bits();
  w.Put(0, static_cast<int>(std::min<std::size_t>(TerminatorBits(version), capacity - w.bits())));
  if (w.bits() % 8) w.Put(0, static_cast<int>(std::min<std::size_t>(8 - w.bits() % 8, capacity - w.bits())));
  for (bool odd = false; data.size() < data_codewords - (half ? 1 : 0); odd = !odd) data.push_back(odd ? 0x11 : 0xEC);
  if (data.size() < data_codewords) data.push_back(0);  // M1, M3: the 4-bit last codeword, 0000

  const int ecc_count = kEccCodewords[version][level];
  std::array<std::uint8_t, rs::kMaxDegree> ecc{};
  rs::Remainder(Generator(ecc_count), data, ecc.data());
  std::vector<std::uint8_t> codewords = data;
  codewords.insert(codewords.end(), ecc.begin(), ecc.begin() + ecc_count);

  const int size = Size(version);
  Grid base, fn, masked;
  FunctionPatterns(size, base, fn);
  PlaceData(codewords, data_codewords, half, size, fn, base);
  int best = options.mask;
  if (best < 0) {
    for (int m = 0; m < 4; ++m) {
      out.penalties[m] = Evaluation(base, fn, size, m);
      if (best < 0 || out.penalties[m] > out.penalties[best]) best = m;
    }
  } else {
    out.penalties[best] = Evaluation(base, fn, size, best);
  }
  ApplyMask(base, fn, size, version, level, best, masked);

  out.matrix = Matrix(static_cast<std::size_t>(size), static_cast<std::size_t>(size));
  for (int y = 0; y < size; ++y)
    for (std::uint32_t w = masked.rows[y]; w != 0; w &= w - 1)
      out.matrix.set(static_cast<std::size_t>(std::countr_zero(w)), static_cast<std::size_t>(y), true);
  out.version = version;
  out.micro = true;
  out.level = static_cast<QrLevel>(level);
  out.mask = best;
  out.segments = std::move(segments);
  out.data = std::move(data);
  out.codewords = std::move(codewords);
  return out;
}

void EncodeMicroQrCode(std::string_view text, int level, GlyphSink& out) {
  if (text.empty()) return;  // the empty glyph string, as every export gives for an empty text
  if (level < 0 || level > 2) return out.MarkOverflowed();
  const QrSymbol s = EncodeMicroQr(text, {.level = static_cast<QrLevel>(level)});
  if (!s.ok()) return out.MarkOverflowed();
  WriteMatrixGlyphs(s.matrix, kMicroQrQuiet, LineBreak::kCrLf, out);
}

std::string MicroQrCode(std::string_view text, int level) {
  std::string out(kMicroQrMaxGlyphs, '\0');
  GlyphSink sink(out.data(), out.size());
  EncodeMicroQrCode(text, level, sink);
  out.resize(sink.view().size());
  return out;
}

}  // namespace kavrel
