// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary glyph strings and picture options to the drawing path: glyph
// string to pattern, pattern to bitmap, bitmap to PNG, pattern to SVG. Checks
// what must hold for every input:
// - the pattern is the glyphs' own patterns one after the other, without the
//   spaces at its two ends; an unknown glyph is reported at its position;
// - options out of range are refused with std::invalid_argument, a picture
//   too large with std::length_error, never anything else;
// - every pixel of the bitmap is where the pattern and the layout put it, and
//   the PNG, decoded with libpng, holds exactly the bitmap's pixels;
// - the SVG is one document, its text drawn as outlines.
//
// Input: the symbology (a row of the symbology table), the wide element,
// module size, height, quiet zone, margin and dpi, one byte each (some values
// out of range), then the glyph string; its second half is also the
// human-readable text.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/pattern.hpp"
#include "kavrel/render.hpp"
#include "kavrel/symbology.hpp"

namespace {

using kavrel::Ink;
using kavrel::Pattern;
using kavrel::Symbology;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Keeps the work of one input small: a bitmap of at most this many pixels.
constexpr std::size_t kPixelBudget = std::size_t{1} << 20;

// The pattern the glyphs draw one after the other, built from DrawGlyph,
// without the spaces at the ends; false at the first glyph the font lacks.
bool Concatenated(Symbology s, std::string_view glyphs, int wide, Pattern& out, std::size_t& bad) {
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const std::optional<Pattern> g = kavrel::DrawGlyph(s, static_cast<unsigned char>(glyphs[i]), wide);
    if (!g) {
      bad = i;
      return false;
    }
    for (const kavrel::Element& e : g->elements) out.Add(e.ink, e.modules);
  }
  auto& el = out.elements;
  while (!el.empty() && el.back().ink == Ink::kSpace) el.pop_back();
  if (!el.empty() && el.front().ink == Ink::kSpace) el.erase(el.begin());
  return true;
}

void CheckPattern(const Pattern& p) {
  std::size_t sum = 0;
  for (std::size_t i = 0; i < p.elements.size(); ++i) {
    Check(p.elements[i].modules >= 1);
    if (i > 0) Check(p.elements[i].ink != p.elements[i - 1].ink);
    sum += p.elements[i].modules;
  }
  Check(sum == p.modules());
  if (!p.elements.empty()) Check(p.elements.front().ink != Ink::kSpace && p.elements.back().ink != Ink::kSpace);
}

// The PNG's pixels, decoded by libpng as 8-bit grey.
std::vector<std::uint8_t> DecodePng(const std::vector<std::uint8_t>& png, std::size_t& width, std::size_t& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Check(png_image_begin_read_from_memory(&image, png.data(), png.size()) != 0);
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  Check(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0);
  width = image.width;
  height = image.height;
  return pixels;
}

