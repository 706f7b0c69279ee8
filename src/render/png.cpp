// SPDX-License-Identifier: Apache-2.0
// The PNG file of a bitmap, through libpng.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <stdexcept>

#include "kavrel/render.hpp"

namespace kavrel::render {

namespace {

struct PngSink {
  std::vector<std::uint8_t>* out;
  bool failed;
};

// libpng calls these from C: no exception may pass through them.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  try {
    sink->out->insert(sink->out->end(), data, data + length);
  } catch (...) {
    sink->failed = true;
    png_error(png, "out of memory");
  }
}
void FlushNothing(png_structp) {}

// Writes the file into `sink`; false when libpng reports an error. Holds
// nothing with a destructor, since an error returns through longjmp.
bool WritePng(const Bitmap& bitmap, int bit_depth, int dpi, PngSink& sink, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, WriteToVector, FlushNothing);
  if (bit_depth == 1) {
    // Bars and spaces in runs of whole pixels: no filter predicts a 1-bit
    // row better than the row itself, and trying all five is what costs.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  } else {
    // Grey (a line of text under the bars): each row against the one above
    // (the rows of bars come out zero) and zlib's run-length matching, a
    // quarter of the time of libpng's filter search and zlib's usual
    // matching, in files of about the same size.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_strategy(png, Z_RLE);
  }
  // A small picture (a label's, at most 16 KiB of rows) compresses as well
  // with a quarter of zlib's usual match table, which is then most of the
  // memory the whole run touches; a larger one keeps the usual table.
  const std::size_t row_bytes =
      (bitmap.width * static_cast<std::size_t>(bit_depth) + 7) / 8 + 1;  // with the filter byte
  if (row_bytes * bitmap.height <= 16 * 1024) png_set_compression_mem_level(png, 4);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), bit_depth,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto per_metre = static_cast<png_uint_32>(std::lround(dpi / 0.0254));
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap, int dpi) {
  if (bitmap.width == 0 || bitmap.height == 0 || bitmap.pixels.size() != bitmap.width * bitmap.height ||
      bitmap.width > PNG_UINT_31_MAX || bitmap.height > PNG_UINT_31_MAX)
    throw std::invalid_argument("kavrel: not a bitmap");
  if (dpi < 1 || dpi > 100000) throw std::invalid_argument("kavrel: the dpi is 1 to 100000");
  // Black and white only (the bars without a line of text): 1 bit a pixel,
  // packed eight to a byte, the first pixel in the highest bit as PNG has it.
  // The rows of bars are mostly the row above again, which is copied packed.
  const std::size_t packed_stride = (bitmap.width + 7) / 8;         // width <= 2^31: no overflow
  std::vector<std::uint8_t> packed(packed_stride * bitmap.height);  // at most the bitmap's own size
  bool two_tone = true;
  for (std::size_t y = 0; y < bitmap.height && two_tone; ++y) {
    const std::uint8_t* from = bitmap.pixels.data() + y * bitmap.width;
    std::uint8_t* to = packed.data() + y * packed_stride;
    if (y > 0 && std::memcmp(from, from - bitmap.width, bitmap.width) == 0) {
      std::memcpy(to, to - packed_stride, packed_stride);
      continue;
    }
    unsigned grey = 0;                               // not zero once a pixel is neither 0 nor 255
    auto pack = [&](std::size_t x, std::size_t n) {  // n <= 8 pixels from x, into one byte
      unsigned byte = 0;
      for (std::size_t k = 0; k < 8; ++k) {
        const unsigned v = k < n ? from[x + k] : 0;
        grey |= (v + 1) & 0xFEu;  // 0 and 255 give 0 (256 & 0xFE), every other value a bit
        byte = byte << 1 | v >> 7;
      }
      to[x >> 3] = static_cast<std::uint8_t>(byte);
    };
    std::size_t x = 0;
    for (; x + 8 <= bitmap.width; x += 8) pack(x, 8);
    if (x < bitmap.width) pack(x, bitmap.width - x);
    two_tone = grey == 0;
  }
  const std::size_t stride = two_tone ? packed_stride : bitmap.width;
  const std::uint8_t* pixels = two_tone ? packed.data() : bitmap.pixels.data();
  std::vector<png_bytep> rows(bitmap.height);
  for (std::size_t y = 0; y < bitmap.height; ++y)
    rows[y] = const_cast<png_bytep>(pixels + y * stride);  // libpng only reads them
  std::vector<std::uint8_t> out;
  PngSink sink{&out, false};
  if (!WritePng(bitmap, two_tone ? 1 : 8, dpi, sink, rows.data())) {
    if (sink.failed) throw std::bad_alloc();
    throw std::runtime_error("kavrel: libpng could not write the picture");
  }
  return out;
}

bool PngAvailable() noexcept { return true; }

}  // namespace kavrel::render
