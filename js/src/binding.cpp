// SPDX-License-Identifier: Apache-2.0
// The WebAssembly face of the core: a handful of C functions that the
// package's JavaScript (js/lib/core.js) calls through the module's exports.
// Texts and results travel as bytes in the module's memory: JavaScript writes
// a text into the input buffer this file hands out, calls one function, and
// reads the result back from the output buffer. Nothing here is reentrant;
// a WebAssembly instance runs one call at a time.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "kavrel/font.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/pattern.hpp"
#include "kavrel/render.hpp"
#include "kavrel/symbology.hpp"

namespace {

// The text of the call in progress, written by JavaScript.
std::string input;
// What the last call gives back: the glyph string, a pattern, an SVG
// document, or a message; and the notices of the last encoding, one message
// a line.
std::string output;
std::string notices;

// The status of a call, as core.js reads it.
enum Status : int { kOk = 0, kRefused = 1, kFailed = 2 };

// check: 0 without, 1 with, -1 the row's default.
kavrel::EncodeOptions OptionsOf(int full_ascii, int check) noexcept {
  kavrel::EncodeOptions options{.full_ascii = full_ascii != 0};
  if (check >= 0) options.check = check != 0;
  return options;
}

const kavrel::SymbologyRow* RowAt(int index) noexcept {
  const auto rows = kavrel::Symbologies();
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(index)];
}

// Runs a call, turning whatever the core throws into a message.
template <class Call>
int Guarded(Call call) noexcept {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    output = "out of memory";
  } catch (const std::exception& e) {
    output = e.what();
  } catch (...) {
    output = "unexpected error";
  }
  return kFailed;
}

}  // namespace

extern "C" {

// The input buffer, grown to hold `size` bytes; null when memory runs out.
EMSCRIPTEN_KEEPALIVE char* kv_input(std::size_t size) noexcept {
  try {
    input.resize(size);
  } catch (...) {
    return nullptr;
  }
  return input.data();
}

EMSCRIPTEN_KEEPALIVE const char* kv_output_data() noexcept { return output.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t kv_output_size() noexcept { return output.size(); }
EMSCRIPTEN_KEEPALIVE const char* kv_notices_data() noexcept { return notices.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t kv_notices_size() noexcept { return notices.size(); }

// The table of symbologies, row by row.
EMSCRIPTEN_KEEPALIVE int kv_row_count() noexcept { return static_cast<int>(kavrel::Symbologies().size()); }

// The row's name, title and options, written to the output as
// "name\ttitle\toptions\tcheck_by_default\ttwo_dimensional"; kFailed for no such row.
EMSCRIPTEN_KEEPALIVE int kv_row(int index) noexcept {
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    if (row == nullptr) {
      output = "no such symbology";
      return int{kFailed};
    }
    output.assign(row->name);
    output += '\t';
    output += row->title;
    output += '\t';
    output += std::to_string(row->options);
    output += '\t';
    output += row->check_by_default ? '1' : '0';
    output += '\t';
    output += row->two_dimensional() ? '1' : '0';
    return int{kOk};
  });
}

// Encodes the input through a row. check: 0 without, 1 with, -1 the row's
// default. The output is the glyph string, or the reason of a refusal.
EMSCRIPTEN_KEEPALIVE int kv_encode(int index, int full_ascii, int check) noexcept {
  notices.clear();
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    if (row == nullptr) {
      output = "no such symbology";
      return int{kFailed};
    }
    kavrel::EncodeResult result = kavrel::Encode(*row, input, OptionsOf(full_ascii, check));
    for (const kavrel::Notice& notice : result.notices) {
      notices += kavrel::Describe(notice);
      notices += '\n';
    }
    if (!result.ok()) {
      output = std::move(result.refusal);
      return int{kRefused};
    }
    output = std::move(result.glyphs);
    return int{kOk};
  });
}

