// SPDX-License-Identifier: Apache-2.0
// Builds every font family with arbitrary options and reads the result with
// FreeType. Checks what must hold for every input:
// - BuildFont refuses (std::invalid_argument) exactly the options outside the
//   documented ranges (a reduction of 0 to 30 %, a height of 1 to 500
//   modules or the family's own, none for POSTNET, neither for the matrix
//   fonts), and nothing the tool's `font` command accepts is refused, but for
//   POSTNET's height and the matrix fonts' options;
// - a font built loads in FreeType with one glyph for each of FontGlyphs;
// - every glyph loads and renders, a glyph with an outline leaves ink, and
//   every byte the family draws maps to a glyph of its own.
//
// - a reduction in printer dots is refused exactly where it leaves a bar no
//   width, lacks its resolution or has one outside 50 to 10000 dpi, comes
//   with a reduction in percent, or is asked of the matrix or Intelligent
//   Mail fonts; else only bars too tall for any units that make a dot whole,
//   or POSTNET at a resolution where no units make both a dot and its space
//   whole.
//
// Input: a byte choosing the family, then the reduction and the height as
// two little-endian 16-bit signed numbers each, then the reduction in dots
// (a byte) and the resolution (16 bits, unsigned); missing bytes are zero.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.hpp"
#include "kavrel/font.hpp"
#include "kavrel/symbology.hpp"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

int Int16(const std::uint8_t* data, std::size_t size, std::size_t at) {
  const unsigned lo = at < size ? data[at] : 0, hi = at + 1 < size ? data[at + 1] : 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
}

// The glyph, rendered at 100 pixels to the em with anti-aliasing: whether it
// loads and renders, and whether any pixel has ink.
struct Drawn {
  bool ok;
  bool ink;
};
Drawn Draw(FT_Face face, FT_UInt glyph) {
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) != 0) return {false, false};
  const bool outline = face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_contours > 0;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {false, false};
  const FT_Bitmap& b = face->glyph->bitmap;
  bool ink = false;
  for (unsigned y = 0; y < b.rows && !ink; ++y)
    for (unsigned x = 0; x < b.width && !ink; ++x) ink = b.buffer[static_cast<std::ptrdiff_t>(y) * b.pitch + x] != 0;
  return {true, ink || !outline};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const kavrel::font::Family> families = kavrel::font::Families();
  const kavrel::font::Family& family = families[size > 0 ? data[0] % families.size() : 0];
  const int reduce = Int16(data, size, 1), height = Int16(data, size, 3);
  const bool postnet = family.half_units != 0;
  const int dots = size > 5 ? data[5] : 0, dpi = static_cast<std::uint16_t>(Int16(data, size, 6));
  const bool in_range = reduce >= 0 && reduce <= 30 && height >= 0 && height <= 500 && !(postnet && height != 0) &&
                        !(family.matrix && (reduce != 0 || height != 0));
  bool dots_in_range = dots == 0 && dpi == 0;
  if (dots >= 1 && dots <= 100 && dpi >= 50 && dpi <= 10000 && reduce == 0 && !family.matrix &&
      family.tracker_units == 0)
    dots_in_range = dots < kavrel::font::SizeFor(family, dpi).dots;

  // What the tool's font command accepts.
  const std::string r = std::to_string(reduce), h = std::to_string(height);
  const std::vector<std::string_view> args = {"font", family.key, "--reduce", r, "--height", h, "-o", "f.ttf"};
  const bool tool_accepts = kavrel::cli::ParseArgs(args).kind == kavrel::cli::Invocation::Kind::kRun;
  Check(!tool_accepts || in_range || postnet || family.matrix);

  const kavrel::font::FontOptions options{
      .reduce_percent = reduce, .height_modules = height, .reduce_dots = dots, .dpi = dpi};
  std::vector<std::uint8_t> bytes;
  try {
    bytes = kavrel::font::BuildFont(family, options);
  } catch (const std::invalid_argument&) {
    // POSTNET's spaces are not whole dots: at some resolutions no units make
    // both a dot and a space whole.
    Check(!in_range || !dots_in_range || (dots > 0 && (height > 0 || postnet)));
    return 0;
  }
  Check(in_range && dots_in_range);

  static FT_Library library = [] {
    FT_Library l = nullptr;
    Check(FT_Init_FreeType(&l) == 0);
    return l;
  }();
  FT_Face face = nullptr;
  Check(FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) == 0);
  Check(face->num_glyphs == static_cast<FT_Long>(kavrel::font::FontGlyphs(family, options).size()));
  Check(FT_Set_Pixel_Sizes(face, 0, 100) == 0);
  for (FT_Long g = 0; g < face->num_glyphs; ++g) {
    const Drawn d = Draw(face, static_cast<FT_UInt>(g));
    Check(d.ok && d.ink);
  }
  for (int b = 0; b < 256; ++b) {
    // The matrix fonts' glyphs are the columns 'A' to 'P'.
    if (family.matrix ? b < 'A' || b > 'P' : !kavrel::DrawGlyph(family.draws, static_cast<unsigned char>(b))) continue;
    Check(FT_Get_Char_Index(face, kavrel::font::CodePointOfByte(static_cast<unsigned char>(b))) != 0);
  }
  FT_Done_Face(face);
  return 0;
}
