// SPDX-License-Identifier: Apache-2.0
// The PNG writer of the Windows build (stb_image_write), built natively so
// that libpng can judge its files: every pixel reads back, the pHYs chunk
// added to stb's file carries the dpi and a CRC that zlib agrees with, and
// what is no bitmap is refused.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "kavrel/render.hpp"

namespace {

namespace r = kavrel::render;

std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// The chunks of the file, each CRC checked against zlib's.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& file) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<Chunk> out;
  EXPECT_TRUE(file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0);
  for (std::size_t i = 8; i + 12 <= file.size();) {
    const std::size_t len = BigEndian(&file[i]);
    if (i + 12 + len > file.size()) {
      ADD_FAILURE() << "a chunk runs past the end of the file";
      break;
    }
    const auto crc = static_cast<std::uint32_t>(crc32(0, &file[i + 4], static_cast<uInt>(4 + len)));
    Chunk c{std::string(reinterpret_cast<const char*>(&file[i + 4]), 4),
            std::vector<std::uint8_t>(file.begin() + static_cast<long>(i + 8),
                                      file.begin() + static_cast<long>(i + 8 + len))};
    EXPECT_EQ(BigEndian(&file[i + 8 + len]), crc) << "the CRC of " << c.type;
    out.push_back(std::move(c));
    i += 12 + len;
  }
  return out;
}

std::vector<std::uint8_t> ReadPixels(const std::vector<std::uint8_t>& file, const r::Bitmap& like) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_memory(&image, file.data(), file.size()), 0) << image.message;
  EXPECT_EQ(image.width, like.width);
  EXPECT_EQ(image.height, like.height);
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0) << image.message;
  png_image_free(&image);
  return pixels;
}

// Black and white, a width that is no multiple of 8; grey levels; one pixel;
// a wide row: each reads back pixel for pixel, with its dpi.
TEST(StbPng, ReadsBackTheBitmapAndItsDpi) {
  std::vector<std::uint8_t> ramp(300 * 7);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i * 37);
  const struct {
    const char* name;
    r::Bitmap bitmap;
    int dpi;
    std::uint32_t per_metre;
  } cases[] = {
      {"black and white",
       {11, 2, {0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 0}},
       600,
       23622},
      {"grey ramp", {300, 7, ramp}, 300, 11811},
      {"one pixel", {1, 1, {0}}, 1, 39},
      {"the largest dpi", {2, 1, {255, 0}}, 100000, 3937008},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> file = r::EncodePng(c.bitmap, c.dpi);
    EXPECT_EQ(ReadPixels(file, c.bitmap), c.bitmap.pixels);
    const std::vector<Chunk> chunks = Chunks(file);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks[1].type, "pHYs");  // before IDAT, as PNG requires
    ASSERT_EQ(chunks[1].data.size(), 9u);
    EXPECT_EQ(BigEndian(chunks[1].data.data()), c.per_metre);
    EXPECT_EQ(BigEndian(chunks[1].data.data() + 4), c.per_metre);
    EXPECT_EQ(chunks[1].data[8], 1);  // the metre
    EXPECT_EQ(chunks.back().type, "IEND");
  }
}

TEST(StbPng, RefusesWhatIsNoBitmap) {
  EXPECT_THROW(r::EncodePng(r::Bitmap{}, 300), std::invalid_argument);
  EXPECT_THROW(r::EncodePng(r::Bitmap{.width = 4, .height = 4, .pixels = std::vector<std::uint8_t>(15)}, 300),
               std::invalid_argument);
  const r::Bitmap one{.width = 1, .height = 1, .pixels = {0}};
  EXPECT_THROW(r::EncodePng(one, 0), std::invalid_argument);
  EXPECT_THROW(r::EncodePng(one, 100001), std::invalid_argument);
  EXPECT_TRUE(r::PngAvailable());
}

}  // namespace
