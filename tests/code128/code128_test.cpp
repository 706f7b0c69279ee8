// SPDX-License-Identifier: Apache-2.0
#include "kavrel/code128.hpp"
#include "kavrel/symbology.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "code128/decoder.hpp"
#include "code128/probe.hpp"
#include "support/texts.hpp"

namespace {

using namespace std::string_literals;
using kavrel::testing::DecodeCode128;

std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

// The symbol values that a glyph string draws, start and check included, with
// -1 in the place of each error triple.
std::vector<int> SymbolValues(const std::string& glyphs) {
  std::vector<int> values;
  const auto& by_glyphs = kavrel::testing::ValuesByGlyphs();
  for (std::size_t i = 0; i + 4 < glyphs.size(); i += 3) {
    const auto it = by_glyphs.find(glyphs.substr(i, 3));
    values.push_back(it == by_glyphs.end() ? -1 : it->second);
  }
  return values;
}

struct EncodeCase {
  const char* name;
  std::string text;
  std::vector<int> values;  // every symbol, start to check; -1 for an error triple
  std::string errors = {};  // the error triples, in order
  std::string glyphs = {};  // the whole glyph string, where it is given
};

TEST(Code128, WorkedExamples) {
  const EncodeCase cases[] = {
      {.name = "ABC",
       .text = "ABC",
       .values = {104, 33, 34, 35, 1},
       .glyphs = Codes({37, 34, 36, 33, 35, 39, 35, 33, 39, 35, 35, 37, 102, 37, 102, 39, 41, 33, 49})},
      {.name = "123456",
       .text = "123456",
       .values = {105, 12, 34, 56, 44},
       .glyphs = Codes({37, 34, 42, 33, 102, 42, 35, 33, 39, 43, 33, 37, 35, 37, 41, 39, 41, 33, 49})},
      {.name = "A1234",
       .text = "A1234",
       .values = {104, 33, 99, 12, 34, 95},
       .glyphs = Codes({37, 34, 36, 33, 35, 39, 33, 41, 45, 33, 102, 42, 35, 33, 39, 33, 45, 35, 39, 41, 33, 49})},
      {.name = "abc",
       .text = "abc",
       .values = {104, 65, 66, 67, 90},
       .glyphs = Codes({37, 34, 36, 34, 33, 40, 34, 36, 37, 36, 33, 102, 37, 45, 37, 39, 41, 33, 49})},
      {.name = "A tab B",
       .text = "A\tB",
       .values = {103, 33, 73, 34, 75},
       .glyphs = Codes({37, 36, 34, 33, 35, 39, 36, 37, 34, 35, 33, 39, 40, 34, 33, 39, 41, 33, 49})},
      {.name = "shifted tab",
       .text = "ab\tcd",
       .values = {104, 65, 66, 98, 73, 67, 68, 85},
       .glyphs = Codes({37, 34, 36, 34,  33, 40, 34, 36, 37, 45, 35, 33, 36, 37,
                        34, 36, 33, 102, 36, 34, 37, 34, 46, 33, 39, 41, 33, 49})},
      {.name = "ready-made FNC4",
       .text = "/h/d\xE9",
       .values = {104, 100, 73, 41},
       .glyphs = Codes({37, 34, 36, 33, 45, 41, 36, 37, 34, 39, 35, 33, 39, 41, 33, 49})},
      {.name = "control is data",
       .text = "A\x01"
               "B",
       .values = {103, 33, 65, 34, 59}},
      {.name = "ready-made Shift", .text = "/gA/bb", .values = {103, 33, 98, 66, 15}},
      {.name = "ready-made lone digit in C", .text = "/i123", .values = {105, 12, -1, 14}, .errors = "?c?"},
      {.name = "ready-made FNC4 latch",
       .text = "/h/d/d\xE9\xEA/d/dX",
       .values = {104, 100, 100, 73, 74, 100, 100, 56, 42}},
      {.name = "ready-made byte without FNC4", .text = "/h\xE9", .values = {104, -1, 1}, .errors = "?b?"},
      {.name = "the one character /", .text = "/", .values = {15, 0}},
      {.name = "empty text", .text = "", .values = {103, 0}},
      {.name = "ready-made lower case in A unshifted",
       .text = "/gA/baa",
       .values = {103, 33, 98, 65, -1, 12},
       .errors = "?b?"},
      {.name = "ready-made shift of a byte B lacks",
       .text = "/ha/b\x7F",
       .values = {104, 65, 98, -1, 56},
       .errors = "?a?"},
      {.name = "ready-made FNC1 and data values", .text = "/i/f12/\x05", .values = {105, 102, 12, 5, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string glyphs = kavrel::Code128(c.text);
    EXPECT_EQ(SymbolValues(glyphs), c.values);
    std::string errors;
    for (std::size_t i = 0; i + 4 < glyphs.size(); i += 3)
      if (glyphs[i] == '?') errors += glyphs.substr(i, 3);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(glyphs.size(), 3 * c.values.size() + 4);
    EXPECT_EQ(glyphs.substr(glyphs.size() - 4), "')!1");
    if (!c.glyphs.empty()) {
      EXPECT_EQ(glyphs, c.glyphs);
    }
  }
}

// A control pair whose byte names no symbol is marked "?v?" and counts as
// nothing: the check is that of the plan without it.
TEST(Code128, ControlPairWithoutASymbol) {
  for (char byte : {'\x6A', '\x7F', '\x80', '\xF0', '\xFF'}) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(byte)));
    const std::string glyphs = kavrel::Code128("/hA/"s + byte + "B");
    EXPECT_EQ(SymbolValues(glyphs), (std::vector<int>{104, 33, -1, 34, (104 + 33 + 2 * 34) % 103}));
    EXPECT_EQ(glyphs.substr(6, 3), "?v?");
  }
  // First, before any start: the start that follows still counts with weight 1.
  EXPECT_EQ(SymbolValues(kavrel::Code128("/\xF0/hA")), (std::vector<int>{-1, 104, 33, (104 + 33) % 103}));
}

