// SPDX-License-Identifier: Apache-2.0
// The encodation schemes of ISO/IEC 16022 5.2 and the shortest path over
// them.
#include "datamatrix/encodation.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "datamatrix/datamatrix_tables.hpp"

namespace kavrel::datamatrix {

namespace {

// The states of the path.
enum : std::uint8_t {
  kAscii = 0,
  kC40 = 1,       // 1 to 3: values of an unfinished triple
  kText = 4,      // 4 to 6
  kX12 = 7,       // 7 to 9
  kEdifact = 10,  // 10 to 13: values of an unfinished quadruple
  kBase256 = 14,
  kStates = 15,
};
constexpr std::int32_t kUnreached = std::numeric_limits<std::int32_t>::max() / 2;

// C40 and Text values of one input symbol (5.2.5, tables C.1 and C.2): the
// basic set one value, the shift sets two, a byte of 128 to 255 the Upper
// Shift (Shift 2, 30) and the values of the byte less 128.
int C40Values(std::int16_t symbol, bool text, std::uint8_t* out) {
  int n = 0;
  int c = symbol;
  if (c == kFnc1Symbol) {
    out[0] = 1, out[1] = 27;
    return 2;
  }
  if (c >= 128) {
    out[n++] = 1, out[n++] = 30;
    c -= 128;
  }
  const int lower = text ? 'A' : 'a';  // the letters of Shift 3
  const int upper = text ? 'a' : 'A';  // the letters of the basic set
  if (c == ' ') {
    out[n++] = 3;
  } else if (c >= '0' && c <= '9') {
    out[n++] = static_cast<std::uint8_t>(c - '0' + 4);
  } else if (c >= upper && c < upper + 26) {
    out[n++] = static_cast<std::uint8_t>(c - upper + 14);
  } else if (c < 32) {
    out[n++] = 0, out[n++] = static_cast<std::uint8_t>(c);
  } else if (c <= 47) {
    out[n++] = 1, out[n++] = static_cast<std::uint8_t>(c - 33);
  } else if (c >= 58 && c <= 64) {
    out[n++] = 1, out[n++] = static_cast<std::uint8_t>(c - 58 + 15);
  } else if (c >= 91 && c <= 95) {
    out[n++] = 1, out[n++] = static_cast<std::uint8_t>(c - 91 + 22);
  } else if (c == 96) {
    out[n++] = 2, out[n++] = 0;
  } else if (c >= lower && c < lower + 26) {
    out[n++] = 2, out[n++] = static_cast<std::uint8_t>(c - lower + 1);
  } else {  // 123 to 127
    out[n++] = 2, out[n++] = static_cast<std::uint8_t>(c - 123 + 27);
  }
  return n;
}

struct ValueCounts {
  std::array<std::uint8_t, 257> c40{}, text{};
};
const ValueCounts& Counts() {
  static const ValueCounts counts = [] {
    ValueCounts v;
    std::uint8_t scratch[4];
    for (std::int16_t s = 0; s <= kFnc1Symbol; ++s) {
      v.c40[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(C40Values(s, false, scratch));
      v.text[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(C40Values(s, true, scratch));
    }
    return v;
  }();
  return counts;
}

// The X12 value of a symbol (5.2.7, table C.3), or -1.
int X12Value(std::int16_t c) {
  if (c == '\r') return 0;
  if (c == '*') return 1;
  if (c == '>') return 2;
  if (c == ' ') return 3;
  if (c >= '0' && c <= '9') return c - '0' + 4;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 14;
  return -1;
}

bool Edifact(std::int16_t c) { return c >= 32 && c <= 94; }
bool Digit(std::int16_t c) { return c >= '0' && c <= '9'; }

// Codewords of an EDIFACT unlatch from `pending` values: the unlatch value
// joins them and the bits are padded to a whole codeword.
constexpr int EdifactUnlatchCost(int pending) { return (6 * (pending + 1) + 7) / 8; }

std::uint8_t LatchOf(int state) {
  if (state == kC40) return kLatchC40;
  if (state == kText) return kLatchText;
  if (state == kX12) return kLatchX12;
  if (state == kEdifact) return kLatchEdifact;
  return kLatchBase256;
}

}  // namespace

Encodation::Encodation(std::span<const std::int16_t> input, std::size_t header) : input_(input), header_(header) {
  const std::size_t n = input.size();
  steps_.assign((n + 1) * kStates, Step{kUnreached, 0, 0, 0});
  auto at = [&](std::size_t i, int s) -> Step& { return steps_[i * kStates + static_cast<std::size_t>(s)]; };
  auto relax = [&](std::size_t i, int s, std::int32_t cost, int from, int back, std::uint16_t run = 0) {
    Step& t = at(i, s);
    if (cost < t.cost) t = Step{cost, static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(back), run};
  };
  const ValueCounts& counts = Counts();
  at(0, kAscii).cost = static_cast<std::int32_t>(header);  // header: at most a few codewords

  for (std::size_t i = 0; i <= n; ++i) {
    const bool end = i == n;
    // Back to ASCII from every scheme that can leave here...
    for (int s : {kC40, kText, kX12}) relax(i, kAscii, at(i, s).cost + 1, s, 0);
    for (int p = 0; p < 4; ++p) relax(i, kAscii, at(i, kEdifact + p).cost + EdifactUnlatchCost(p), kEdifact + p, 0);
    relax(i, kAscii, at(i, kBase256).cost, kBase256, 0);
    if (end) {
      // Two values of a triple left at the end: a Shift 1 pads it.
      for (int s : {kC40 + 2, kText + 2}) relax(i, kAscii, at(i, s).cost + 3, s, 0);
      break;
    }
    // ... and from ASCII into each.
    const std::int32_t ascii = at(i, kAscii).cost;
    for (int s : {kC40, kText, kX12, kEdifact}) relax(i, s, ascii + 1, kAscii, 0);
    relax(i, kBase256, ascii + 2, kAscii, 0, 0);  // the latch and a length byte

    const std::int16_t c = input[i];
    const auto ci = static_cast<std::size_t>(c);
    if (const std::int32_t cost = at(i, kAscii).cost; cost < kUnreached) {
      if (Digit(c) && i + 1 < n && Digit(input[i + 1])) relax(i + 2, kAscii, cost + 1, kAscii, 2);
      relax(i + 1, kAscii, cost + (c >= 128 && c != kFnc1Symbol ? 2 : 1), kAscii, 1);
    }
    for (int base : {kC40, kText}) {
      const int v = base == kC40 ? counts.c40[ci] : counts.text[ci];
      for (int p = 0; p < 3; ++p) {
        const std::int32_t cost = at(i, base + p).cost;
        if (cost >= kUnreached) continue;
        relax(i + 1, base + (p + v) % 3, cost + 2 * ((p + v) / 3), base + p, 1);
      }
    }
    if (X12Value(c) >= 0) {
      for (int p = 0; p < 3; ++p) {
        const std::int32_t cost = at(i, kX12 + p).cost;
        if (cost < kUnreached) relax(i + 1, kX12 + (p + 1) % 3, cost + (p == 2 ? 2 : 0), kX12 + p, 1);
      }
    }
    if (Edifact(c)) {
      for (int p = 0; p < 4; ++p) {
        const std::int32_t cost = at(i, kEdifact + p).cost;
        if (cost < kUnreached) relax(i + 1, kEdifact + (p + 1) % 4, cost + (p == 3 ? 3 : 0), kEdifact + p, 1);
      }
    }
    if (const Step& b = at(i, kBase256); b.cost < kUnreached && c != kFnc1Symbol) {
      // The 250th byte of a segment makes its length field two bytes long.
      const auto run = static_cast<std::uint16_t>(b.run + 1);
      relax(i + 1, kBase256, b.cost + 1 + (run == 250 ? 1 : 0), kBase256, 1, run);
    }
  }

  ascii_ = static_cast<std::size_t>(at(n, kAscii).cost);
  edifact_open_ = at(n, kEdifact).cost < kUnreached ? static_cast<std::size_t>(at(n, kEdifact).cost) : SIZE_MAX;
  exact_ = ascii_;
  exact_state_ = kAscii;
  exact_from_ = n;
  auto exact = [&](std::size_t from, int state, std::int32_t extra) {
    const std::int32_t cost = at(from, state).cost;
    if (cost >= kUnreached || static_cast<std::size_t>(cost + extra) >= exact_) return;
    exact_ = static_cast<std::size_t>(cost + extra);
    exact_state_ = static_cast<std::uint8_t>(state);
    exact_from_ = from;
  };
  // Data that fill the symbol: C40, Text or X12 without the unlatch (two
  // values left: padded with a Shift 1), EDIFACT without its unlatch value.
  for (int s : {+kC40, +kText, +kX12, +kEdifact}) exact(n, s, 0);
  for (int s : {kC40 + 2, kText + 2}) exact(n, s, 2);
  // ... or with a last ASCII codeword or two that need no unlatch before them.
  auto ascii_tail = [&](std::size_t from) -> std::int32_t {
    std::int32_t cost = 0;
    for (std::size_t i = from; i < n; ++i, ++cost) {
      if (Digit(input[i]) && i + 1 < n && Digit(input[i + 1]))
        ++i;
      else if (input[i] >= 128 && input[i] != kFnc1Symbol)
        return 3;  // an Upper Shift: never worth it here
    }
    return cost;
  };
  for (std::size_t from = n >= 4 ? n - 4 : 0; from < n; ++from) {
    const std::int32_t tail = ascii_tail(from);
    if (tail == 1)
      for (int s : {+kC40, +kText, +kX12}) exact(from, s, 1);
    if (tail == 1 || tail == 2) exact(from, kEdifact, tail);
  }
}

void Encodation::Write(Ending ending, std::vector<std::uint8_t>& out) const {
  const std::size_t n = input_.size();
  // The path, from its end back to the start.
  struct Node {
    std::size_t i;
    std::uint8_t state;
  };
  std::vector<Node> path;
  Node node{n, kAscii};
  if (ending == Ending::kExact) node = Node{exact_from_, exact_state_};
  if (ending == Ending::kEdifactOpen) node = Node{n, kEdifact};
  while (true) {
    path.push_back(node);
    const Step& s = steps_[node.i * kStates + node.state];
    if (node.i == 0 && node.state == kAscii) break;
    node = Node{node.i - s.back, s.from};
  }
  std::reverse(path.begin(), path.end());

  std::uint8_t values[8];
  std::size_t pending = 0;  // values of an unfinished triple or quadruple
  std::size_t segment = 0;  // where a Base 256 segment's bytes begin in `out`
  auto triples = [&] {
    while (pending >= 3) {
      const unsigned v = 1600u * values[0] + 40u * values[1] + values[2] + 1;
      out.push_back(static_cast<std::uint8_t>(v / 256));
      out.push_back(static_cast<std::uint8_t>(v % 256));
      std::copy(values + 3, values + pending, values);
      pending -= 3;
    }
  };
  auto edifact = [&](bool flush) {
    while (pending >= 4 || (flush && pending > 0)) {
      const std::size_t k = std::min<std::size_t>(pending, 4);
      std::uint32_t bits = 0;
      for (std::size_t j = 0; j < 4; ++j) bits = bits << 6 | (j < k ? (values[j] & 0x3Fu) : 0u);
      const std::size_t bytes = (6 * k + 7) / 8;
      for (std::size_t j = 0; j < bytes; ++j) out.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * j)));
      std::copy(values + k, values + pending, values);
      pending -= k;
    }
  };
  auto close_base256 = [&] {
    const std::size_t length = out.size() - segment;  // at most kMaxDataCodewords
    std::uint8_t field[2];
    std::size_t fields = 0;
    if (length <= 249) {
      field[fields++] = static_cast<std::uint8_t>(length);
    } else {
      field[fields++] = static_cast<std::uint8_t>(length / 250 + 249);
      field[fields++] = static_cast<std::uint8_t>(length % 250);
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(segment), field, field + fields);
    // The 255-state randomising of 5.2.9.1, by the codeword's position from 1.
    for (std::size_t k = segment; k < out.size(); ++k) {
      const unsigned position = static_cast<unsigned>(k + 1);
      out[k] = static_cast<std::uint8_t>((out[k] + (149 * position) % 255 + 1) % 256);
    }
  };
  auto scheme = [](int state) {
    return state >= kEdifact && state < kBase256 ? kEdifact
           : state >= kX12 && state < kEdifact   ? kX12
           : state >= kText && state < kX12      ? kText
           : state >= kC40 && state < kText      ? kC40
                                                 : state;
  };

