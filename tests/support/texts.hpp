// SPDX-License-Identifier: Apache-2.0
// Texts for the tests: random texts of a fixed seed, byte ranges, and the
// check digit computed independently of the encoders.
#ifndef KAVREL_TESTS_SUPPORT_TEXTS_HPP
#define KAVREL_TESTS_SUPPORT_TEXTS_HPP

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::testing {

inline const std::string kDigits = "0123456789";

// Every byte from `low` to `high`, with the ones in `without` left out.
inline std::string ByteRange(int low, int high, std::string_view without = {}) {
  std::string out;
  for (int c = low; c <= high; ++c)
    if (without.find(static_cast<char>(c)) == std::string_view::npos) out += static_cast<char>(c);
  return out;
}

// `count` texts of `min_len` to `max_len` bytes, each byte drawn from
// `alphabet`, from a generator of the given seed.
inline std::vector<std::string> RandomTexts(std::uint32_t seed, std::size_t count, std::size_t min_len,
                                            std::size_t max_len, std::string_view alphabet) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::size_t> len(min_len, max_len);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::vector<std::string> out(count);
  for (std::string& t : out) {
    const std::size_t n = len(rng);
    for (std::size_t i = 0; i < n; ++i) t += alphabet[pick(rng)];
  }
  return out;
}

// n random digits.
inline std::string RandomDigits(std::mt19937& rng, std::size_t n) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + digit(rng));
  return s;
}

// n random bytes of 1 to 255, or digits only.
inline std::string RandomText(std::mt19937& rng, std::size_t n, bool digits_only) {
  std::uniform_int_distribution<int> digit('0', '9');
  std::uniform_int_distribution<int> byte(1, 255);
  std::string text(n, '0');
  for (char& ch : text) ch = static_cast<char>(digits_only ? digit(rng) : byte(rng));
  return text;
}

// A text of `min_len` to `max_len` bytes that exercises the Code 128 code
// sets: long and short digit runs, controls, the lower group, "/" and, when
// `extended`, bytes of 128 to 255.
inline std::string RandomCode128Text(std::mt19937& rng, std::size_t min_len, std::size_t max_len, bool extended) {
  std::uniform_int_distribution<std::size_t> length(min_len, max_len);
  std::uniform_int_distribution<int> kind(0, extended ? 11 : 9);
  std::string t(length(rng), ' ');
  for (char& c : t) {
    auto pick = [&](int lo, int hi) { return static_cast<char>(std::uniform_int_distribution<int>(lo, hi)(rng)); };
    const int k = kind(rng);
    if (k <= 3)
      c = pick('0', '9');
    else if (k <= 5)
      c = pick(32, 95);
    else if (k == 6)
      c = pick(96, 127);
    else if (k == 7)
      c = pick(1, 31);
    else if (k == 8)
      c = '/';
    else if (k == 9)
      c = pick(1, 127);
    else
      c = pick(128, 255);
  }
  return t;
}

// The weighted modulo-10 check digit of a digit string: weight 3 on the last
// digit and every second digit before it, as every symbology here uses it.
inline char Mod10CheckDigit(std::string_view digits) {
  int sum = 0, weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The UPC-A number a UPC-E number of number system 0 stands for (the
// zero-suppression rules of UPC-E, chosen by the last digit), written apart
// from the library.
inline std::string UpcEToUpcA(const std::string& x) {
  switch (x[5]) {
    case '0':
    case '1':
    case '2': return "0" + x.substr(0, 2) + x[5] + "0000" + x.substr(2, 3);
    case '3': return "0" + x.substr(0, 3) + "00000" + x.substr(3, 2);
    case '4': return "0" + x.substr(0, 4) + "00000" + x[4];
    default: return "0" + x.substr(0, 5) + "0000" + x[5];
  }
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_TEXTS_HPP
