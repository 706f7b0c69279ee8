// SPDX-License-Identifier: Apache-2.0
// Module matrices for the tests of the 2D foundation.
#ifndef KAVREL_TESTS_SUPPORT_MATRIX_HPP
#define KAVREL_TESTS_SUPPORT_MATRIX_HPP

#include <random>

#include "kavrel/matrix.hpp"

namespace kavrel::testing {

// A matrix of random modules, the same for the same seed.
inline Matrix RandomMatrix(std::size_t width, std::size_t height, unsigned seed) {
  std::mt19937 rng(seed);
  Matrix m(width, height);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) m.set(x, y, (rng() & 1) != 0);
  return m;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_MATRIX_HPP