// Every pixel of the bitmap. The bars stand where the pattern puts them: from
// the first black pixel of the first row every bar crosses (the bottom row; a
// four-state symbol's tracker), a bar module is module_px pixels, a space
// module a fixed width of its own (module_px, or wider where the symbology
// has fixed physical sizes: POSTNET, IMb), the bars of each ink share one top
// and one bottom (full bars the highest top, the lowest bottom), and nothing
// else is black. Where a module is module_px pixels for spaces too, the quiet zones,
// margins and bar height are those the options ask for.
void CheckBitmap(Symbology s, const Pattern& p, const kavrel::render::RenderOptions& o,
                 const kavrel::render::Bitmap& b) {
  const auto px = static_cast<std::size_t>(o.module_px);
  Check(b.pixels.size() == b.width * b.height);
  auto black = [&](std::size_t x, std::size_t y) { return b.pixels[y * b.width + x] == 0; };
  for (const std::uint8_t v : b.pixels) Check(v == 0 || v == 255);

  // What the bitmap says: the bottom bar row, where the bars begin, the width
  // of a space module, the tops of the full and the half bars.
  std::size_t bottom = b.height;  // one past the last row with a black pixel
  while (bottom > 0 && std::find(b.pixels.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * b.width),
                                 b.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * b.width),
                                 std::uint8_t{0}) == b.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * b.width))
    --bottom;
  if (p.elements.empty()) {
    Check(bottom == 0);
    return;
  }
  Check(bottom > 0);
  // The row every bar crosses: the one with the most black pixels.
  std::size_t scan = 0, most = 0;
  for (std::size_t y = 0; y < bottom; ++y) {
    const auto n = static_cast<std::size_t>(
        std::count(b.pixels.begin() + static_cast<std::ptrdiff_t>(y * b.width),
                   b.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * b.width), std::uint8_t{0}));
    if (n > most) most = n, scan = y;
  }
  std::size_t x0 = 0;
  while (x0 < b.width && !black(x0, scan)) ++x0;
  std::size_t space_unit = 0, x = x0;
  // One past the top row and one past the bottom row of each ink; 0: not seen yet.
  std::size_t tops[6] = {}, bottoms[6] = {};
  std::vector<std::size_t> starts;  // the first column of each element
  for (const kavrel::Element& e : p.elements) {
    starts.push_back(x);
    if (e.ink == Ink::kSpace) {
      std::size_t w = 0;
      while (x + w < b.width && !black(x + w, scan)) ++w;
      if (space_unit == 0) space_unit = w / e.modules;
      Check(space_unit >= px && w == e.modules * space_unit);
      x += w;
    } else {
      Check(x < b.width && black(x, scan));
      std::size_t top = scan, end = scan;
      while (top > 0 && black(x, top - 1)) --top;
      while (end < b.height && black(x, end)) ++end;
      const auto k = static_cast<std::size_t>(e.ink);
      Check(k < 6);
      if (tops[k] == 0) tops[k] = top + 1, bottoms[k] = end + 1;
      Check(tops[k] == top + 1 && bottoms[k] == end + 1);
      x += e.modules * px;
    }
  }
  const std::size_t full_top = tops[static_cast<std::size_t>(Ink::kBar)];
  for (std::size_t k = 0; k < 6; ++k) {
    if (tops[k] == 0) continue;
    if (full_top != 0) Check(tops[k] >= full_top);  // equal for bars of one module
    Check(bottoms[k] <= bottom + 1);
  }

  // Every pixel against those.
  const std::size_t right = b.width - x;
  Check(x <= b.width);
  for (std::size_t y = 0; y < b.height; ++y) {
    std::size_t i = 0;
    for (std::size_t xp = 0; xp < b.width; ++xp) {
      while (i + 1 < starts.size() && xp >= starts[i + 1]) ++i;
      const bool inside = xp >= x0 && xp < x;
      const Ink ink = inside ? p.elements[i].ink : Ink::kSpace;
      const auto k = static_cast<std::size_t>(ink);
      Check(black(xp, y) == (ink != Ink::kSpace && y + 1 >= tops[k] && y + 1 < bottoms[k]));
    }
  }

  // A quiet zone asked for is that many bar modules.
  if (o.quiet >= 0) Check(x0 == static_cast<std::size_t>(o.quiet) * px && right == x0);
  if (kavrel::RowOf(s).geometry == nullptr) {
    const kavrel::QuietZone q = kavrel::render::DefaultQuietZone(s);
    const std::size_t left_q = static_cast<std::size_t>(o.quiet >= 0 ? o.quiet : q.left);
    const std::size_t right_q = static_cast<std::size_t>(o.quiet >= 0 ? o.quiet : q.right);
    const std::size_t bars = static_cast<std::size_t>(o.height > 0 ? o.height : kavrel::render::DefaultHeight(s));
    const std::size_t margin = static_cast<std::size_t>(o.margin);
    Check(space_unit == 0 || space_unit == px);
    Check(x0 == left_q * px && right == right_q * px);
    Check(b.height == (2 * margin + bars) * px && bottom == (margin + bars) * px);
    if (full_top != 0) Check(full_top - 1 == margin * px);
  }
}

// One root element, with no control character in it and no "&": the text is
// drawn as outlines, so none of its bytes reaches the document; with a text
// of any printable character, a second path holds them.
void CheckSvg(const std::string& svg, const std::string& text) {
  Check(svg.find("<svg") != std::string::npos);
  Check(svg.find("<svg") == svg.rfind("<svg"));
  Check(svg.size() >= 7 && svg.rfind("</svg>") == svg.size() - 7);
  for (const char c : svg) Check(static_cast<unsigned char>(c) >= 0x20 || c == '\n');  // no control character
  Check(svg.find('&') == std::string::npos && svg.find("<text") == std::string::npos);
  const bool printable = std::any_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
  const std::size_t second = svg.find("<path", svg.find("<path") + 1);
  Check(printable == (second != std::string::npos));
}

