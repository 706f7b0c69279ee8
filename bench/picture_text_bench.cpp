// SPDX-License-Identifier: Apache-2.0
// An EAN-13's bitmap with its human-readable text, from the 12 digits to the
// pixels, beside zint's ZBarcode_Encode_and_Buffer on the same digits, both
// 3 pixels a module; and each without the text, the cost of the bars alone.
// Divide a "text" time by its "bars" time to read what the text costs.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <random>
#include <string>
#include <vector>

#include "kavrel/render.hpp"
#include "kavrel/symbology.hpp"

namespace {

namespace r = kavrel::render;

std::vector<std::string> Digits() {
  std::mt19937 rng(26);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<std::string> out(64);
  for (std::string& s : out)
    for (int i = 0; i < 12; ++i) s += static_cast<char>('0' + digit(rng));
  return out;
}

void Kavrel(benchmark::State& state, bool text) {
  const std::vector<std::string> texts = Digits();
  const kavrel::SymbologyRow& row = kavrel::RowOf(kavrel::Symbology::kEan13);
  std::size_t i = 0;
  for (auto _ : state) {
    const kavrel::EncodeResult e = kavrel::Encode(row, texts[i]);
    const kavrel::PatternResult p = kavrel::DrawPattern(kavrel::Symbology::kEan13, e.glyphs);
    r::RenderOptions o{.module_px = 3};
    if (text) o.text = e.human_readable.line;
    const r::Bitmap b = r::RenderBitmap(kavrel::Symbology::kEan13, p.pattern, o);
    benchmark::DoNotOptimize(b.pixels.data());
    i = (i + 1) % texts.size();
  }
}

void Zint(benchmark::State& state, bool text) {
  const std::vector<std::string> texts = Digits();
  std::size_t i = 0;
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_EANX;
    symbol->scale = 1.5f;  // 3 pixels a module
    symbol->show_hrt = text ? 1 : 0;
    const std::string& t = texts[i];
    benchmark::DoNotOptimize(ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(t.data()),
                                                        static_cast<int>(t.size()), 0));
    benchmark::DoNotOptimize(symbol->bitmap);
    ZBarcode_Delete(symbol);
    i = (i + 1) % texts.size();
  }
}

}  // namespace

BENCHMARK_CAPTURE(Kavrel, text, true);
BENCHMARK_CAPTURE(Zint, text, true);
BENCHMARK_CAPTURE(Kavrel, bars, false);
BENCHMARK_CAPTURE(Zint, bars, false);
BENCHMARK_MAIN();
