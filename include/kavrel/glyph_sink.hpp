// Where an encoder writes its glyph string: a caller-owned buffer of fixed
// capacity, and the checked size arithmetic that every buffer is sized with.
#ifndef KAVREL_GLYPH_SINK_HPP
#define KAVREL_GLYPH_SINK_HPP

#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kavrel {

// Writes glyphs into [data, data + capacity). A glyph that does not fit is
// not written and marks the sink as overflowed; nothing is ever written past
// the buffer. Encoders size their buffers so that this never happens.
class GlyphSink {
 public:
  GlyphSink(char* data, std::size_t capacity) noexcept : data_(data), capacity_(capacity) {}

  void Put(char glyph) noexcept {
    if (size_ < capacity_) {
      data_[size_++] = glyph;
    } else {
      overflowed_ = true;
    }
  }
  void Put(std::string_view glyphs) noexcept {
    for (char g : glyphs) Put(g);
  }

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool overflowed() const noexcept { return overflowed_; }
  const char* data() const noexcept { return data_; }
  std::string_view view() const noexcept { return {data_, size_}; }

 private:
  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

// a * n + b, or nothing when the result does not fit in a size_t.
constexpr std::optional<std::size_t> CheckedLinear(std::size_t a, std::size_t n, std::size_t b) noexcept {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  if (a != 0 && n > (kMax - b) / a) return std::nullopt;
  return a * n + b;
}

// Runs encode(sink) on a buffer of `capacity` bytes and returns what it wrote.
// An overflow would be a sizing fault of the encoder; it yields what fitted.
template <class Encode>
std::string EncodeToString(std::optional<std::size_t> capacity, Encode&& encode) {
  if (!capacity) throw std::length_error("kavrel: text too long");
  std::string out(*capacity, '\0');
  GlyphSink sink(out.data(), out.size());
  encode(sink);
  out.resize(sink.size());
  return out;
}

}  // namespace kavrel

#endif  // KAVREL_GLYPH_SINK_HPP
