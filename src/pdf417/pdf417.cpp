// SPDX-License-Identifier: Apache-2.0
// PDF417 (ISO/IEC 15438): compaction, error correction, size and row
// indicators. The module patterns of the three clusters are not here yet.
#include "kavrel/pdf417.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kavrel {

namespace {

// ------------------------------------------------------------ codewords

constexpr std::uint16_t kLatchText = 900;
constexpr std::uint16_t kLatchByte = 901;  // byte compaction, a count not a multiple of 6
constexpr std::uint16_t kLatchNumeric = 902;
constexpr std::uint16_t kShiftByte = 913;   // one byte inside text compaction
constexpr std::uint16_t kLatchByte6 = 924;  // byte compaction, a multiple of 6 bytes
constexpr std::uint16_t kEci = 927;         // ECI 0 to 899: one codeword after it
constexpr std::uint16_t kPad = 900;
constexpr std::uint16_t kEciUtf8 = 26;

// ------------------------------------------------------ text compaction

// The four submodes of text compaction and their 30 values (ISO/IEC 15438,
// Table 2); '\0' where a value is a latch or shift, not a character.
enum Sub : int { kAlpha, kLower, kMixed, kPunct };

constexpr int kPs = 29;  // shift to punctuation from alpha, lower and mixed
constexpr int kAs = 27;  // shift to alpha from lower

constexpr std::array<std::string_view, 4> kSubChars = {
    std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ ", 27),
    std::string_view("abcdefghijklmnopqrstuvwxyz ", 27),
    std::string_view("0123456789&\r\t,:#-.$/+%*=^\0 ", 27),
    std::string_view(";<>@[\\]_`~!\r\t,:\n-.$/\"|*()?{}'", 29),
};

// value[sub][byte]: the byte's value in the submode, -1 where it has none.
struct TextValues {
  std::array<std::array<std::int8_t, 256>, 4> value{};
  constexpr TextValues() {
    for (auto& v : value) v.fill(-1);
    for (int s = 0; s < 4; ++s)
      for (std::size_t i = 0; i < kSubChars[s].size(); ++i)
        if (kSubChars[s][i] != '\0')
          value[s][static_cast<unsigned char>(kSubChars[s][i])] = static_cast<std::int8_t>(i);
  }
};
constexpr TextValues kText;
static_assert(kText.value[kAlpha][' '] == 26 && kText.value[kLower][' '] == 26 && kText.value[kMixed][' '] == 26);
static_assert(kText.value[kMixed]['^'] == 24 && kText.value[kPunct]['\''] == 28 && kText.value[kPunct][' '] == -1);
static_assert(kText.value[kMixed][0] == -1);

// The latches between submodes, the shortest sequence of values each
// (alpha: 27 ll, 28 ml; lower: 28 ml; mixed: 25 pl, 27 ll, 28 al;
// punctuation: 29 al).
struct Latch {
  std::array<std::int8_t, 2> values;
  int length;
};
constexpr std::array<std::array<Latch, 4>, 4> kLatch = {{
    {{{{0, 0}, 0}, {{27, 0}, 1}, {{28, 0}, 1}, {{28, 25}, 2}}},
    {{{{28, 28}, 2}, {{0, 0}, 0}, {{28, 0}, 1}, {{28, 25}, 2}}},
    {{{{28, 0}, 1}, {{27, 0}, 1}, {{0, 0}, 0}, {{25, 0}, 1}}},
    {{{{29, 0}, 1}, {{29, 27}, 2}, {{29, 28}, 2}, {{0, 0}, 0}}},
}};

// ---------------------------------------------------- numeric compaction

constexpr int kNumericGroup = 44;  // digits of a group of at most 15 codewords

// The codewords of a group of k digits: the number "1" and the digits, in
// base 900, has floor(k / 3) + 1 digits for k up to 44 (no power of 900
// lies between 10^k and 2 * 10^k there).
constexpr int NumericCodewords(int k) { return k / 3 + 1; }
static_assert(NumericCodewords(kNumericGroup) == 15);

// ------------------------------------------------------ the shortest path

// States: text in a submode with an even or odd number of values (16 +
// parity: a codeword holds two), byte compaction with its count modulo 6,
// numeric compaction after a whole group of 44 digits (open: another group
// follows without a latch) or after a shorter one (closed). Costs in half
// codewords.
constexpr int kTextStates = 8;
constexpr int kByte0 = 8;
constexpr int kNumOpen = 14;
constexpr int kNumClosed = 15;
constexpr int kStates = 16;
constexpr int TextState(int sub, int parity) { return sub * 2 + parity; }

enum Step : std::uint8_t { kNone, kSame, kChar, kShiftP, kShiftA, kShiftB, kByte, kNumeric };

// How a state was reached: from `state` at the position `length`
// characters back (0 for a latch, 1 for a character, up to 44 for digits).
struct Back {
  std::uint8_t length = 0;
  std::uint8_t state = 0;
  Step step = kNone;
};

// The costs of the positions a step reaches ahead of the one it leaves (at
// most 44, a numeric group), in a ring.
constexpr std::size_t kRing = 64;
static_assert(kRing > kNumericGroup);

constexpr int kInf = std::numeric_limits<int>::max() / 4;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

class Writer {
 public:
  explicit Writer(std::vector<std::uint16_t>& out) : out_(out) {}
  void Text(int v) {
    if (half_ < 0) {
      half_ = v;
    } else {
      out_.push_back(static_cast<std::uint16_t>(half_ * 30 + v));
      half_ = -1;
    }
  }
  void EndText() {
    if (half_ >= 0) Text(kPs);  // the pad value
  }
  void Codeword(std::uint16_t c) { out_.push_back(c); }
  void Bytes(std::string_view b) {
    if (b.empty()) return;
    out_.push_back(b.size() % 6 == 0 ? kLatchByte6 : kLatchByte);
    std::size_t i = 0;
    for (; i + 6 <= b.size(); i += 6) {
      std::uint64_t v = 0;
      for (std::size_t k = 0; k < 6; ++k) v = v << 8 | static_cast<unsigned char>(b[i + k]);
      std::array<std::uint16_t, 5> g{};
      for (int k = 4; k >= 0; --k) {
        g[k] = static_cast<std::uint16_t>(v % 900);
        v /= 900;
      }
      out_.insert(out_.end(), g.begin(), g.end());
    }
    for (; i < b.size(); ++i) out_.push_back(static_cast<unsigned char>(b[i]));
  }
  void Digits(std::string_view d) {
    out_.push_back(kLatchNumeric);
    for (std::size_t i = 0; i < d.size(); i += kNumericGroup) {
      const std::string_view g = d.substr(i, kNumericGroup);
      // "1" and the digits, divided by 900 over and over: at most 45 decimal digits.
      std::array<std::uint8_t, kNumericGroup + 1> n{};
      std::size_t len = 0;
      n[len++] = 1;
      for (char c : g) n[len++] = static_cast<std::uint8_t>(c - '0');
      std::array<std::uint16_t, 15> base900{};
      int count = 0;
      std::size_t start = 0;
      while (start < len) {
        int rem = 0;
        for (std::size_t k = start; k < len; ++k) {
          const int cur = rem * 10 + n[k];
          n[k] = static_cast<std::uint8_t>(cur / 900);
          rem = cur % 900;
        }
        base900[count++] = static_cast<std::uint16_t>(rem);
        while (start < len && n[start] == 0) ++start;
      }
      for (int k = count - 1; k >= 0; --k) out_.push_back(base900[k]);
    }
  }

