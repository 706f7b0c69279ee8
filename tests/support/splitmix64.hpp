// SPDX-License-Identifier: Apache-2.0
// splitmix64: the same numbers on every platform and compiler, for the texts
// of the golden corpus and of the benchmarks, which must not depend on the
// standard library's generators.
#ifndef KAVREL_TESTS_SUPPORT_SPLITMIX64_HPP
#define KAVREL_TESTS_SUPPORT_SPLITMIX64_HPP

#include <cstdint>

namespace kavrel::testing {

class SplitMix64 {
 public:
  explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_SPLITMIX64_HPP
