// SPDX-License-Identifier: Apache-2.0
// Where an encoder writes its glyph string: a caller-owned buffer of fixed
// capacity, and the checked size arithmetic that every buffer is sized with.
#ifndef KAVREL_GLYPH_SINK_HPP
#define KAVREL_GLYPH_SINK_HPP

#include <array>
#include <cstddef>
#include <cstring>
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
  // Several glyphs with one bound check; where they do not all fit, as many as
  // fit, as single Puts would write them.
  void Put(std::string_view glyphs) noexcept {
    if (glyphs.empty()) return;
    if (capacity_ - size_ >= glyphs.size()) {
      std::memcpy(data_ + size_, glyphs.data(), glyphs.size());
      size_ += glyphs.size();
      return;
    }
    for (char g : glyphs) Put(g);
  }

  // For a writer that refuses to write what would not fit whole.
  void MarkOverflowed() noexcept { overflowed_ = true; }

  std::size_t size() const noexcept { return size_; }
  std::size_t capacity() const noexcept { return capacity_; }
  bool overflowed() const noexcept { return overflowed_; }
  std::string_view view() const noexcept { return {data_, size_}; }

 private:
  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;

  friend class GlyphCursor;
};

// Writes into a sink's buffer through a pointer held by the encoder itself,
// so that the room is checked in registers rather than in the sink's fields
// (which every glyph written through a char pointer might overwrite, as far
// as the compiler knows). The glyphs become the sink's when the cursor ends.
// Same rules as the sink: what does not fit is not written and marks it
// overflowed.
class GlyphCursor {
 public:
  explicit GlyphCursor(GlyphSink& sink) noexcept
      : sink_(sink), at_(sink.data_ + sink.size_), end_(sink.data_ + sink.capacity_) {}
  ~GlyphCursor() {
    sink_.size_ = static_cast<std::size_t>(at_ - sink_.data_);
    if (overflowed_) sink_.overflowed_ = true;
  }
  GlyphCursor(const GlyphCursor&) = delete;
  GlyphCursor& operator=(const GlyphCursor&) = delete;

  void Put(char glyph) noexcept {
    if (at_ != end_) {
      *at_++ = glyph;
    } else {
      overflowed_ = true;
    }
  }
  // A fixed number of glyphs, with one check.
  template <std::size_t N>
  void Put(const char (&glyphs)[N]) noexcept {
    PutN<N - 1>(glyphs);
  }
  template <std::size_t N>
  void PutN(const char* glyphs) noexcept {
    if (static_cast<std::size_t>(end_ - at_) >= N) {
      std::memcpy(at_, glyphs, N);
      at_ += N;
      return;
    }
    for (std::size_t i = 0; i < N; ++i) Put(glyphs[i]);
  }

  // N glyphs kept in a block of W bytes, the rest padding: where the buffer
  // has room for the whole block, one copy of W bytes of which N count (the
  // padding lies beyond the glyphs and is overwritten by the next ones).
  template <std::size_t N, std::size_t W>
  void PutPadded(const std::array<char, W>& block) noexcept {
    static_assert(N <= W);
    if (static_cast<std::size_t>(end_ - at_) >= W) {
      std::memcpy(at_, block.data(), W);
      at_ += N;
      return;
    }
    PutN<N>(block.data());
  }

  // The glyph when keep is true; nothing otherwise.
  void PutIf(char glyph, bool keep) noexcept {
    if (keep) Put(glyph);
  }

  // The room left, in glyphs.
  std::size_t room() const noexcept { return static_cast<std::size_t>(end_ - at_); }

  // PutPadded and PutN for an encoder that has made sure, once, that the room
  // holds everything it writes (padding included): nothing checked here.
  template <std::size_t N, std::size_t W>
  void PutPaddedInRoom(const std::array<char, W>& block) noexcept {
    static_assert(N <= W);
    std::memcpy(at_, block.data(), W);
    at_ += N;
  }
  template <std::size_t N>
  void PutNInRoom(const char* glyphs) noexcept {
    std::memcpy(at_, glyphs, N);
    at_ += N;
  }

 private:
  friend class GlyphRun;

  GlyphSink& sink_;
  char* at_;
  char* end_;
  bool overflowed_ = false;
};

// The writer of an encoder that has made sure, once, that the cursor's room
// holds the most glyphs its text can give: no check per glyph. PutIf writes
// its byte in any case and keeps it only when asked, so the room must hold
// one byte more than the glyphs before any glyph that follows a dropped one
// (the bound of an encoder that ends every glyph string with a stop glyph
// does). Same interface as GlyphCursor.
class GlyphRun {
 public:
  explicit GlyphRun(GlyphCursor& cursor) noexcept : cursor_(cursor), at_(cursor.at_) {}
  ~GlyphRun() { cursor_.at_ = at_; }
  GlyphRun(const GlyphRun&) = delete;
  GlyphRun& operator=(const GlyphRun&) = delete;

  void Put(char glyph) noexcept { *at_++ = glyph; }
  void PutIf(char glyph, bool keep) noexcept {
    *at_ = glyph;
    at_ += keep ? 1 : 0;
  }
  template <std::size_t N>
  void PutN(const char* glyphs) noexcept {
    std::memcpy(at_, glyphs, N);
    at_ += N;
  }

 private:
  GlyphCursor& cursor_;
  char* at_;
};

// Runs encode(out) with the fastest writer the sink allows: a GlyphRun when
// its room holds `most` glyphs (the encoder's bound for the text), the checked
// GlyphCursor otherwise. encode is written once, for either (a generic lambda).
template <class Encode>
void WriteGlyphs(GlyphSink& sink, std::size_t most, Encode&& encode) noexcept {
  GlyphCursor cursor(sink);
  if (cursor.room() >= most) {
    GlyphRun run(cursor);
    encode(run);
  } else {
    encode(cursor);
  }
}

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
