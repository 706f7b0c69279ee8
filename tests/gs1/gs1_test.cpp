// SPDX-License-Identifier: Apache-2.0
// GS1-128: element strings parsed and checked, FNC1 placed, code sets chosen.
// Glyph strings are read back into symbol values through the Code 128
// table's glyphs and then into the data a scanner reports, with "]C1" for
// FNC1 in first position and GS (0x1D) for a separator.
#include "kavrel/gs1.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "code128/code128_table.hpp"
#include "gs1/ai_table.hpp"
#include "gs1/gs1_samples.hpp"
#include "kavrel/symbology.hpp"

namespace {

using kavrel::Gs1Refusal;

// Symbol values of a glyph string; empty when a triple is no symbol or the
// stop pattern is missing.
std::vector<int> SymbolValues(std::string_view glyphs) {
  static const std::map<std::string, int> values = [] {
    std::map<std::string, int> m;
    for (const auto& row : kavrel::code128::Code128Table) m[std::string(row.glyphs.data(), 3)] = row.value;
    return m;
  }();
  if (glyphs.size() < 4 || glyphs.substr(glyphs.size() - 4) != "')!1" || (glyphs.size() - 4) % 3 != 0) return {};
  std::vector<int> out;
  for (std::size_t i = 0; i + 4 < glyphs.size(); i += 3) {
    const auto it = values.find(std::string(glyphs.substr(i, 3)));
    if (it == values.end()) return {};
    out.push_back(it->second);
  }
  return out;
}

// The data a scanner reports for a GS1-128 symbol of code sets B and C, or a
// message starting with "!" when the symbol is not well formed.
std::string ScannerData(std::string_view glyphs) {
  const std::vector<int> v = SymbolValues(glyphs);
  if (v.size() < 3) return "!not a Code 128 glyph string";
  int sum = v[0];
  for (std::size_t i = 1; i + 1 < v.size(); ++i) sum = (sum + static_cast<int>(i) * v[i]) % 103;
  if (sum != v.back()) return "!wrong check symbol";
  if (v[0] != 104 && v[0] != 105) return "!start in set A";
  if (v[1] != 102) return "!no FNC1 in first position";
  bool c = v[0] == 105;
  std::string data = "]C1";
  for (std::size_t i = 2; i + 1 < v.size(); ++i) {
    const int s = v[i];
    if (s == 102) {
      data += '\x1D';
    } else if (s == 99) {
      c = true;
    } else if (s == 100) {
      c = false;
    } else if (c && s < 100) {
      data += static_cast<char>('0' + s / 10);
      data += static_cast<char>('0' + s % 10);
    } else if (!c && s < 96) {
      data += static_cast<char>(s + 32);
    } else {
      return "!unexpected symbol " + std::to_string(s);
    }
  }
  if (!data.empty() && data.back() == '\x1D') return "!FNC1 after the last element string";
  return data;
}

struct Case {
  const char* name;
  std::string_view text;
  std::string_view data = {};  // what a scanner reads, when accepted
  std::string_view line = {};  // the human-readable line, when accepted
  Gs1Refusal refusal = Gs1Refusal::kNone;
  std::string_view reason = {};  // a part of the reason, when refused
};

// The worked examples of the GS1 General Specifications, the element strings
// of every kind of format, and a refusal of every reason.
const Case kCases[] = {
    {.name = "GTIN, expiry, batch: no separator, 10 is last",
     .text = "(01)09501101530003(17)270101(10)ABC123",
     .data = "]C101095011015300031727010110ABC123",
     .line = "(01) 09501101530003 (17) 270101 (10) ABC123"},
    {.name = "batch before expiry: one GS after the batch",
     .text = "(01)09501101530003(10)ABC123(17)270101",
     .data = "]C1010950110153000310ABC123\x1D"
             "17270101",
     .line = "(01) 09501101530003 (10) ABC123 (17) 270101"},
    {.name = "square brackets",
     .text = "[01]09501101530003[17]270101[10]ABC123",
     .data = "]C101095011015300031727010110ABC123"},
    {.name = "SSCC",
     .text = "(00)106141411234567897",
     .data = "]C100106141411234567897",
     .line = "(00) 106141411234567897"},
    {.name = "GTIN with net weight in kg, three decimals",
     .text = "(01)09501101530003(3103)000189",
     .data = "]C10109501101530003"
             "3103000189"},
    {.name = "variable count then serial: separator after the count",
     .text = "(30)12(21)ABC",
     .data = "]C13012\x1D"
             "21ABC"},
    {.name = "punctuation of the 82-character set",
     .text = "(240)A-1/2.3_x%\"&'()*+,:;<=>?!",
     .data = "]C1240A-1/2.3_x%\"&'()*+,:;<=>?!"},
    {.name = "a '(' that begins no AI is data", .text = "(10)AB(C)", .data = "]C110AB(C)"},
    {.name = "amount with its currency", .text = "(3912)978123456", .data = "]C13912978123456"},
    {.name = "GDTI with its optional serial", .text = "(253)9501101530003ABC", .data = "]C12539501101530003ABC"},
    {.name = "GDTI without the serial", .text = "(253)9501101530003", .data = "]C12539501101530003"},
    {.name = "best before with day 00", .text = "(15)270200", .data = "]C115270200"},
    {.name = "29 February of a leap year", .text = "(17)280229", .data = "]C117280229"},
    {.name = "harvest date range", .text = "(7007)270101270131", .data = "]C17007270101270131"},
    {.name = "production time with minutes", .text = "(8008)2701011230", .data = "]C180082701011230"},
    {.name = "internal data of 91 to 99",
     .text = "(91)abc(99)xyz",
     .data = "]C191abc\x1D"
             "99xyz"},
    {.name = "exactly 48 data characters",
     .text = "(01)09501101530003(10)ABCDEFGHIJKLMNOPQRST(21)1234567",
     .data = "]C10109501101530003"
             "10ABCDEFGHIJKLMNOPQRST\x1D"
             "211234567"},

    {.name = "empty text", .text = "", .refusal = Gs1Refusal::kNoData},
    {.name = "no bracket", .text = "0109501101530003", .refusal = Gs1Refusal::kSyntax, .reason = "begin with an AI"},
    {.name = "unclosed AI", .text = "(01", .refusal = Gs1Refusal::kSyntax},
    {.name = "AI of one digit", .text = "(1)23", .refusal = Gs1Refusal::kSyntax},
    {.name = "AI of five digits", .text = "(12345)6", .refusal = Gs1Refusal::kSyntax},
    {.name = "square bracket inside data", .text = "[10]AB[C", .refusal = Gs1Refusal::kSyntax},
    {.name = "unknown AI 04", .text = "(04)1", .refusal = Gs1Refusal::kUnknownAi, .reason = "unknown AI (04)"},
    {.name = "unknown AI 3106: six decimals is no measure", .text = "(3106)123456", .refusal = Gs1Refusal::kUnknownAi},
    {.name = "unknown AI 23", .text = "(23)1", .refusal = Gs1Refusal::kUnknownAi},
    {.name = "GTIN of 13 digits",
     .text = "(01)0950110153000",
     .refusal = Gs1Refusal::kLength,
     .reason = "AI (01) takes N14, got 13 characters"},
    {.name = "GTIN of 15 digits", .text = "(01)095011015300031", .refusal = Gs1Refusal::kLength},
    {.name = "batch of 21 characters",
     .text = "(10)ABCDEFGHIJKLMNOPQRSTU",
     .refusal = Gs1Refusal::kLength,
     .reason = "X..20"},
    {.name = "AI without data", .text = "(10)(21)A", .refusal = Gs1Refusal::kLength, .reason = "no data"},
    {.name = "harvest range of 9 digits", .text = "(7007)270101270", .refusal = Gs1Refusal::kLength},
    {.name = "letter in a GTIN",
     .text = "(01)0950110153000A",
     .refusal = Gs1Refusal::kCharacter,
     .reason = "'A' at character 14 of its data is not a digit"},
    {.name = "space in a batch", .text = "(10)AB C", .refusal = Gs1Refusal::kCharacter, .reason = "82-character set"},
    {.name = "# is not in the 82-character set", .text = "(10)abc#", .refusal = Gs1Refusal::kCharacter},
    {.name = "byte 233", .text = "(10)caf\xE9", .refusal = Gs1Refusal::kCharacter, .reason = "byte 233"},
    {.name = "zero byte", .text = std::string_view("(10)A\0B", 7), .refusal = Gs1Refusal::kCharacter},
    {.name = "GTIN with a wrong check digit",
     .text = "(01)09501101530004",
     .refusal = Gs1Refusal::kCheckDigit,
     .reason = "the right check digit is 3"},
    {.name = "SSCC with a wrong check digit",
     .text = "(00)106141411234567890",
     .refusal = Gs1Refusal::kCheckDigit,
     .reason = "the right check digit is 7"},
    {.name = "GLN with a wrong check digit", .text = "(414)9501101530001", .refusal = Gs1Refusal::kCheckDigit},
    {.name = "GSIN with a wrong check digit", .text = "(402)95011015300000001", .refusal = Gs1Refusal::kCheckDigit},
    {.name = "month 13", .text = "(17)271301", .refusal = Gs1Refusal::kDate, .reason = "month 13"},
    {.name = "31 April", .text = "(17)270431", .refusal = Gs1Refusal::kDate, .reason = "April has no day 31"},
    {.name = "29 February of a common year", .text = "(11)270229", .refusal = Gs1Refusal::kDate},
    {.name = "day 00 where the day is needed",
     .text = "(7006)270100",
     .refusal = Gs1Refusal::kDate,
     .reason = "day 00"},
    {.name = "hour 24", .text = "(7003)2701012400", .refusal = Gs1Refusal::kDate, .reason = "hour 24"},
    {.name = "49 data characters",
     .text = "(01)09501101530003(10)ABCDEFGHIJKLMNOPQRST(21)12345678",
     .refusal = Gs1Refusal::kTooLong,
     .reason = "49 data characters"},
    {.name = "short element strings: refused at the thirteenth, with its separators",
     .text = "(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A(91)A",
     .refusal = Gs1Refusal::kTooLong,
     .reason = "51 data characters by the end of AI (91)"},
};

TEST(Gs1128, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const kavrel::Gs1128Symbol s = kavrel::EncodeGs1128(c.text);
    EXPECT_EQ(s.refusal, c.refusal) << s.reason;
    if (c.refusal == Gs1Refusal::kNone) {
      EXPECT_TRUE(s.reason.empty()) << s.reason;
      EXPECT_EQ(ScannerData(s.glyphs), c.data);
      if (!c.line.empty()) {
        EXPECT_EQ(s.human_readable, c.line);
      }
      EXPECT_LE(s.glyphs.size(), kavrel::kGs1128MaxGlyphs);
      EXPECT_EQ(kavrel::Gs1128(c.text), s.glyphs);
      EXPECT_EQ(kavrel::Gs1128Text(c.text), s.human_readable);
    } else {
      EXPECT_TRUE(s.glyphs.empty());
      EXPECT_TRUE(s.human_readable.empty());
      EXPECT_NE(s.reason.find(c.reason), std::string::npos) << s.reason;
      EXPECT_FALSE(s.reason.empty());
    }
  }
}

