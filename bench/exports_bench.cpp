// SPDX-License-Identifier: Apache-2.0
// Every encoder export as a host calls it, through the shared library with
// BSTR arguments, on the corpus of its row; beside each, in the same run, the
// floor (a result BSTR of the same length allocated and freed) and zint's
// ZBarcode_Encode on the same texts. Divide a row's time by its floor's to
// read how close the export is to the cost of its own result.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <string>
#include <vector>

#include "rows.hpp"

namespace {

using kavrel::bench::Arguments;
using kavrel::bench::Row;

void Export(benchmark::State& state, const Row& row) {
  const Arguments args(kavrel::bench::MakeCorpus(row.corpus));
  std::size_t i = 0;
  for (auto _ : state) {
    BSTR result = row.encode(args[i]);
    benchmark::DoNotOptimize(result);
    SysFreeString(result);
    i = (i + 1) % args.size();
  }
}

void Floor(benchmark::State& state, const Row& row) {
  const Arguments args(kavrel::bench::MakeCorpus(row.corpus));
  const std::vector<std::string> results = kavrel::bench::Results(row, args);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& r = results[i];
    BSTR result = SysAllocStringByteLen(r.data(), static_cast<UINT>(r.size()));
    benchmark::DoNotOptimize(result);
    SysFreeString(result);
    i = (i + 1) % results.size();
  }
}

void Zint(benchmark::State& state, const Row& row) {
  const std::vector<std::string> texts = kavrel::bench::ZintTexts(row, kavrel::bench::MakeCorpus(row.corpus));
  zint_symbol* symbol = ZBarcode_Create();
  std::size_t i = 0;
  for (auto _ : state) {
    kavrel::bench::PrepareZint(symbol, row);
    const std::string& t = texts[i];
    benchmark::DoNotOptimize(
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size())));
    i = (i + 1) % texts.size();
  }
  ZBarcode_Delete(symbol);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Row& row : kavrel::bench::kRows) {
    const std::string name(row.name);
    benchmark::RegisterBenchmark(name.c_str(), Export, row);
    benchmark::RegisterBenchmark(("floor/" + name).c_str(), Floor, row);
    if (row.zint_symbology != 0) benchmark::RegisterBenchmark(("zint/" + name).c_str(), Zint, row);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