 private:
  std::vector<std::uint16_t>& out_;
  int half_ = -1;
};

}  // namespace

std::vector<std::uint16_t> Pdf417Compact(std::string_view text) {
  std::vector<std::uint16_t> out;
  bool ascii = true, utf8 = true;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    ascii = false;
    const int n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > text.size()) {
      utf8 = false;
      break;
    }
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) utf8 = false;
    if (!utf8) break;
    i += n;
  }
  if (!ascii && utf8) {
    out.push_back(kEci);
    out.push_back(kEciUtf8);
  }

  const std::size_t n = text.size();
  // (n + 1) * kStates costs and back steps: n is at most the caller's text,
  // the product checked against the vector's limit by the allocation.
  // (n + 1) * kStates back steps of 3 bytes: n is the caller's text, the
  // product checked against the vector's limit by the allocation.
  std::vector<Back> back((n + 1) * kStates);
  std::array<int, kRing * kStates> ring;
  ring.fill(kInf);
  // digits[i]: the digits from position i on.
  std::vector<int> digits(n + 1, 0);
  for (std::size_t i = n; i-- > 0;) digits[i] = IsDigit(text[i]) ? digits[i + 1] + 1 : 0;

  auto relax = [&](std::size_t pos, int state, int c, int length, int from_state, Step step) {
    int& here = ring[(pos % kRing) * kStates + state];
    if (c < here) {
      here = c;
      back[pos * kStates + state] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(from_state), step};
    }
  };
  ring[TextState(kAlpha, 0)] = 0;  // a symbol begins in text compaction, alpha

  std::array<int, kStates> final_cost{};
  for (std::size_t i = 0; i <= n; ++i) {
    int* c = &ring[(i % kRing) * kStates];
    // Latches at this position: from byte and numeric to text (900, alpha),
    // from numeric to byte; then between the text submodes; then from text
    // to byte (the odd value padded).
    for (int s = kByte0; s < kStates; ++s)
      if (c[s] < kInf) relax(i, TextState(kAlpha, 0), c[s] + 2, 0, s, kSame);
    for (int s = kNumOpen; s < kStates; ++s)
      if (c[s] < kInf) relax(i, kByte0, c[s] + 2, 0, s, kSame);
    std::array<int, kTextStates> before{};
    std::copy(c, c + kTextStates, before.begin());
    for (int from = 0; from < kTextStates; ++from) {
      if (before[from] >= kInf) continue;
      for (int to = 0; to < 4; ++to) {
        const int len = kLatch[from / 2][to].length;
        if (len == 0) continue;
        relax(i, TextState(to, (from % 2 + len) % 2), before[from] + len, 0, from, kSame);
      }
    }
    for (int s = 0; s < kTextStates; ++s)
      if (c[s] < kInf) relax(i, kByte0, c[s] + s % 2 + 2, 0, s, kSame);
    if (i == n) {
      std::copy(c, c + kStates, final_cost.begin());
      break;
    }

    const auto ch = static_cast<unsigned char>(text[i]);
    for (int s = 0; s < kTextStates; ++s) {
      if (c[s] >= kInf) continue;
      const int sub = s / 2, parity = s % 2;
      if (kText.value[sub][ch] >= 0) relax(i + 1, TextState(sub, parity ^ 1), c[s] + 1, 1, s, kChar);
      if (sub != kPunct && kText.value[kPunct][ch] >= 0) relax(i + 1, s, c[s] + 2, 1, s, kShiftP);
      if (sub == kLower && kText.value[kAlpha][ch] >= 0) relax(i + 1, s, c[s] + 2, 1, s, kShiftA);
      if (parity == 0) relax(i + 1, s, c[s] + 4, 1, s, kShiftB);
    }
    for (int r = 0; r < 6; ++r) {
      const int s = kByte0 + r;
      if (c[s] < kInf) relax(i + 1, kByte0 + (r + 1) % 6, c[s] + (r == 5 ? 0 : 2), 1, s, kByte);
    }
    if (digits[i] > 0) {
      // The cheapest way into numeric compaction here, then every group length.
      int enter = kInf, enter_state = 0;
      for (int s = 0; s < kStates; ++s) {
        if (c[s] >= kInf || s == kNumClosed) continue;
        const int e = c[s] + (s < kTextStates ? s % 2 + 2 : s == kNumOpen ? 0 : 2);
        if (e < enter) enter = e, enter_state = s;
      }
      const int most = std::min(digits[i], kNumericGroup);
      for (int k = 1; k <= most; ++k)
        relax(i + k, k == kNumericGroup ? kNumOpen : kNumClosed, enter + 2 * NumericCodewords(k), k, enter_state,
              kNumeric);
    }
    std::fill(c, c + kStates, kInf);  // the ring's slot, for position i + kRing
  }

  // The cheapest end (an odd text value padded), then the path back.
  int best = 0, best_cost = kInf;
  for (int s = 0; s < kStates; ++s) {
    const int total = final_cost[s] + (s < kTextStates ? s % 2 : 0);
    if (final_cost[s] < kInf && total < best_cost) best_cost = total, best = s;
  }
  struct Node {
    std::size_t from, to;
    int from_state, to_state;
    Step step;
  };
  std::vector<Node> path;
  for (std::size_t pos = n, state = best; back[pos * kStates + state].step != kNone;) {
    const Back& b = back[pos * kStates + state];
    path.push_back({pos - b.length, pos, b.state, static_cast<int>(state), b.step});
    pos -= b.length;
    state = b.state;
  }
  std::reverse(path.begin(), path.end());

  Writer w(out);
  enum Mode { kTextMode, kByteMode, kNumericMode } mode = kTextMode;
  std::size_t byte_start = 0, numeric_start = 0;
  auto leave = [&](std::size_t at) {
    if (mode == kTextMode) w.EndText();
    if (mode == kByteMode) w.Bytes(text.substr(byte_start, at - byte_start));
  };
  for (const Node& p : path) {
    const auto ch = static_cast<unsigned char>(text[p.from]);
    switch (p.step) {
      case kSame:
        if (p.to_state < kTextStates && p.from_state < kTextStates) {
          const Latch& l = kLatch[p.from_state / 2][p.to_state / 2];
          for (int k = 0; k < l.length; ++k) w.Text(l.values[k]);
        } else if (p.to_state < kTextStates) {
          leave(p.from);
          w.Codeword(kLatchText);
          mode = kTextMode;
        } else {
          leave(p.from);
          mode = kByteMode;
          byte_start = p.from;
        }
        break;
      case kChar: w.Text(kText.value[p.from_state / 2][ch]); break;
      case kShiftP:
        w.Text(kPs);
        w.Text(kText.value[kPunct][ch]);
        break;
      case kShiftA:
        w.Text(kAs);
        w.Text(kText.value[kAlpha][ch]);
        break;
      case kShiftB:
        w.Codeword(kShiftByte);
        w.Codeword(ch);
        break;
      case kByte: break;
      case kNumeric: {
        if (p.from_state != kNumOpen) {
          leave(p.from);
          numeric_start = p.from;
        }
        mode = kNumericMode;
        // The groups of one run are written once it ends.
        const bool more = &p != &path.back() && (&p + 1)->step == kNumeric && (&p + 1)->from_state == kNumOpen;
        if (!more) w.Digits(text.substr(numeric_start, p.to - numeric_start));
        break;
      }
      case kNone: break;
    }
  }
  leave(n);
  return out;
}

