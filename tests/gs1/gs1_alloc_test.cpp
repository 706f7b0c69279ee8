// SPDX-License-Identifier: Apache-2.0
// GS1-128 into a sink allocates nothing for a text it accepts (the exports'
// success path), and the human-readable line neither: the operator new of
// this test program counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "kavrel/gs1.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(Gs1128Speed, NothingAllocatedOnTheSuccessPath) {
  const std::string texts[] = {
      "(01)09501101530003(17)270101(10)ABC123",
      "[00]106141411234567897[02]09501101530003[37]12",
      "(01)09501101530003(3103)000189(21)A(1)B",
      "(8007)GB82WEST12345698765432",
  };
  char buffer[kavrel::kGs1128MaxGlyphs];
  for (const std::string& t : texts) {
    kavrel::GlyphSink glyphs(buffer, sizeof buffer);
    const long before = allocations.load();
    kavrel::EncodeGs1128(t, glyphs);
    kavrel::GlyphSink line(buffer, sizeof buffer);
    kavrel::EncodeGs1128Text(t, line);
    EXPECT_EQ(allocations.load(), before) << t;
    EXPECT_GT(line.size(), 0u) << t;
  }
}

}  // namespace
