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

#include "cli/io.hpp"
#include "cli/run.hpp"
#include "kavrel/code128.hpp"

namespace {

constexpr std::size_t kLines = 200000;

// splitmix64: the same lines on every machine.
class Random {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  char From(std::string_view set) { return set[Next() % set.size()]; }

 private:
  std::uint64_t state_ = 42;
};

std::string Line(Random& r, std::size_t i) {
  std::string t;
  switch (i % 3) {
    case 0:  // a part number: "QX-40417-TB-5530-ZK1"
      for (const char c : std::string_view("AA-00000-AA-0000-AA0"))
        t += c == 'A' ? r.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ") : c == '0' ? r.From("0123456789") : c;
      break;
    case 1:  // a GS1-like digit run: (01) GTIN-14, (17) date, (10) batch
      t = "01";
      for (int k = 0; k < 14 + 8 + static_cast<int>(r.Next() % 9); ++k) t += r.From("0123456789");
      break;
    default:  // mixed-case words
      while (t.size() < 20) {
        if (!t.empty()) t += ' ';
        t += r.From("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        for (int k = 0; k < 3 + static_cast<int>(r.Next() % 5); ++k) t += r.From("abcdefghijklmnopqrstuvwxyz");
      }
  }
  return t;
}

// The batch, written once into a temporary folder.
struct Batch {
  std::string dir, input, output;
  std::vector<std::string> lines;
  std::size_t bytes = 0;

  Batch() {
    char tmpl[] = "/tmp/kavrel-bench-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) std::abort();
    dir = tmpl;
    input = dir + "/lines.txt";
    output = dir + "/out.txt";
    Random r;
    std::ofstream f(input, std::ios::binary);
    for (std::size_t i = 0; i < kLines; ++i) {
      lines.push_back(Line(r, i));
      f << lines.back() << '\n';
      bytes += lines.back().size() + 1;
    }
  }
  ~Batch() { std::system(("rm -rf " + dir).c_str()); }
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