int Pdf417RecommendedLevel(int data_codewords) noexcept {
  return data_codewords <= 40 ? 2 : data_codewords <= 160 ? 3 : data_codewords <= 320 ? 4 : 5;
}

// ------------------------------------------------ Reed-Solomon over GF(929)

namespace {

constexpr int kPrime = 929;

// The generator polynomials (x - 3)(x - 3^2)...(x - 3^k) for k = 2^(level
// + 1), their coefficients below the leading 1, lowest power first (ISO/IEC
// 15438, Annex: the generator's roots are the powers of 3 from 3^1). One
// product up to degree 512, the levels' polynomials taken on the way. Made
// once, on first use: the 131,000 steps of the product are more than
// compilers evaluate in a constant expression.
struct Generators {
  std::array<std::array<std::uint16_t, 512>, 9> coef{};
  constexpr explicit Generators(int top_level) {
    std::array<int, 513> g{};
    g[0] = 1;
    int root = 1;
    for (int i = 1, level = 0; level <= top_level; ++i) {
      root = root * 3 % kPrime;
      for (int j = i; j > 0; --j) g[j] = (g[j - 1] + (kPrime - root) * g[j]) % kPrime;  // g *= x - root
      g[0] = (kPrime - root) * g[0] % kPrime;
      if (i == 2 << level) {
        for (int j = 0; j < i; ++j) coef[level][j] = static_cast<std::uint16_t>(g[j]);
        ++level;
      }
    }
  }
};
// (x - 3)(x - 9) = x^2 - 12x + 27; (x - 3)(x - 9)(x - 27)(x - 81) has 3 * 9 * 27 * 81 = 59049 = 522 mod 929.
static_assert(Generators(1).coef[0][0] == 27 && Generators(1).coef[0][1] == kPrime - 12);
static_assert(Generators(1).coef[1][0] == 59049 % kPrime);

const Generators& GeneratorTable() {
  static const Generators table(kPdf417MaxLevel);
  return table;
}

}  // namespace