// Set C runs on across an FNC1 where digits continue, and the symbol is as
// short as code sets B and C allow: here no switch at all.
TEST(Gs1128, SetCKeptAcrossFnc1) {
  const std::vector<int> v = SymbolValues(kavrel::Gs1128("(10)1234(21)5678(30)90"));
  const std::vector<int> want = {105, 102, 10, 12, 34, 102, 21, 56, 78, 102, 30, 90};
  ASSERT_EQ(v.size(), want.size() + 1);
  EXPECT_EQ(std::vector<int>(v.begin(), v.end() - 1), want);
}

// The fewest symbols: never more than drawing the whole data in set B, and
// an odd digit run gives its odd digit to set B, not a lone pair.
TEST(Gs1128, FewestSymbols) {
  struct Row {
    const char* text;
    std::size_t symbols;  // start to the last data symbol, check symbol not counted
  };
  const Row rows[] = {
      {"(10)ABC", 7},                    // Start B, FNC1, 1 0 A B C (set C for "10" would cost a switch)
      {"(01)09501101530003", 10},        // Start C, FNC1, 8 pairs
      {"(10)A1234567", 10},              // Start B, FNC1, 1 0 A 1, Code C, 23 45 67
      {"(21)12345678901234567890", 13},  // Start C, FNC1, 11 pairs
      {"(21)1234567890123456789", 14},   // odd: one digit in set B
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::vector<int> v = SymbolValues(kavrel::Gs1128(r.text));
    EXPECT_EQ(v.size(), r.symbols + 1);
    EXPECT_EQ(ScannerData(kavrel::Gs1128(r.text)), std::string("]C1") + std::string(r.text).erase(0, 1).erase(2, 1));
  }
}

