// SPDX-License-Identifier: Apache-2.0
// Data Matrix: the encoder and its matrix (the shortest path over the
// schemes, Reed-Solomon, placement) on texts of 20, 100 and 1000
// characters, beside zint's ZBarcode_Encode and libdmtx's
// dmtxEncodeDataMatrix on the same texts in the same run. Each makes its own
// grid of modules, as Kavrel does; libdmtx also draws its image.
#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <zint.h>

#include <array>
#include <string>

#include "corpus.hpp"
#include "kavrel/datamatrix.hpp"

namespace {

// Words, part numbers and punctuation, as a label has them, some in the upper
// case that Data Matrix's C40 mode packs.
constexpr std::array<const char*, 14> kUpperLabelWords = {"Kavrel", "LABEL",    "order", "2026", "ITEM",
                                                          "No.",    "12345678", "ship",  "TO:",  "Main",
                                                          "St.",    "QUANTITY", "42",    "batch"};

std::string UpperLabelText(std::size_t n, std::uint32_t seed) {
  return kavrel::bench::LabelText(n, seed, kUpperLabelWords);
}

const std::string& Text(std::int64_t n) {
  static const std::string k20 = UpperLabelText(20, 20), k100 = UpperLabelText(100, 100),
                           k1000 = UpperLabelText(1000, 1000);
  return n == 20 ? k20 : n == 100 ? k100 : k1000;
}

void Kavrel(benchmark::State& state) {
  const std::string& t = Text(state.range(0));
  int rows = 0;
  for (auto _ : state) {
    kavrel::DataMatrixSymbol s = kavrel::EncodeDataMatrix(t);
    rows = s.rows;
    benchmark::DoNotOptimize(s.matrix.modules().data());
  }
  state.counters["rows"] = rows;
}

void Zint(benchmark::State& state) {
  const std::string& t = Text(state.range(0));
  int rows = 0;
  for (auto _ : state) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_DATAMATRIX;
    s->option_3 = DM_SQUARE;
    benchmark::DoNotOptimize(
        ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size())));
    rows = s->rows;
    ZBarcode_Delete(s);
  }
  state.counters["rows"] = rows;
}

void Libdmtx(benchmark::State& state) {
  std::string t = Text(state.range(0));
  int rows = 0;
  for (auto _ : state) {
    DmtxEncode* e = dmtxEncodeCreate();
    dmtxEncodeSetProp(e, DmtxPropSizeRequest, DmtxSymbolSquareAuto);
    dmtxEncodeSetProp(e, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(e, DmtxPropMarginSize, 0);
    benchmark::DoNotOptimize(
        dmtxEncodeDataMatrix(e, static_cast<int>(t.size()), reinterpret_cast<unsigned char*>(t.data())));
    rows = e->region.symbolRows;
    dmtxEncodeDestroy(&e);
  }
  state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK(Kavrel)->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK(Zint)->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK(Libdmtx)->Arg(20)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