// What the input's glyphs draw in the row's font: for a linear row one
// character a module ('1' bar, 'h' half bar, '0' space); for a
// two-dimensional row the grid, a line of '1' and '0' a row, joined by "\n".
// kRefused names a glyph the font does not draw.
EMSCRIPTEN_KEEPALIVE int kv_pattern(int index, int wide) noexcept {
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    if (row == nullptr) {
      output = "no such symbology";
      return int{kFailed};
    }
    if (row->two_dimensional()) {
      const std::optional<kavrel::Matrix> matrix = kavrel::MatrixFromGlyphs(input);
      if (!matrix) {
        output = "not a glyph string of the Kavrel Matrix font";
        return int{kRefused};
      }
      output.clear();
      for (std::size_t y = 0; y < matrix->height(); ++y) {
        if (y != 0) output += '\n';
        for (std::size_t x = 0; x < matrix->width(); ++x) output += matrix->dark(x, y) ? '1' : '0';
      }
      return int{kOk};
    }
    const kavrel::PatternResult result = kavrel::DrawPattern(row->symbology, input, {.wide = wide});
    if (!result.ok()) {
      output = "glyph " + std::to_string(result.error->position + 1) + " (code " + std::to_string(result.error->glyph) +
               ") is not a glyph of this font";
      return int{kRefused};
    }
    output = result.pattern.ToModuleString();
    return int{kOk};
  });
}

// The SVG picture of the input's symbol, drawn without a font: module in
// pixels, dpi, bar height in modules (0 the row's), quiet zone in modules (-1
// the row's), wide 2 or 3. kRefused gives the encoder's reason.
EMSCRIPTEN_KEEPALIVE int kv_svg(int index, int full_ascii, int check, int module_px, int dpi, int height, int quiet,
                                int wide) noexcept {
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    if (row == nullptr) {
      output = "no such symbology";
      return int{kFailed};
    }
    kavrel::EncodeOptions options = OptionsOf(full_ascii, check);
    kavrel::render::RenderOptions picture;
    picture.module_px = module_px;
    picture.dpi = dpi;
    picture.height = height;
    picture.quiet = quiet;
    kavrel::EncodeReport report;
    if (row->two_dimensional()) {
      kavrel::Matrix matrix;
      row->encode_matrix(input, options, matrix, &report);
      if (report.refused()) {
        output = std::move(report.refusal);
        return int{kRefused};
      }
      output = kavrel::render::RenderSvg(row->symbology, matrix, picture);
      return int{kOk};
    }
    kavrel::EncodeResult encoded = kavrel::Encode(*row, input, options);
    if (!encoded.ok()) {
      output = std::move(encoded.refusal);
      return int{kRefused};
    }
    const kavrel::PatternResult drawn = kavrel::DrawPattern(row->symbology, encoded.glyphs, {.wide = wide});
    if (!drawn.ok()) {
      output = "the symbol draws a glyph its font lacks";
      return int{kFailed};
    }
    output = kavrel::render::RenderSvg(row->symbology, drawn.pattern, picture);
    return int{kOk};
  });
}

// The font family that draws the row's glyphs, written to the output;
// kRefused when no Kavrel font draws them.
EMSCRIPTEN_KEEPALIVE int kv_font(int index) noexcept {
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    const kavrel::font::Family* family = row ? kavrel::font::FindFamily(row->name) : nullptr;
    if (family == nullptr) {
      output = "no Kavrel font draws this symbology";
      return int{kRefused};
    }
    output.assign(family->name);
    return int{kOk};
  });
}

// The font size at which a module of the row's font is a whole number of
// dots at `dpi`, nearest `module_mm` (0: the nominal X-dimension), written as
// "points\tdots\tmodule_mm\tbelow_limit\tabove_limit".
EMSCRIPTEN_KEEPALIVE int kv_font_size(int index, int dpi, double module_mm) noexcept {
  return Guarded([&] {
    const kavrel::SymbologyRow* row = RowAt(index);
    const kavrel::font::Family* family = row ? kavrel::font::FindFamily(row->name) : nullptr;
    if (family == nullptr) {
      output = "no Kavrel font draws this symbology";
      return int{kRefused};
    }
    const kavrel::font::FontSize size = kavrel::font::SizeFor(*family, dpi, module_mm);
    output = std::to_string(size.points) + '\t' + std::to_string(size.dots) + '\t' + std::to_string(size.module_mm) +
             '\t' + (size.below_limit ? '1' : '0') + '\t' + (size.above_limit ? '1' : '0');
    return int{kOk};
  });
}

// The human-readable line of a GS1-128 text, as printed under its bars.
EMSCRIPTEN_KEEPALIVE int kv_gs1_text() noexcept {
  return Guarded([&] {
    output = kavrel::Gs1128Text(input);
    return int{output.empty() ? kRefused : kOk};
  });
}

}  // extern "C"
