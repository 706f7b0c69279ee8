// SPDX-License-Identifier: Apache-2.0
// PDF417: Kavrel's codewords (compaction by the shortest path, the level,
// the size and Reed-Solomon over GF(929)) beside zint's ZBarcode_Encode on
// the same 100- and 1,000-character texts in the same run. zint also draws
// its modules, which Kavrel does not yet: the figures are the codeword
// stage against zint's whole symbol.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>

#include "corpus.hpp"
#include "kavrel/pdf417.hpp"

namespace {

const std::string& Text(int which) {
  static const std::string k100 = kavrel::bench::LabelText(100, 24);
  static const std::string k1000 = kavrel::bench::LabelText(1000, 417);
  return which == 0 ? k100 : k1000;
}

void Kavrel(benchmark::State& state) {
  const std::string& t = Text(static_cast<int>(state.range(0)));
  int codewords = 0;
  for (auto _ : state) {
    kavrel::Pdf417Symbol s = kavrel::EncodePdf417(t);
    codewords = s.data;
    benchmark::DoNotOptimize(s.codewords.data());
  }
  state.counters["data_codewords"] = codewords;
}

void Zint(benchmark::State& state) {
  const std::string& t = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_PDF417;
    s->input_mode = DATA_MODE;
    benchmark::DoNotOptimize(
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size())));
    ZBarcode_Delete(s);
  }
}

}  // namespace

// 0: 100 characters, 1: 1,000 characters.
BENCHMARK(Kavrel)->Arg(0)->Arg(1);
BENCHMARK(Zint)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
