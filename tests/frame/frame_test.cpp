// SPDX-License-Identifier: Apache-2.0
// The frame's handling of sizes and failures that no real text can reach.
#include "frame/frame.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <new>

#include "frame/export_table.hpp"
#include "kavrel/kavrel.hpp"

namespace {

using kavrel::CheckedLinear;
using kavrel::GlyphSink;
using kavrel::frame::RunEncoder;

struct Arg {
  explicit Arg(std::string_view bytes) : bstr(SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()))) {}
  ~Arg() { SysFreeString(bstr); }
  BSTR bstr;
};

TEST(CheckedLinear, RefusesWhatOverflows) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  EXPECT_EQ(CheckedLinear(2, 5, 3), 13u);
  EXPECT_EQ(CheckedLinear(0, kMax, 7), 7u);
  EXPECT_EQ(CheckedLinear(2, kMax / 2, 1), kMax);
  EXPECT_FALSE(CheckedLinear(2, kMax / 2, 2));
  EXPECT_FALSE(CheckedLinear(3, kMax / 3 + 1, 0));
  EXPECT_FALSE(kavrel::frame::ScratchOf_KV_Code39(kMax / 2));
}

// Each export's scratch buffer holds the longest glyph string its encoder
// can write for a text of that length.
TEST(Frame, ScratchHoldsTheEncodersBound) {
  int rows = 0;
  for (const kavrel::frame::ExportEntry& e : kavrel::frame::kExports) {
    if (e.row.empty()) continue;
    const kavrel::SymbologyRow* row = kavrel::FindSymbology(e.row);
    ASSERT_NE(row, nullptr) << e.name;
    ++rows;
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{11}, std::size_t{1000}}) {
      EXPECT_GE(2 * *e.scratch_units(n), *row->max_glyphs(n)) << e.name << " n " << n;
    }
  }
  EXPECT_GT(rows, 0);
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
    EXPECT_GE(2 * *kavrel::frame::ScratchOf_KV_C128test(n), kavrel::kC128TestMaxGlyphs);
    EXPECT_GE(2 * *kavrel::frame::ScratchOf_KV_GS1128Text(n), kavrel::kGs1128MaxTextLength);
  }
}

TEST(Frame, ScratchSizeThatOverflowsGivesNull) {
  Arg arg("ABC");
  auto encode = [](std::string_view, GlyphSink& out) { out.Put('x'); };
  EXPECT_EQ(RunEncoder(
                arg.bstr, [](std::size_t) { return std::optional<std::size_t>{}; }, encode),
            nullptr);
  // More units than a 32-bit count of 16-bit units can hold.
  EXPECT_EQ(RunEncoder(
                arg.bstr, [](std::size_t) { return std::optional<std::size_t>{std::size_t{1} << 31}; }, encode),
            nullptr);
}

TEST(Frame, EncoderThatRunsOutOfMemoryGivesNullAndLeaksNothing) {
  Arg arg("ABC");
  BSTR r = RunEncoder(
      arg.bstr, [](std::size_t n) { return CheckedLinear(1, n, 4); },
      [](std::string_view, GlyphSink& out) {
        out.Put('x');
        throw std::bad_alloc();
      });
  EXPECT_EQ(r, nullptr);  // the scratch buffer is freed: the leak checker would see it otherwise
}

TEST(Frame, GlyphsThatDoNotFitAreNeverWrittenPastTheBuffer) {
  Arg arg("ABC");
  BSTR r = RunEncoder(
      arg.bstr, [](std::size_t) { return std::optional<std::size_t>{1}; },
      [](std::string_view, GlyphSink& out) { out.Put("xyz"); });  // 3 glyphs into 2 bytes
  EXPECT_EQ(r, nullptr);
}

TEST(Frame, EncoderSeesTheInputTextOnly) {
  Arg arg(std::string_view("AB\0CD", 5));
  std::string seen;
  BSTR r = RunEncoder(
      arg.bstr, [](std::size_t n) { return CheckedLinear(1, n, 4); },
      [&](std::string_view t, GlyphSink& out) {
        seen = t;
        out.Put(t);
      });
  EXPECT_EQ(seen, "AB");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SysStringByteLen(r), 2u);
  SysFreeString(r);
}

}  // namespace
