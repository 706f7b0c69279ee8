// SPDX-License-Identifier: Apache-2.0
// A C++ program that uses the installed C++ encoders and the renderer: the
// glyph string of a text, its pattern, and its PNG picture (through libpng,
// which Kavrel::render brings along). Exits non-zero on any difference.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kavrel/kavrel.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/render.hpp"

int main() {
  const std::string glyphs = kavrel::Code39("A1234");
  if (glyphs != "*A1234*") {
    std::fprintf(stderr, "consumer: Code39 gave \"%s\"\n", glyphs.c_str());
    return 1;
  }
  namespace render = kavrel::render;
  const kavrel::PatternResult drawn = kavrel::DrawPattern(kavrel::Symbology::kCode39, glyphs);
  if (!drawn.ok()) {
    std::fprintf(stderr, "consumer: the Code 39 font does not draw \"%s\"\n", glyphs.c_str());
    return 1;
  }
  const render::Bitmap bitmap = render::RenderBitmap(kavrel::Symbology::kCode39, drawn.pattern);
  const std::vector<std::uint8_t> png = render::EncodePng(bitmap, 300);
  const std::string signature = "\x89PNG\r\n\x1a\n";
  if (png.size() < signature.size() || std::string(png.begin(), png.begin() + 8) != signature) {
    std::fprintf(stderr, "consumer: EncodePng wrote no PNG\n");
    return 1;
  }
  std::printf("consumer: Kavrel's C++ libraries drew a %zu x %zu picture\n", bitmap.width, bitmap.height);
  return 0;
}
