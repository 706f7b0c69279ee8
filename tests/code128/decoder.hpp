// SPDX-License-Identifier: Apache-2.0
// A Code 128 reader for the tests: takes a glyph string apart into symbol
// values through the table's glyphs, checks the check symbol and the stop
// pattern, and reads the data the way a scanner does (start sets, Code A/B/C,
// Shift, single and double FNC4). It shares nothing with the encoder's walk.
#ifndef KAVREL_TESTS_CODE128_DECODER_HPP
#define KAVREL_TESTS_CODE128_DECODER_HPP

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "code128/code128_table.hpp"

namespace kavrel::testing {

struct Decoded {
  std::string error;        // empty when the glyph string reads cleanly
  std::vector<int> values;  // every symbol value, start and check included
  std::string data;         // the characters a scanner reports
};

inline const std::map<std::string, int>& ValuesByGlyphs() {
  static const std::map<std::string, int> values = [] {
    std::map<std::string, int> m;
    for (const auto& row : code128::Code128Table) m[std::string(row.glyphs.data(), 3)] = row.value;
    return m;
  }();
  return values;
}

inline Decoded DecodeCode128(std::string_view glyphs) {
  Decoded d;
  const std::string_view stop = "')!1";
  if (glyphs.size() < stop.size() || glyphs.substr(glyphs.size() - stop.size()) != stop) {
    d.error = "no stop pattern";
    return d;
  }
  const std::string_view symbols = glyphs.substr(0, glyphs.size() - stop.size());
  if (symbols.size() % 3 != 0) {
    d.error = "glyph count is not a whole number of symbols";
    return d;
  }
  for (std::size_t i = 0; i < symbols.size(); i += 3) {
    const auto it = ValuesByGlyphs().find(std::string(symbols.substr(i, 3)));
    if (it == ValuesByGlyphs().end()) {
      d.error = "no symbol draws \"" + std::string(symbols.substr(i, 3)) + "\"";
      return d;
    }
    d.values.push_back(it->second);
  }
  if (d.values.size() < 2) {
    d.error = "no start and check symbol";
    return d;
  }
  long long sum = d.values[0];
  for (std::size_t i = 1; i + 1 < d.values.size(); ++i) sum += static_cast<long long>(i) * d.values[i];
  if (sum % 103 != d.values.back()) {
    d.error = "wrong check symbol";
    return d;
  }

  enum Set { A, B, C } set;
  switch (d.values[0]) {
    case 103: set = A; break;
    case 104: set = B; break;
    case 105: set = C; break;
    default: d.error = "no start symbol"; return d;
  }
  bool shifted = false;       // the next symbol is read in the other of A and B
  bool fnc4_pending = false;  // one FNC4 seen: the next character is extended
  bool fnc4_latched = false;  // two FNC4 in a row: extended until two more
  for (std::size_t i = 1; i + 1 < d.values.size(); ++i) {
    const int v = d.values[i];
    Set in = set;
    if (shifted) in = set == A ? B : A;
    shifted = false;
    if (in == C) {
      if (v < 100) {
        d.data += static_cast<char>('0' + v / 10);
        d.data += static_cast<char>('0' + v % 10);
      } else if (v == 100) {
        set = B;
      } else if (v == 101) {
        set = A;
      } else {
        d.error = "unexpected symbol " + std::to_string(v) + " in set C";
        return d;
      }
      continue;
    }
    if (v < 96) {
      int code = in == A ? (v < 64 ? v + 32 : v - 64) : v + 32;
      if (fnc4_latched != fnc4_pending) code += 128;
      fnc4_pending = false;
      d.data += static_cast<char>(code);
      continue;
    }
    const bool fnc4 = (in == A && v == 101) || (in == B && v == 100);
    if (fnc4) {
      if (fnc4_pending) {
        fnc4_latched = !fnc4_latched;
        fnc4_pending = false;
      } else {
        fnc4_pending = true;
      }
    } else if (v == 98) {
      if (set == C) {
        d.error = "Shift in set C";
        return d;
      }
      shifted = true;
    } else if (v == 99) {
      set = C;
    } else if (v == 100) {
      set = B;
    } else if (v == 101) {
      set = A;
    } else {
      d.error = "unexpected symbol " + std::to_string(v);
      return d;
    }
  }
  if (shifted || fnc4_pending) d.error = "Shift or FNC4 without a character after it";
  return d;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_CODE128_DECODER_HPP