// Every AI of the table takes data of its format at the shortest and the
// longest length that fits a symbol, and refuses one character more than its
// longest, one fewer than a fixed length, and a letter in a numeric component.
TEST(Gs1128, EveryAiOfTheTable) {
  for (const auto& f : kavrel::gs1::kAiTable) {
    std::string ai = "(";
    ai.append(f.ai).append(")");
    SCOPED_TRACE(ai);
    for (std::size_t variable : {std::size_t{1}, std::size_t{90}}) {
      std::string data = kavrel::testing::SampleData(f, variable, variable > 1);
      if (data.size() + f.ai.size() > kavrel::kGs1MaxDataCharacters)
        data.resize(kavrel::kGs1MaxDataCharacters - f.ai.size());
      const kavrel::Gs1Parsed p = kavrel::ParseGs1(ai + data);
      EXPECT_TRUE(p.ok()) << data << ": " << p.reason;
    }
    const std::string longest = kavrel::testing::SampleData(f, 90);
    if (longest.size() == kavrel::gs1::MaxDataLength(f) &&
        longest.size() + 1 + f.ai.size() <= kavrel::kGs1MaxDataCharacters) {
      EXPECT_EQ(kavrel::ParseGs1(ai + longest + "1").refusal, Gs1Refusal::kLength);
    }
    const std::string shortest = kavrel::testing::SampleData(f, 1, false);
    if (f.parts[f.count - 1].min == f.parts[f.count - 1].max && !f.parts[f.count - 1].optional) {
      EXPECT_EQ(kavrel::ParseGs1(ai + shortest.substr(0, shortest.size() - 1)).refusal, Gs1Refusal::kLength);
    }
    if (f.parts[0].charset == kavrel::gs1::Charset::kNumeric) {
      std::string bad = shortest;
      bad[0] = 'A';
      EXPECT_EQ(kavrel::ParseGs1(ai + bad).refusal, Gs1Refusal::kCharacter);
    }
  }
}

