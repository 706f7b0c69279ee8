// SPDX-License-Identifier: Apache-2.0
// FreeType as an independent reader of the font files: it parses them, and
// sets glyph strings in them at fractional pen positions, unhinted, with
// anti-aliasing, into a grey picture.
#ifndef KAVREL_TESTS_FONT_FREETYPE_HPP
#define KAVREL_TESTS_FONT_FREETYPE_HPP

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "decode/decoders.hpp"
#include "kavrel/font.hpp"

namespace kavrel::font_test {

class FreeTypeFace {
 public:
  explicit FreeTypeFace(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType does not start");
    if (FT_New_Memory_Face(library_, bytes_.data(), static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) {
      FT_Done_FreeType(library_);
      throw std::runtime_error("FreeType refuses the font");
    }
  }
  ~FreeTypeFace() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  FT_Face get() const { return face_; }
  FT_Face operator->() const { return face_; }

 private:
  std::vector<std::uint8_t> bytes_;  // FreeType reads the font from here while the face lives
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

struct Canvas {
  render::Bitmap* bitmap;
  std::vector<int>* ink;  // coverage summed over glyphs, 0 to 255 a pixel
};

// Adds each span's coverage to the canvas, rows counted from the top.
inline void AddSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* c = static_cast<Canvas*>(user);
  const auto h = static_cast<int>(c->bitmap->height);
  const auto w = static_cast<int>(c->bitmap->width);
  const int row = h - 1 - y;
  if (row < 0 || row >= h) return;
  for (int i = 0; i < count; ++i) {
    for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x) {
      if (x < 0 || x >= w) continue;
      int& v = (*c->ink)[static_cast<std::size_t>(row * w + x)];
      v = std::min(255, v + spans[i].coverage);
    }
  }
}

// The picture of `text` (each byte a code point, Latin-1) set in the face at
// `ppem` pixels to the em, its pen starting `start` pixels from the left
// edge; every glyph advances by its exact, unrounded width.
inline render::Bitmap SetText(const FreeTypeFace& face, std::string_view text, double ppem, double start,
                              int margin = 8) {
  if (FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(std::lround(ppem * 64)), 72, 72) != 0)
    throw std::runtime_error("FreeType refuses the size");
  double width = start;
  for (char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<unsigned char>(ch));
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
      throw std::runtime_error("FreeType cannot load a glyph");
    width += face->glyph->linearHoriAdvance / 65536.0;
  }
  const double ascent = face->ascender * ppem / face->units_per_EM;
  // The text fonts' human-readable line below the baseline: whole pixels, so
  // that the bars stand where they stand in the other fonts' pictures.
  const int descent = static_cast<int>(std::ceil(-face->descender * ppem / face->units_per_EM));
  render::Bitmap b;
  b.width = static_cast<std::size_t>(std::ceil(width)) + 2 * static_cast<std::size_t>(margin);
  b.height = static_cast<std::size_t>(std::ceil(ascent)) + 2 * static_cast<std::size_t>(margin) +
             static_cast<std::size_t>(descent);
  std::vector<int> ink(b.width * b.height, 0);
  b.pixels.assign(b.width * b.height, 255);
  Canvas canvas{&b, &ink};

  double pen = margin + start;
  for (char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<unsigned char>(ch));
    FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    FT_Outline* outline = &face->glyph->outline;
    const auto dx = static_cast<FT_Pos>(std::lround(pen * 64));
    FT_Outline_Translate(outline, dx, (margin + descent) * 64);
    FT_Raster_Params params{};
    params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT;
    params.gray_spans = AddSpans;
    params.user = &canvas;
    FT_Outline_Render(face.get()->glyph->library, outline, &params);
    pen += face->glyph->linearHoriAdvance / 65536.0;
  }
  for (std::size_t i = 0; i < ink.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(255 - ink[i]);
  return b;
}

}  // namespace kavrel::font_test

#endif  // KAVREL_TESTS_FONT_FREETYPE_HPP
