// SPDX-License-Identifier: Apache-2.0
// The tool's batch loop on 200,000 Code 128 lines (part numbers, GS1-like
// digit runs and mixed-case words), from a file into a file, beside:
// - the floor: the same file copied in the same blocks, which is the cost of
//   the I/O alone;
// - the encoder alone on the same lines, in memory;
// - the tool and zint's batch mode as processes on the same file
//   (`kavrel code128 --input F >OUT`, `zint -b 20 --batch --dump -i F >OUT`).
// The ratios of these, in one run, say how close the tool is to the cost of
// its I/O and of its encoder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.hpp"
#include "cli/io.hpp"
#include "cli/run.hpp"
#include "kavrel/code128.hpp"
#include "support/temp_dir.hpp"

namespace {

constexpr std::size_t kLines = 200000;

// The batch, written once into a temporary folder.
struct Batch {
  kavrel::testing::TempDir dir{"kavrel-bench"};
  std::string input, output;
  std::vector<std::string> lines;
  std::size_t bytes = 0;

  Batch() {
    if (dir.path().empty()) std::abort();
    input = dir.Path("lines.txt");
    output = dir.Path("out.txt");
    // The three Code 128 corpora of the export benchmarks, in turn.
    using kavrel::bench::Corpus;
    constexpr Corpus kKinds[] = {Corpus::kPartNumbers, Corpus::kGs1Digits, Corpus::kMixedWords};
    kavrel::bench::Random rng(0x4B4156);
    std::ofstream f(input, std::ios::binary);
    for (std::size_t i = 0; i < kLines; ++i) {
      lines.push_back(kavrel::bench::MakeText(kKinds[i % 3], rng));
      f << lines.back() << '\n';
      bytes += lines.back().size() + 1;
    }
  }
};

const Batch& TheBatch() {
  static const Batch batch;
  return batch;
}

int OpenOutput(const Batch& b) { return ::open(b.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

void Report(benchmark::State& state, const Batch& b) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLines));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * b.bytes));
}

// The tool's whole run, in this process: parse, read, encode, write, close.
void BM_ToolLoop(benchmark::State& state) {
  const Batch& b = TheBatch();
  const std::string_view args[] = {"code128", "--input", b.input};
  for (auto _ : state) {
    kavrel::cli::Output out(OpenOutput(b));
    kavrel::cli::Streams streams{.in = -1, .out = &out, .err = stderr};
    if (kavrel::cli::Main(args, streams) != 0) state.SkipWithError("the tool failed");
  }
  Report(state, b);
}

// The floor: the input copied to the output through the tool's own reader
// and writer, with nothing encoded.
void BM_Floor_CopyLines(benchmark::State& state) {
  const Batch& b = TheBatch();
  for (auto _ : state) {
    const int in = ::open(b.input.c_str(), O_RDONLY | O_CLOEXEC);
    kavrel::cli::Output out(OpenOutput(b));
    kavrel::cli::LineReader reader(in, &out);
    while (const std::optional<std::string_view> line = reader.Next()) {
      out.Write(*line);
      out.Put('\n');
    }
    out.Close();
    ::close(in);
  }
  Report(state, b);
}

// The encoder alone on the same lines, into one buffer.
void BM_EncoderAlone(benchmark::State& state) {
  const Batch& b = TheBatch();
  std::vector<char> buffer(4096);
  for (auto _ : state) {
    for (const std::string& line : b.lines) {
      kavrel::GlyphSink sink(buffer.data(), buffer.size());
      kavrel::EncodeCode128(line, sink);
      benchmark::DoNotOptimize(sink.size());
    }
  }
  Report(state, b);
}

void RunProcess(benchmark::State& state, const std::string& command) {
  const Batch& b = TheBatch();
  const std::string line = command + " >" + b.output;
  for (auto _ : state)
    if (std::system(line.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  Report(state, b);
}

void BM_ToolProcess(benchmark::State& state) {
  RunProcess(state, std::string(KAVREL_CLI_PATH) + " code128 --input " + TheBatch().input);
}

void BM_ZintProcess(benchmark::State& state) {
  if (std::system("command -v zint >/dev/null 2>&1") != 0) {
    state.SkipWithError("zint is not installed");
    return;
  }
  RunProcess(state, "zint -b 20 --batch --dump -i " + TheBatch().input);
}

}  // namespace

BENCHMARK(BM_ToolLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_CopyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderAlone)->Unit(benchmark::kMillisecond);
// A process's time is its wall-clock time.
BENCHMARK(BM_ToolProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZintProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