// A two-dimensional row: the glyph lines read back as a matrix and drawn,
// every pixel where its module is, in both polarities.
int DrawMatrix(Symbology s, std::string_view glyphs, kavrel::render::RenderOptions o) {
  const std::optional<kavrel::Matrix> m = kavrel::MatrixFromGlyphs(glyphs);
  if (!m) return 0;
  o.light_on_dark = !glyphs.empty() && (glyphs[0] & 1) != 0;
  const bool in_range = o.module_px >= 1 && o.quiet >= -1 && o.dpi >= 1 && o.dpi <= 100000 && !m->empty();
  const std::size_t quiet = static_cast<std::size_t>(o.quiet >= 0 ? o.quiet : kavrel::render::DefaultQuietZone(s).left);
  const std::size_t px = static_cast<std::size_t>(std::max(o.module_px, 0));
  const std::size_t width = (m->width() + 2 * quiet) * px, height = (m->height() + 2 * quiet) * px;
  if (in_range && width * height > kPixelBudget) return 0;
  kavrel::render::Bitmap b;
  try {
    b = kavrel::render::RenderBitmap(s, *m, o);
  } catch (const std::invalid_argument&) {
    Check(!in_range);
    return 0;
  }
  Check(in_range && b.width == width && b.height == height);
  const std::uint8_t ink = o.light_on_dark ? 255 : 0;
  for (std::size_t y = 0; y < b.height; ++y)
    for (std::size_t x = 0; x < b.width; ++x) {
      const std::size_t mx = x / px, my = y / px;
      const bool dark = mx >= quiet && my >= quiet && mx - quiet < m->width() && my - quiet < m->height() &&
                        m->dark(mx - quiet, my - quiet);
      Check(b.pixels[y * b.width + x] == (dark ? ink : 255 - ink));
    }
  const std::string svg = kavrel::render::RenderSvg(s, *m, o);
  Check(svg.find("</svg>") != std::string::npos);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7) return 0;
  const std::span<const kavrel::SymbologyRow> rows = kavrel::Symbologies();
  const Symbology s = rows[data[0] % rows.size()].symbology;
  const int wide = static_cast<int>(data[1] % 5);  // 0 to 4: 2 and 3 are in range
  kavrel::render::RenderOptions o;
  o.module_px = static_cast<int>(data[2] % 8);    // 0 is out of range
  o.height = static_cast<int>(data[3]) - 8;       // -8 to 247: below 0 out of range, 0 the default
  o.quiet = static_cast<int>(data[4]) - 2;        // -2 out of range, -1 the default
  o.margin = static_cast<int>(data[5] % 8) - 1;   // -1 out of range
  o.dpi = static_cast<int>(data[6]) * 400 - 400;  // 0 and below out of range, 100400 above
  const std::string_view glyphs(reinterpret_cast<const char*>(data + 7), size - 7);
  const std::string text(glyphs.substr(glyphs.size() / 2));

  if (kavrel::RowOf(s).two_dimensional()) return DrawMatrix(s, glyphs, o);
  kavrel::PatternResult drawn;
  try {
    drawn = kavrel::DrawPattern(s, glyphs, kavrel::PatternOptions{.wide = wide});
  } catch (const std::invalid_argument&) {
    Check(wide < 2 || wide > 3);
    return 0;
  }
  Check(wide >= 2 && wide <= 3);
  Pattern expected;
  std::size_t bad = 0;
  if (!Concatenated(s, glyphs, wide, expected, bad)) {
    Check(!drawn.ok() && drawn.error->position == bad &&
          drawn.error->glyph == static_cast<unsigned char>(glyphs[bad]) && drawn.pattern.elements.empty());
    return 0;
  }
  Check(drawn.ok());
  Check(drawn.pattern == expected);
  CheckPattern(drawn.pattern);

  const bool in_range =
      o.module_px >= 1 && o.height >= 0 && o.quiet >= -1 && o.margin >= 0 && o.dpi >= 1 && o.dpi <= 100000;
  // The size of the picture, to keep the work of one input small.
  const kavrel::QuietZone q = kavrel::render::DefaultQuietZone(s);
  const std::size_t width = (drawn.pattern.modules() + static_cast<std::size_t>(o.quiet >= 0 ? o.quiet : q.left) +
                             static_cast<std::size_t>(o.quiet >= 0 ? o.quiet : q.right)) *
                            static_cast<std::size_t>(o.module_px);
  const std::size_t height = (2 * static_cast<std::size_t>(o.margin < 0 ? 0 : o.margin) +
                              static_cast<std::size_t>(o.height > 0 ? o.height : kavrel::render::DefaultHeight(s))) *
                             static_cast<std::size_t>(o.module_px);
  if (in_range && width * height > kPixelBudget) return 0;

  kavrel::render::Bitmap bitmap;
  try {
    bitmap = kavrel::render::RenderBitmap(s, drawn.pattern, o);
  } catch (const std::invalid_argument&) {
    Check(!in_range);
    return 0;
  } catch (const std::length_error&) {
    Check(in_range && width == 0);  // nothing to draw at all
    return 0;
  }
  Check(in_range);
  CheckBitmap(s, drawn.pattern, o, bitmap);

  std::size_t w = 0, h = 0;
  const std::vector<std::uint8_t> pixels = DecodePng(kavrel::render::EncodePng(bitmap, o.dpi), w, h);
  Check(w == bitmap.width && h == bitmap.height && pixels == bitmap.pixels);

  // With the text: the same bars over a band of OCR-B glyphs, never a
  // picture narrower or lower than without it.
  o.text = text;
  const kavrel::render::Bitmap with_text = kavrel::render::RenderBitmap(s, drawn.pattern, o);
  Check(with_text.width >= bitmap.width && with_text.height >= bitmap.height);
  Check(with_text.pixels.size() == with_text.width * with_text.height);
  CheckSvg(kavrel::render::RenderSvg(s, drawn.pattern, o), text);
  return 0;
}
