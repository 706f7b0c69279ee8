// SPDX-License-Identifier: Apache-2.0
// The tool's line reader on small blocks and a small limit: lines cut at
// "\n" with a "\r" before it dropped, and lines longer than the limit handed
// out empty and marked, wherever the block boundaries fall.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/io.hpp"

namespace {

// "text" for a line, "!" for a line too long.
std::vector<std::string> Read(const std::string& input, std::size_t block, std::size_t max_line) {
  const int fd = memfd_create("kavrel-lines", MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  lseek(fd, 0, SEEK_SET);
  kavrel::cli::LineReader reader(fd, nullptr, block, max_line);
  std::vector<std::string> lines;
  while (const auto line = reader.Next()) {
    EXPECT_TRUE(!reader.too_long() || line->empty());
    lines.push_back(reader.too_long() ? "!" : std::string(*line));
  }
  EXPECT_EQ(reader.error(), 0);
  close(fd);
  return lines;
}

TEST(LineReader, LinesAndLinesTooLong) {
  struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short lines", "a\nbb\r\n\ncc", {"a", "bb", "", "cc"}},
      {"at the limit", "12345678\n1234567\r\n", {"12345678", "1234567"}},
      {"one over the limit, its line feed in the buffer", "123456789\nok\n", {"!", "ok"}},
      {"far over the limit", std::string(100, 'x') + "\nok\n" + std::string(50, 'y') + "\n", {"!", "ok", "!"}},
      {"the last line too long, without a line feed", "ok\n" + std::string(30, 'z'), {"ok", "!"}},
      {"a line feed right after a skipped block", std::string(24, 'x') + "\n\nok", {"!", "", "ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t block : {1, 3, 4, 8, 64}) EXPECT_EQ(Read(c.input, block, 8), c.lines) << block;
  }
}

}  // namespace