  for (std::size_t k = 1; k < path.size(); ++k) {
    const Node from = path[k - 1], to = path[k];
    const int was = scheme(from.state), now = scheme(to.state);
    if (from.i == to.i) {  // a switch
      if (was == kAscii) {
        out.push_back(LatchOf(now));
        if (now == kBase256) segment = out.size();
      } else if (was == kEdifact) {
        values[pending++] = kEdifactUnlatch;
        edifact(true);
      } else if (was == kBase256) {
        close_base256();
      } else {
        if (pending == 2) values[pending++] = 0;  // the Shift 1 pad at the end
        triples();
        out.push_back(kUnlatch);
      }
      continue;
    }
    const std::int16_t c = input_[from.i];
    switch (was) {
      case kAscii:
        if (to.i - from.i == 2) {
          out.push_back(static_cast<std::uint8_t>(kDigitPairs + (c - '0') * 10 + (input_[from.i + 1] - '0')));
        } else if (c == kFnc1Symbol) {
          out.push_back(kFnc1);
        } else if (c >= 128) {
          out.push_back(kUpperShift);
          out.push_back(static_cast<std::uint8_t>(c - 128 + 1));
        } else {
          out.push_back(static_cast<std::uint8_t>(c + 1));
        }
        break;
      case kC40:
      case kText:
        pending += static_cast<std::size_t>(C40Values(c, was == kText, values + pending));
        triples();
        break;
      case kX12:
        values[pending++] = static_cast<std::uint8_t>(X12Value(c));
        triples();
        break;
      case kEdifact:
        values[pending++] = static_cast<std::uint8_t>(c);
        edifact(false);
        break;
      default:  // Base 256
        out.push_back(static_cast<std::uint8_t>(c));
    }
  }
  // An exact ending: the last triple padded, no unlatch, and what is left in ASCII.
  if (pending == 2) values[pending++] = 0;
  triples();
  for (std::size_t i = path.back().i; i < n; ++i) {
    const std::int16_t c = input_[i];
    if (Digit(c) && i + 1 < n && Digit(input_[i + 1])) {
      out.push_back(static_cast<std::uint8_t>(kDigitPairs + (c - '0') * 10 + (input_[i + 1] - '0')));
      ++i;
    } else {
      out.push_back(c == kFnc1Symbol ? kFnc1 : static_cast<std::uint8_t>(c + 1));
    }
  }
}

}  // namespace kavrel::datamatrix