// The issue cases of a "/" and of bytes 128 to 255 in an automatic text, read
// back as a scanner reads them.
struct ReadCase {
  const char* name;
  std::string text;
};

TEST(Code128, ScannersReadTheText) {
  const ReadCase cases[] = {
      {.name = "A/B", .text = "A/B"},
      {.name = "date", .text = "12/25"},
      {.name = "path", .text = "a/b/c/"},
      {.name = "slash in set A", .text = "\x01/\x02"},
      {.name = "slash after a shift",
       .text = "\x01"
               "a/\x01"},
      {.name = "slash after a shifted extended character", .text = "\x01\xE9/\x01"},
      {.name = "Latin-1 word",
       .text = "Gr\xFC\xDF"
               "e"},
      {.name = "every byte 128 to 255",
       .text =
           [] {
             std::string s;
             for (int c = 128; c < 256; ++c) s += static_cast<char>(c);
             return s;
           }()},
      {.name = "extended between controls", .text = "\x01\xE1\x01\xE2\x81"},
      {.name = "extended between lower case",
       .text = "a\x81"
               "b\x82\x83"
               "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string glyphs = kavrel::Code128(c.text);
    EXPECT_EQ(glyphs.find('?'), std::string::npos);
    const auto d = DecodeCode128(glyphs);
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.data, c.text);
  }
}

std::string RandomText(std::mt19937& rng, std::size_t max_length, bool extended) {
  std::string t = kavrel::testing::RandomCode128Text(rng, 1, max_length, extended);
  if (t[0] == '/') t[0] = 'S';  // a leading "/" would make it a ready-made plan
  return t;
}

// Any text that is not a ready-made plan reads back as itself, with the right
// check symbol and no error triple, and fits the export's scratch buffer.
TEST(Code128, RandomTextsReadBack) {
  std::mt19937 rng(103);
  for (int round = 0; round < 20000; ++round) {
    const bool extended = round % 2 == 1;
    const std::string text = RandomText(rng, round % 100 == 0 ? 400 : 40, extended);
    SCOPED_TRACE(::testing::PrintToString(text));
    const std::string glyphs = kavrel::Code128(text);
    ASSERT_EQ(glyphs.find('?'), std::string::npos);
    const auto d = DecodeCode128(glyphs);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.data, text);
    ASSERT_LE(glyphs.size(), *kavrel::Code128MaxGlyphs(text.size()));
  }
}

