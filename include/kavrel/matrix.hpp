// A two-dimensional symbol as its grid of modules: what the matrix and stacked
// encoders (Data Matrix, QR Code, PDF417) give, before any quiet zone, font or
// picture. The linear symbols' counterpart is the Pattern of pattern.hpp.
//
// Part of the core: it needs no renderer, and keeps no state beyond its grid.
#ifndef KAVREL_MATRIX_HPP
#define KAVREL_MATRIX_HPP

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace kavrel {

class Matrix {
 public:
  Matrix() = default;
  // A light grid of `width` columns by `height` rows. Throws
  // std::length_error when width * height does not fit in a size_t.
  Matrix(std::size_t width, std::size_t height) : width_(width), height_(height) {
    if (width != 0 && height > SIZE_MAX / width) throw std::length_error("kavrel::Matrix: too many modules");
    modules_.assign(width * height, 0);
  }

  std::size_t width() const noexcept { return width_; }    // columns, modules
  std::size_t height() const noexcept { return height_; }  // rows, modules
  bool empty() const noexcept { return modules_.empty(); }

  // The module at column x, row y (0, 0 is the top left); x < width, y < height.
  bool dark(std::size_t x, std::size_t y) const noexcept { return modules_[y * width_ + x] != 0; }
  void set(std::size_t x, std::size_t y, bool dark) noexcept { modules_[y * width_ + x] = dark ? 1 : 0; }

  // One byte a module, row by row: 1 dark, 0 light.
  const std::vector<std::uint8_t>& modules() const noexcept { return modules_; }

  friend bool operator==(const Matrix&, const Matrix&) = default;

 private:
  std::size_t width_ = 0;
  std::size_t height_ = 0;
  std::vector<std::uint8_t> modules_;
};

}  // namespace kavrel

#endif  // KAVREL_MATRIX_HPP
