// SPDX-License-Identifier: Apache-2.0
// KV_Code128 as a host calls it: through the shared library, with arguments
// made by SysAllocStringByteLen. Short typical texts, and long texts built to
// make a planner that rescans the rest of the text at every switch take
// quadratic time; the complexity fit shows the scaling.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "corpus.hpp"
#include "kavrel/kavrel.h"

namespace {

void EncodeText(benchmark::State& state, std::string_view text) {
  BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
  for (auto _ : state) {
    BSTR result = KV_Code128(arg);
    benchmark::DoNotOptimize(result);
    SysFreeString(result);
  }
  SysFreeString(arg);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_Code128_PartNumber(benchmark::State& state) { EncodeText(state, "PN-4711-AB/X2-0042-Z"); }
void BM_Code128_Gs1Digits(benchmark::State& state) { EncodeText(state, "0109501101020917171905081012345678"); }
void BM_Code128_MixedWithControls(benchmark::State& state) { EncodeText(state, "Order\t42\r\nQty: 7 pcs\x04"); }
void BM_Code128_Latin1(benchmark::State& state) {
  EncodeText(state,
             "Gr\xFC\xDF"
             "e aus K\xF6ln, 12345678");
}

// A control character and a lower-case letter, then "1234X" over and over:
// every "X" after a run of digits is a decision that looks at the rest.
std::string Adversarial(std::size_t n) {
  std::string text =
      "\x01"
      "a";
  while (text.size() < n) text += "1234X";
  text.resize(n);
  return text;
}

void BM_Code128_Adversarial(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  EncodeText(state, Adversarial(n));
  state.SetComplexityN(state.range(0));
}

// Extended characters alternating between sets A and B: the longest glyph
// strings per character.
void BM_Code128_ExtendedAlternation(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text;
  while (text.size() < n) text += "\x81\xE1\xE1\x81";
  text.resize(n);
  EncodeText(state, text);
  state.SetComplexityN(state.range(0));
}

// The part numbers of the benchmarks' corpus, one after another with spaces
// between them: a long text of the typical kind, for the scaling.
void BM_Code128_PartNumbersJoined(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> parts = kavrel::bench::MakeCorpus(kavrel::bench::Corpus::kPartNumbers);
  std::string text;
  for (std::size_t i = 0; text.size() < n; ++i) text += parts[i % parts.size()] + " ";
  text.resize(n);
  EncodeText(state, text);
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Code128_PartNumber);
BENCHMARK(BM_Code128_Gs1Digits);
BENCHMARK(BM_Code128_MixedWithControls);
BENCHMARK(BM_Code128_Latin1);
BENCHMARK(BM_Code128_Adversarial)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_Code128_PartNumbersJoined)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(BM_Code128_ExtendedAlternation)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

BENCHMARK_MAIN();