// The element strings come back as written, in their order.
TEST(Gs1128, ParsedElements) {
  const kavrel::Gs1Parsed p = kavrel::ParseGs1("[01]09501101530003[3103]000189[10]A(B)");
  ASSERT_TRUE(p.ok()) << p.reason;
  const std::vector<kavrel::Gs1Element> want = {{"01", "09501101530003"}, {"3103", "000189"}, {"10", "A(B)"}};
  EXPECT_EQ(p.elements, want);
}

// The row of the table of symbologies: the same glyphs, the refusal with its
// reason, and the Code 128 font's drawer for the glyphs.
TEST(Gs1128, RowOfTheTable) {
  const kavrel::SymbologyRow* row = kavrel::FindSymbology("gs1-128");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->symbology, kavrel::Symbology::kGs1128);
  const std::string text = "(01)09501101530003(10)ABC123(17)270101";
  const kavrel::EncodeResult ok = kavrel::Encode(*row, text);
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.glyphs, kavrel::Gs1128(text));
  EXPECT_TRUE(ok.notices.empty());
  const kavrel::PatternResult drawn = kavrel::DrawPattern(kavrel::Symbology::kGs1128, ok.glyphs);
  ASSERT_TRUE(drawn.ok());
  EXPECT_EQ(drawn.pattern, kavrel::DrawPattern(kavrel::Symbology::kCode128, ok.glyphs).pattern);
  const kavrel::EncodeResult refused = kavrel::Encode(*row, "(01)09501101530004");
  EXPECT_TRUE(refused.glyphs.empty());
  EXPECT_EQ(refused.refusal, kavrel::EncodeGs1128("(01)09501101530004").reason);
}

}  // namespace
