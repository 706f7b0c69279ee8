// SPDX-License-Identifier: Apache-2.0
// The Intelligent Mail barcode: USPS-B-3200's worked examples bar for bar,
// the refusals, zint as the peer on random codes, and the test reader's way
// back from the bars to the codes.
#include "kavrel/imb.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kavrel/symbology.hpp"
#include "peers/zint.hpp"
#include "support/imb_reader.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::Imb;
using kavrel::testing::ReadImbStates;

// USPS-B-3200's four examples: one tracking code with each length of routing
// code. (The expected bars are the standard's, and zint draws the same.)
struct Example {
  std::string_view routing;
  std::string_view bars;
};
constexpr std::string_view kTracking = "01234567094987654321";
constexpr Example kExamples[] = {
    {"", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
    {"01234", "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
    {"012345678", "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
    {"01234567891", "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
};

TEST(Imb, UspsExamplesBarForBar) {
  for (const Example& e : kExamples) {
    SCOPED_TRACE(e.routing);
    const std::string joined = std::string(kTracking) + (e.routing.empty() ? "" : "-" + std::string(e.routing));
    const kavrel::EncodeResult r = Imb(joined);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.glyphs, e.bars);
    EXPECT_EQ(r.digits, std::string(kTracking) + std::string(e.routing));
    // The two parts apart, and the row of the table of symbologies.
    EXPECT_EQ(Imb(kTracking, e.routing).glyphs, e.bars);
    EXPECT_EQ(kavrel::Encode(kavrel::Symbology::kImb, joined).glyphs, e.bars);
    // And back.
    const kavrel::testing::ImbReading back = ReadImbStates(e.bars);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.tracking, kTracking);
    EXPECT_EQ(back.routing, e.routing);
  }
}

// Hyphens and spaces between digits are the same code as the digits alone.
TEST(Imb, SeparatorsBetweenDigits) {
  const std::string_view bars = kExamples[3].bars;
  for (std::string_view text : {"01234567094987654321-01234567891", "01234567094987654321 01234567891",
                                "0123456709498765432101234567891", "01-234-567094-987654321 01234-5678-91"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Imb(text).glyphs, bars);
  }
  EXPECT_EQ(Imb("01 234 567094 987654321", "01234-5678-91").glyphs, bars);
}

struct Refusal {
  std::string_view name;
  std::string_view text;
  std::string_view says;  // a part of the refusal
};
using namespace std::string_view_literals;
const Refusal kRefusals[] = {
    {"empty", "", "the text has 0 digit(s)"},
    {"19 digits", "0123456709498765432", "the text has 19 digit(s)"},
    {"21 digits", "012345670949876543210", "the text has 21 digit(s)"},
    {"routing of 4", "01234567094987654321-0123", "the text has 24 digit(s)"},
    {"routing of 10", "01234567094987654321-0123456789", "the text has 30 digit(s)"},
    {"routing of 12", "01234567094987654321-012345678912", "the text has 32 digit(s)"},
    {"very long", std::string_view("0123456789012345678901234567890123456789"), "the text has 40 digit(s)"},
    {"letter in the tracking code", "0123456709498765432A", "not a digit at position 20: \"A\""},
    {"letter in the routing code", "01234567094987654321-0123x", "not a digit at position 26: \"x\""},
    {"zero byte",
     "0123\0"
     "4567094987654321"sv,
     "not a digit at position 5: code 0"},
    {"byte above 127", "0123\xE9", "not a digit at position 5: code 233"},
    {"leading hyphen", "-01234567094987654321", "\"-\" at position 1 does not stand between two digits"},
    {"trailing space", "01234567094987654321 ", "\" \" at position 21 does not stand between two digits"},
    {"two hyphens", "01234567094987654321--01234", "\"-\" at position 21 does not stand between two digits"},
    {"second digit 5", "05234567094987654321", "the second digit of the tracking code is 0 to 4, not 5"},
    {"second digit 9", "09234567094987654321-01234", "the second digit of the tracking code is 0 to 4, not 9"},
};

TEST(Imb, Refusals) {
  for (const Refusal& c : kRefusals) {
    SCOPED_TRACE(c.name);
    const kavrel::EncodeResult r = Imb(c.text);
    EXPECT_TRUE(r.glyphs.empty());
    EXPECT_NE(r.refusal.find(c.says), std::string::npos) << r.refusal;
    const kavrel::EncodeResult row = kavrel::Encode(kavrel::Symbology::kImb, c.text);
    EXPECT_TRUE(row.glyphs.empty());
    EXPECT_NE(row.refusal.find(c.says), std::string::npos) << row.refusal;
    char buffer[65];
    kavrel::GlyphSink sink(buffer, sizeof buffer);
    EXPECT_FALSE(kavrel::EncodeImb(c.text, sink));
    EXPECT_EQ(sink.size(), 0u);
  }
}

TEST(Imb, RefusalsOfTheParts) {
  EXPECT_EQ(Imb("0123456709498765432", "").refusal, "the tracking code is 20 digits, not 19");
  EXPECT_EQ(Imb(kTracking, "0123").refusal, "the routing code is 0, 5, 9 or 11 digits, not 4");
  EXPECT_EQ(Imb("0123456709498765432x", "").refusal, "not a digit at position 20 of the tracking code: \"x\"");
  EXPECT_EQ(Imb(kTracking, "01-2x4").refusal, "not a digit at position 5 of the routing code: \"x\"");
  EXPECT_EQ(Imb("07234567094987654321", "01234").refusal, "the second digit of the tracking code is 0 to 4, not 7");
}

// Random valid codes of every routing length: a tracking code with the
// second digit 0 to 4, and the extremes of each length.
std::vector<std::string> RandomCodes(std::size_t count) {
  std::mt19937 rng(2585);
  std::uniform_int_distribution<int> digit(0, 9), service(0, 4), length(0, 3);
  std::vector<std::string> codes = {
      "00000000000000000000",       "94999999999999999999-99999999999", "94999999999999999999-999999999",
      "94999999999999999999-99999", "00000000000000000000-00000000000", "00000000000000000000-00000"};
  while (codes.size() < count) {
    std::string t;
    for (int i = 0; i < 20; ++i) t += static_cast<char>('0' + (i == 1 ? service(rng) : digit(rng)));
    const int n = std::array{0, 5, 9, 11}[static_cast<std::size_t>(length(rng))];
    if (n > 0) t += '-';
    for (int i = 0; i < n; ++i) t += static_cast<char>('0' + digit(rng));
    codes.push_back(t);
  }
  return codes;
}

// zint's states, three rows a symbol in its dump: the ascenders' row, the
// trackers' and the descenders', a bar in every other module.
std::vector<std::string> ZintStates(const std::vector<std::string>& codes) {
  kavrel::testing::TempDir dir("kavrel-imb");
  const std::string list = dir.Path("codes.txt");
  {
    std::ofstream out(list);
    for (const std::string& c : codes) out << c << '\n';
  }
  const auto rows = kavrel::peers::ZintDump("--barcode=85 --batch -i " + kavrel::peers::ShellQuote(list));
  std::vector<std::string> states;
  if (!rows || rows->size() != 3 * codes.size()) return states;
  for (std::size_t s = 0; s < codes.size(); ++s) {
    const std::string& up = (*rows)[3 * s];
    const std::string& down = (*rows)[3 * s + 2];
    std::string bars;
    for (std::size_t i = 0; i < 2 * kavrel::kImbBars; i += 2) {
      const bool a = i < up.size() && up[i] == '1', d = i < down.size() && down[i] == '1';
      bars += a && d ? 'F' : a ? 'A' : d ? 'D' : 'T';
    }
    states.push_back(bars);
  }
  return states;
}

TEST(Imb, SameStatesAsZint) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const std::vector<std::string> codes = RandomCodes(300);
  const std::vector<std::string> zint = ZintStates(codes);
  ASSERT_EQ(zint.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(Imb(codes[i]).glyphs, zint[i]) << codes[i];
}

// The reader gives back every code, and notices a bar read wrong: any one
// bar changed to another state breaks the frame check or a character.
TEST(Imb, ReaderRoundTripAndOneBarWrong) {
  for (const std::string& code : RandomCodes(200)) {
    SCOPED_TRACE(code);
    const kavrel::EncodeResult r = Imb(code);
    ASSERT_TRUE(r.ok()) << r.refusal;
    const kavrel::testing::ImbReading back = ReadImbStates(r.glyphs);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.tracking + back.routing, r.digits);
    for (std::size_t bar = 0; bar < r.glyphs.size(); bar += 7) {
      std::string wrong = r.glyphs;
      wrong[bar] = wrong[bar] == 'T' ? 'F' : 'T';
      EXPECT_FALSE(ReadImbStates(wrong).ok()) << "bar " << bar;
    }
  }
}

// Each glyph draws one bar of its state and the space after it; nothing
// else is a glyph of the font.
TEST(Imb, Glyphs) {
  const struct {
    char glyph;
    std::string_view modules;
  } kGlyphs[] = {{'F', "10"}, {'A', "a0"}, {'D', "d0"}, {'T', "t0"}};
  for (const auto& g : kGlyphs) {
    const auto p = kavrel::DrawGlyph(kavrel::Symbology::kImb, static_cast<unsigned char>(g.glyph));
    ASSERT_TRUE(p.has_value()) << g.glyph;
    EXPECT_EQ(p->ToModuleString(), g.modules);
  }
  for (int byte = 0; byte < 256; ++byte)
    if (std::string_view("FADT").find(static_cast<char>(byte)) == std::string_view::npos)
      EXPECT_FALSE(kavrel::DrawGlyph(kavrel::Symbology::kImb, static_cast<unsigned char>(byte))) << byte;
}

}  // namespace