void Pdf417ErrorCorrection(std::span<const std::uint16_t> data, int level, std::span<std::uint16_t> out) noexcept {
  if (level < 0 || level > kPdf417MaxLevel) return;
  const std::size_t k = 2u << level;
  if (out.size() != k) return;
  const std::uint16_t* g = GeneratorTable().coef[level].data();
  // r holds the remainder of data(x) * x^k divided by g(x), highest power
  // first; the codewords are its negation. Each r[j] is a sum of at most k
  // terms below 929^2 (k * 929^2 < 2^32 for k up to 512), reduced only where
  // the next step needs it (r[0]) and at the end.
  static_assert((2u << kPdf417MaxLevel) * kPrime * kPrime < (1ull << 32));
  std::array<std::uint32_t, (2u << kPdf417MaxLevel) + 1> r{};
  constexpr std::uint32_t kSquare = kPrime * kPrime;
  for (std::uint16_t d : data) {
    const std::uint32_t t = (d + r[0]) % kPrime;
    for (std::size_t j = 0; j + 1 < k; ++j) r[j] = r[j + 1] + (kSquare - t * g[k - 1 - j]);
    r[k - 1] = kSquare - t * g[0];
  }
  for (std::size_t j = 0; j < k; ++j) out[j] = static_cast<std::uint16_t>((kPrime - r[j] % kPrime) % kPrime);
}

