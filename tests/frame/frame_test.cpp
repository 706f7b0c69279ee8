// The frame's handling of sizes and failures that no real text can reach.
#include "frame/frame.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <new>

#include "frame/scratch.hpp"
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
  EXPECT_FALSE(kavrel::frame::Code39ScratchUnits(kMax / 2));
}

// Each export's scratch buffer holds the longest glyph string its encoder
// can write for a text of that length.
TEST(Frame, ScratchHoldsTheEncodersBound) {
  using Units = std::optional<std::size_t> (*)(std::size_t) noexcept;
  using Bound = std::optional<std::size_t> (*)(std::size_t) noexcept;
  const struct {
    const char* name;
    Units units;
    Bound glyphs;
  } rows[] = {
      {"Code 39", kavrel::frame::Code39ScratchUnits, kavrel::Code39MaxGlyphs},
      {"Code 128", kavrel::frame::Code128ScratchUnits, kavrel::Code128MaxGlyphs},
      {"Interleaved 2 of 5", kavrel::frame::LinearScratchUnits, kavrel::Inter25MaxGlyphs},
      {"POSTNET", kavrel::frame::LinearScratchUnits, kavrel::PostNetMaxGlyphs},
      {"Codabar", kavrel::frame::LinearScratchUnits, kavrel::CodabarMaxGlyphs},
      {"UPC/EAN", kavrel::frame::LinearScratchUnits, kavrel::UpcEanMaxGlyphs},
  };
  for (const auto& r : rows) {
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{11}, std::size_t{1000}}) {
      EXPECT_GE(2 * *r.units(n), *r.glyphs(n)) << r.name << " n " << n;
    }
  }
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{300}})
    EXPECT_GE(2 * *kavrel::frame::C128TestScratchUnits(n), kavrel::kC128TestMaxGlyphs);
}

TEST(Frame, ScratchSizeThatOverflowsGivesNull) {
  Arg arg("ABC");
  auto encode = [](std::string_view, GlyphSink& out) { out.Put('x'); };
  EXPECT_EQ(RunEncoder(arg.bstr, [](std::size_t) { return std::optional<std::size_t>{}; }, encode), nullptr);
  // More units than a 32-bit count of 16-bit units can hold.
  EXPECT_EQ(RunEncoder(arg.bstr, [](std::size_t) { return std::optional<std::size_t>{std::size_t{1} << 31}; },
                       encode),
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
