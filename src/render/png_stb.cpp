// SPDX-License-Identifier: Apache-2.0
// The PNG file of a bitmap, through stb_image_write (Debian's libstb-dev; a
// single header, public domain or MIT at the user's choice). The Windows
// build writes its pictures with it, since Debian has no libpng for
// mingw-w64; the native builds use libpng (png.cpp). stb_image_write writes
// 8-bit pixels only, so every picture here is 8-bit grey; the pHYs chunk that
// carries the dpi is added to its file here.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "kavrel/render.hpp"

// The implementation, private to this file: nothing of it is exported, and
// it writes to memory only (no stdio).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kavrel::render {

namespace {

// The CRC-32 of every PNG chunk (ISO 3309, as the PNG standard, ISO/IEC
// 15948, section 5.5 uses it): the table of the reflected polynomial
// 0xEDB88320, one entry per byte value.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

constexpr std::uint32_t Crc32(const std::uint8_t* data, std::size_t length) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < length; ++i) c = kCrcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Every PNG file ends with the chunk IEND, whose CRC is AE 42 60 82.
constexpr std::array<std::uint8_t, 4> kIend{'I', 'E', 'N', 'D'};
static_assert(Crc32(kIend.data(), kIend.size()) == 0xAE426082u);

void PutBigEndian(std::uint8_t* to, std::uint32_t value) {
  to[0] = static_cast<std::uint8_t>(value >> 24);
  to[1] = static_cast<std::uint8_t>(value >> 16);
  to[2] = static_cast<std::uint8_t>(value >> 8);
  to[3] = static_cast<std::uint8_t>(value);
}

// The file begins with its 8-byte signature and the IHDR chunk (4 bytes of
// length, 4 of type, 13 of data, 4 of CRC); pHYs goes right after it.
constexpr std::size_t kAfterIhdr = 8 + 4 + 4 + 13 + 4;
constexpr std::size_t kPhysChunk = 4 + 4 + 9 + 4;

// The pHYs chunk: pixels per metre across and down, unit 1 (the metre).
std::array<std::uint8_t, kPhysChunk> PhysChunk(int dpi) {
  std::array<std::uint8_t, kPhysChunk> chunk{};
  const auto per_metre = static_cast<std::uint32_t>(std::lround(dpi / 0.0254));  // dpi <= 100000: < 2^23
  PutBigEndian(chunk.data(), 9);
  std::memcpy(chunk.data() + 4, "pHYs", 4);
  PutBigEndian(chunk.data() + 8, per_metre);
  PutBigEndian(chunk.data() + 12, per_metre);
  chunk[16] = 1;
  PutBigEndian(chunk.data() + 17, Crc32(chunk.data() + 4, 4 + 9));
  return chunk;
}

struct StbFree {
  void operator()(unsigned char* p) const noexcept { STBIW_FREE(p); }
};

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, int dpi) {
  if (bitmap.width == 0 || bitmap.height == 0 || bitmap.pixels.size() != bitmap.width * bitmap.height)
    throw std::invalid_argument("kavrel: not a bitmap");
  // stb_image_write counts in int: a row of width + 1 bytes (the filter
  // byte) times the height must fit, and its compressed stream beside it.
  // kMaxPixels (2^28) keeps (width + 1) * height below 2^29.
  if (bitmap.pixels.size() > kMaxPixels) throw std::length_error("kavrel: the bitmap is too large for a PNG");
  if (dpi < 1 || dpi > 100000) throw std::invalid_argument("kavrel: the dpi is 1 to 100000");
  const int width = static_cast<int>(bitmap.width);  // both <= 2^28 here
  const int height = static_cast<int>(bitmap.height);
  int length = 0;
  const std::unique_ptr<unsigned char, StbFree> file(
      stbi_write_png_to_mem(bitmap.pixels.data(), width, width, height, 1, &length));
  if (!file) throw std::bad_alloc();  // stb_image_write fails only when malloc does
  const std::size_t size = static_cast<std::size_t>(length);
  if (size < kAfterIhdr || std::memcmp(file.get() + 12, "IHDR", 4) != 0)
    throw std::runtime_error("kavrel: stb_image_write wrote no PNG header");
  const std::array<std::uint8_t, kPhysChunk> phys = PhysChunk(dpi);
  std::vector<std::uint8_t> out(size + phys.size());  // size < 2^31: no overflow
  std::memcpy(out.data(), file.get(), kAfterIhdr);
  std::memcpy(out.data() + kAfterIhdr, phys.data(), phys.size());
  std::memcpy(out.data() + kAfterIhdr + phys.size(), file.get() + kAfterIhdr, size - kAfterIhdr);
  return out;
}

bool PngAvailable() noexcept { return true; }

}  // namespace kavrel::render