std::uint16_t Pdf417RowIndicator(int row, bool left, int rows, int columns, int level) noexcept {
  const int base = 30 * (row / 3);
  const int r = (rows - 1) / 3, l = level * 3 + (rows - 1) % 3, c = columns - 1;
  // Cluster 0, 3, 6 rows carry (left | right): r | c, l | r, c | l.
  static constexpr std::array<std::array<int, 2>, 3> kWhich = {{{0, 2}, {1, 0}, {2, 1}}};
  const int which = kWhich[row % 3][left ? 0 : 1];
  return static_cast<std::uint16_t>(base + (which == 0 ? r : which == 1 ? l : c));
}

Pdf417Symbol EncodePdf417(std::string_view text, const Pdf417Options& options) {
  Pdf417Symbol s;
  if (options.level < -1 || options.level > kPdf417MaxLevel) {
    s.refusal = Pdf417Refusal::kBadLevel;
    return s;
  }
  if (options.columns < 0 || options.columns > kPdf417MaxColumns || options.rows < 0 ||
      (options.rows != 0 && (options.rows < kPdf417MinRows || options.rows > kPdf417MaxRows))) {
    s.refusal = Pdf417Refusal::kBadSize;
    return s;
  }
  std::vector<std::uint16_t> data = Pdf417Compact(text);
  const int n = static_cast<int>(std::min<std::size_t>(data.size(), kPdf417MaxCodewords + 1));
  int level = options.level;
  if (level < 0) {
    level = Pdf417RecommendedLevel(n);
    while (level > 0 && n + 1 + (2 << level) > kPdf417MaxCodewords) --level;
  }
  const int needed = n + 1 + (2 << level);
  if (needed > kPdf417MaxCodewords) {
    s.refusal = Pdf417Refusal::kTooLong;
    return s;
  }
  // Columns and rows: as given, or for the ratio (rows 3 modules high, a
  // row 17 modules a column and 69 more).
  auto rows_for = [&](int columns) { return std::max(kPdf417MinRows, (needed + columns - 1) / columns); };
  int columns = options.columns, rows = options.rows;
  if (columns != 0 && rows != 0) {
    if (columns * rows < needed || columns * rows > kPdf417MaxCodewords) columns = 0;
  } else if (columns != 0) {
    rows = rows_for(columns);
  } else if (rows != 0) {
    columns = (needed + rows - 1) / rows;
    if (columns > kPdf417MaxColumns) columns = 0;
  } else {
    double best = std::numeric_limits<double>::infinity();
    const double want = std::log(options.ratio > 0 ? options.ratio : 3.0);
    for (int c = 1; c <= kPdf417MaxColumns; ++c) {
      const int r = rows_for(c);
      if (r > kPdf417MaxRows || r * c > kPdf417MaxCodewords) continue;
      const double off = std::abs(std::log((17.0 * c + 69) / (3.0 * r)) - want);
      if (off < best - 1e-9) best = off, columns = c, rows = r;
    }
  }
  if (columns == 0 || rows > kPdf417MaxRows || rows * columns > kPdf417MaxCodewords) {
    s.refusal = Pdf417Refusal::kBadSize;
    return s;
  }
  s.level = level;
  s.columns = columns;
  s.rows = rows;
  s.data = n;
  const int total = columns * rows;
  const int ec = 2 << level;
  s.codewords.reserve(total);
  s.codewords.push_back(static_cast<std::uint16_t>(total - ec));
  s.codewords.insert(s.codewords.end(), data.begin(), data.end());
  s.codewords.resize(total - ec, kPad);
  s.codewords.resize(total);
  Pdf417ErrorCorrection(std::span(s.codewords).first(total - ec), level, std::span(s.codewords).last(ec));
  return s;
}

}  // namespace kavrel
