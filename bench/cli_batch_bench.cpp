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
//
// And one picture per process, as a script drawing labels runs the tool: the
// tool and zint in turn on the same symbol (Code 128, Data Matrix, EAN-13),
// each started directly (no shell) and replacing its picture of the run
// before; the row's time is the tool's, its counters the tool's and zint's
// wall and CPU time per process and their ratios, taken over the same pairs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/io.hpp"
#include "cli/run.hpp"
#include "corpus.hpp"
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

// The wall and CPU seconds of one process started with `argv`, its standard
// output thrown away; false when it could not start or did not exit 0.
struct ProcessTime {
  double wall = 0, cpu = 0;
};
bool TimeProcess(const std::vector<std::string>& argv, ProcessTime& t) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return false;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) / 1e6; };
  t.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct PicturePair {
  std::vector<std::string> kavrel,
      zint;  // the arguments after the command, the picture last for the tool
};

void BM_PicturePerProcess(benchmark::State& state, const PicturePair& pair) {
  if (std::system("command -v zint >/dev/null 2>&1") != 0) {
    state.SkipWithError("zint is not installed");
    return;
  }
  const Batch& b = TheBatch();  // for its folder
  std::vector<std::string> kavrel = {KAVREL_CLI_PATH}, zint = {"zint", "-o", b.dir.Path("zint.png")};
  kavrel.insert(kavrel.end(), pair.kavrel.begin(), pair.kavrel.end());
  kavrel.push_back(b.dir.Path("kavrel.png"));
  zint.insert(zint.end(), pair.zint.begin(), pair.zint.end());
  ProcessTime k, z, sum_k, sum_z;
  for (auto _ : state) {
    if (!TimeProcess(kavrel, k) || !TimeProcess(zint, z)) {
      state.SkipWithError("a process failed");
      return;
    }
    state.SetIterationTime(k.wall);
    sum_k.wall += k.wall, sum_k.cpu += k.cpu, sum_z.wall += z.wall, sum_z.cpu += z.cpu;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["kavrel_ms"] = 1e3 * sum_k.wall / n;
  state.counters["zint_ms"] = 1e3 * sum_z.wall / n;
  state.counters["kavrel_cpu_ms"] = 1e3 * sum_k.cpu / n;
  state.counters["zint_cpu_ms"] = 1e3 * sum_z.cpu / n;
  state.counters["wall_ratio"] = sum_z.wall > 0 ? sum_k.wall / sum_z.wall : 0;
  state.counters["cpu_ratio"] = sum_z.cpu > 0 ? sum_k.cpu / sum_z.cpu : 0;
}

const PicturePair kCode128{{"code128", "A1234", "--png"}, {"-b", "20", "-d", "A1234"}};
const PicturePair kDataMatrix{{"datamatrix", "ABCDEFGHIJ0123456789", "--png"},
                              {"-b", "71", "-d", "ABCDEFGHIJ0123456789"}};
const PicturePair kEan13{{"ean13", "400638133393", "--png"}, {"-b", "13", "-d", "400638133393"}};

}  // namespace

BENCHMARK(BM_ToolLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_CopyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncoderAlone)->Unit(benchmark::kMillisecond);
// A process's time is its wall-clock time.
BENCHMARK(BM_ToolProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZintProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_PicturePerProcess, code128, kCode128)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PicturePerProcess, datamatrix, kDataMatrix)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_PicturePerProcess, ean13, kEan13)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