// Extended characters that alternate between sets cost up to three symbols
// each, more than the 6n + 80 glyphs a text of plain characters needs; the
// bound holds them.
TEST(Code128, BoundHoldsTheLongestGlyphStrings) {
  const std::string patterns[] = {"\x81\xE1", "\x81\xE1\xE1\x81", "a\x01", "\xE1\x81\x81\xE1\xE1",
                                  "1\x01"
                                  "a"};
  bool beyond_plain_bound = false;
  for (const std::string& unit : patterns) {
    std::string text;
    while (text.size() < 3000) text += unit;
    std::string buffer(*kavrel::Code128MaxGlyphs(text.size()), '\0');
    kavrel::GlyphSink sink(buffer.data(), buffer.size());
    kavrel::EncodeCode128(text, sink);
    EXPECT_FALSE(sink.overflowed()) << ::testing::PrintToString(unit);
    EXPECT_EQ(DecodeCode128(std::string(sink.view())).data, text);
    if (sink.size() > 2 * (3 * text.size() + 40)) beyond_plain_bound = true;
  }
  EXPECT_TRUE(beyond_plain_bound);
  // A ready-made plan draws at most one symbol per byte.
  const std::string plan = "/" + std::string(5000, '\xE9');
  EXPECT_LE(kavrel::Code128(plan).size(), 3 * plan.size() + 7);
  EXPECT_FALSE(kavrel::Code128MaxGlyphs(static_cast<std::size_t>(-1) / 4).has_value());
}

// A zero byte is refused, not read as the end of the text: nothing is written.
TEST(Code128, ZeroByteIsRefused) {
  EXPECT_EQ(kavrel::Code128("ABC\0DEF"s), "");
  EXPECT_EQ(kavrel::Code128("\0"s), "");
  const kavrel::EncodeResult r = kavrel::Encode(kavrel::Symbology::kCode128, "AB\0"s);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.glyphs, "");
  EXPECT_NE(r.refusal.find("zero byte (at 2)"), std::string::npos) << r.refusal;
}

// A sink smaller than the longest glyph string of its text makes the encoder
// check every write: the same glyphs when they fit exactly, and the ones that
// fit, with the overflow marked, when they do not.
TEST(Code128, SinksOfEveryRoomGetTheSameGlyphs) {
  std::mt19937 rng(1517);
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(rng, 60, round % 2 == 1);
    const std::string glyphs = kavrel::Code128(text);
    SCOPED_TRACE(::testing::PrintToString(text));
    for (std::size_t room : {glyphs.size(), glyphs.size() - 1, glyphs.size() / 2}) {
      std::string buffer(room, '\0');
      kavrel::GlyphSink sink(buffer.data(), buffer.size());
      kavrel::EncodeCode128(text, sink);
      ASSERT_EQ(sink.overflowed(), room < glyphs.size());
      ASSERT_EQ(sink.view(), std::string_view(glyphs).substr(0, room));
    }
  }
}

struct ProbeCase {
  const char* name;
  std::string text;
  std::string probe;
};

TEST(C128Test, ProbeStrings) {
  const ProbeCase cases[] = {
      {.name = "two digits", .text = "12", .probe = "#ABC"},
      {.name = "digit, letter", .text = "1A", .probe = "#AB"},
      {.name = "letter, digit", .text = "A1", .probe = "#AC"},
      {.name = "two letters", .text = "AB", .probe = "#A"},
      {.name = "three digits", .text = "123", .probe = "$BC"},
      {.name = "three letters", .text = "ABC", .probe = "$"},
      {.name = "one digit", .text = "1", .probe = "\"B"},
      {.name = "empty", .text = "", .probe = "!"},
      {.name = "byte 176 is no digit",
       .text = "\xB0"
               "1",
       .probe = "#AC"},
      {.name = "94 characters", .text = std::string(94, 'x'), .probe = "\x7F"},
      {.name = "95 characters", .text = std::string(95, 'x'), .probe = "\x80"},
      {.name = "222 characters", .text = std::string(222, 'x'), .probe = "\xFF"},
      {.name = "223 digits", .text = std::string(223, '7'), .probe = "\0BC"s},
      {.name = "224 digits",
       .text = std::string(224, '7'),
       .probe = "\x01"
                "BC"},
      {.name = "256 characters", .text = std::string(256, 'x'), .probe = "!"},
      {.name = "a zero byte is a character",
       .text = "12\0"
               "3"s,
       .probe = "%BC"},
  };
  for (const auto& c : cases) EXPECT_EQ(kavrel::C128Test(c.text), c.probe) << c.name;
}

TEST(C128Test, ProbeStringIsNulTerminated) {
  const auto probe = kavrel::code128::ProbeStartSet("12");
  EXPECT_EQ(std::string(probe.data()), "#ABC");
  EXPECT_EQ(probe[4], '\0');
}

}  // namespace
