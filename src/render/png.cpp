// SPDX-License-Identifier: Apache-2.0
// The PNG file of a bitmap, through libpng.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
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
  }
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
  const bool two_tone =
      std::all_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint8_t v) { return v == 0 || v == 255; });
  std::vector<std::uint8_t> packed;
  const std::size_t stride = two_tone ? (bitmap.width + 7) / 8 : bitmap.width;  // width <= 2^31: no overflow
  if (two_tone) {
    packed.assign(stride * bitmap.height, 0);  // at most the bitmap's own size
    for (std::size_t y = 0; y < bitmap.height; ++y) {
      const std::uint8_t* from = bitmap.pixels.data() + y * bitmap.width;
      std::uint8_t* to = packed.data() + y * stride;
      for (std::size_t x = 0; x < bitmap.width; ++x)
        if (from[x] != 0) to[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
    }
  }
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
