// SPDX-License-Identifier: Apache-2.0
// The tool's batch loop allocates nothing per line once its buffers have
// grown: a batch of ten times the lines makes as many allocations.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#include "cli/io.hpp"
#include "cli/run.hpp"
#include "support/temp_dir.hpp"

#if !defined(__SANITIZE_ADDRESS__)
namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// The allocations of one run of the tool on `lines` lines of a text.
long AllocationsOfBatch(const std::string& command, const std::string& text, int lines) {
  const kavrel::testing::TempDir dir("kavrel-alloc");
  const std::string path = dir.Path("lines.txt");
  {
    std::ofstream f(path, std::ios::binary);
    for (int i = 0; i < lines; ++i) f << text << '\n';
  }
  const std::string_view args[] = {command, "--input", path};
  long before = 0, after = 0;
  {
    kavrel::cli::Output out(open("/dev/null", O_WRONLY | O_CLOEXEC));
    kavrel::cli::Streams streams{.in = -1, .out = &out, .err = stderr};
#if !defined(__SANITIZE_ADDRESS__)
    before = g_allocations.load();
#endif
    EXPECT_EQ(kavrel::cli::Main(args, streams), 0);
#if !defined(__SANITIZE_ADDRESS__)
    after = g_allocations.load();
#endif
  }
  return after - before;
}

TEST(BatchLoop, AllocatesNothingPerLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer owns operator new";
#else
  // Encoders that allocate nothing themselves, on texts too long for a
  // string's inline buffer, so that a copy per line would show.
  for (const char* command : {"code39", "postnet", "codabar"}) {
    SCOPED_TRACE(command);
    const std::string text = "1234-5678-9012-3456-7890";
    const std::string digits = "123456789012345678901234";
    const std::string& t = std::string_view(command) == "postnet" ? digits : text;  // POSTNET leaves "-" out
    AllocationsOfBatch(command, t, 1);                                              // what is made once, on first use
    const long short_batch = AllocationsOfBatch(command, t, 1000);
    const long long_batch = AllocationsOfBatch(command, t, 10000);
    EXPECT_EQ(short_batch, long_batch);
  }
#endif
}

}  // namespace
