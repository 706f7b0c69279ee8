// SPDX-License-Identifier: Apache-2.0
// The AI table the build generates from the GS1 Barcode Syntax Dictionary,
// against the vendored file itself: its size, and rows of every kind of
// entry (ranges, optional components, linters, req and ex, Digital Link).
#include "gs1/ai_table.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace g = kavrel::gs1;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Every AI the file names (ranges counted in full), read here on its own.
TEST(Gs1AiTable, OneRowForEveryAiOfTheDictionary) {
  std::ifstream file(KAVREL_GS1_DICTIONARY);
  ASSERT_TRUE(file) << KAVREL_GS1_DICTIONARY;
  std::size_t entries = 0, ais = 0, req = 0, ex = 0;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    ++entries;
    const std::size_t dash = w[0].find('-');
    std::size_t n = 1;
    if (dash != std::string::npos) n = std::stoul(w[0].substr(dash + 1)) - std::stoul(w[0].substr(0, dash)) + 1;
    ais += n;
    for (const std::string& word : w) {
      if (word.rfind("req=", 0) == 0) req += n;
      if (word.rfind("ex=", 0) == 0) ex += n;
    }
    // Each AI of the entry has its row.
    std::string first = w[0].substr(0, dash);
    EXPECT_NE(g::FindAi(first), nullptr) << first;
  }
  EXPECT_EQ(entries, 224u);
  EXPECT_EQ(ais, 541u);
  EXPECT_EQ(g::kAiTable.size(), ais);
  std::size_t table_req = 0, table_ex = 0;
  for (const g::AiFormat& f : g::kAiTable) {
    table_req += g::Requirements(f).size();
    table_ex += f.ex.count > 0 ? 1 : 0;
  }
  EXPECT_EQ(table_req, req);
  EXPECT_EQ(table_ex, ex);
  EXPECT_EQ(g::kDictionaryRelease, "2026-01-27");
  EXPECT_EQ(g::kLinterCount, 34u);
}

std::vector<std::string> Strings(std::span<const std::string_view> s) { return {s.begin(), s.end()}; }

TEST(Gs1AiTable, RowsAsTheDictionaryWritesThem) {
  // 01  *?  N14,csum,gcppos2  ex=255,37 dlpkey=22,10,21|235  # GTIN
  const g::AiFormat* gtin = g::FindAi("01");
  ASSERT_NE(gtin, nullptr);
  EXPECT_TRUE(gtin->predefined_length());
  EXPECT_TRUE(gtin->dl_data_attribute());
  EXPECT_TRUE(gtin->dl_primary_key());
  ASSERT_EQ(gtin->count, 1);
  EXPECT_EQ(gtin->parts[0].charset, g::Charset::kNumeric);
  EXPECT_EQ(gtin->parts[0].min, 14);
  EXPECT_EQ(gtin->parts[0].max, 14);
  ASSERT_EQ(gtin->parts[0].linter_count, 2);
  EXPECT_EQ(g::LinterName(gtin->parts[0].linters[0]), "csum");
  EXPECT_EQ(g::LinterName(gtin->parts[0].linters[1]), "gcppos2");
  EXPECT_EQ(Strings(g::Exclusions(*gtin)), (std::vector<std::string>{"255", "37"}));
  EXPECT_TRUE(g::Requirements(*gtin).empty());
  const auto sequences = g::DlQualifierSequences(*gtin);
  ASSERT_EQ(sequences.size(), 2u);
  EXPECT_EQ(Strings(g::Patterns(sequences[0])), (std::vector<std::string>{"22", "10", "21"}));
  EXPECT_EQ(Strings(g::Patterns(sequences[1])), (std::vector<std::string>{"235"}));
  EXPECT_EQ(gtin->format, "N14");
  EXPECT_EQ(gtin->title, "GTIN");

  // 37  ?  N..8  req=00 req=02,8026  # COUNT: two rules, the second of two alternatives.
  const g::AiFormat* count = g::FindAi("37");
  ASSERT_NE(count, nullptr);
  EXPECT_FALSE(count->predefined_length());
  EXPECT_FALSE(count->dl_primary_key());
  EXPECT_EQ(count->parts[0].min, 1);
  EXPECT_EQ(count->parts[0].max, 8);
  const auto rules = g::Requirements(*count);
  ASSERT_EQ(rules.size(), 2u);
  ASSERT_EQ(g::Groups(rules[0]).size(), 1u);
  EXPECT_EQ(Strings(g::Patterns(g::Groups(rules[0])[0])), (std::vector<std::string>{"00"}));
  ASSERT_EQ(g::Groups(rules[1]).size(), 2u);
  EXPECT_EQ(Strings(g::Patterns(g::Groups(rules[1])[1])), (std::vector<std::string>{"8026"}));

  // 8030  ?  Z..90  req=00,01+21,253,...,8010+8011,8017,8018  # DIGSIG
  const g::AiFormat* digsig = g::FindAi("8030");
  ASSERT_NE(digsig, nullptr);
  EXPECT_EQ(digsig->parts[0].charset, g::Charset::kCset64);
  ASSERT_EQ(g::Requirements(*digsig).size(), 1u);
  const auto alternatives = g::Groups(g::Requirements(*digsig)[0]);
  ASSERT_EQ(alternatives.size(), 10u);
  EXPECT_EQ(Strings(g::Patterns(alternatives[1])), (std::vector<std::string>{"01", "21"}));
  EXPECT_EQ(Strings(g::Patterns(alternatives[7])), (std::vector<std::string>{"8010", "8011"}));

  // 423  ?  N3,iso3166 [N3],iso3166 x4  req=01,02 ex=426
  const g::AiFormat* initial = g::FindAi("423");
  ASSERT_NE(initial, nullptr);
  ASSERT_EQ(initial->count, 5);
  EXPECT_FALSE(initial->parts[0].optional);
  EXPECT_TRUE(initial->parts[4].optional);
  EXPECT_EQ(g::LinterName(initial->parts[4].linters[0]), "iso3166");
  EXPECT_EQ(initial->format, "N3 [N3] [N3] [N3] [N3]");

  // 3100-3105: each AI of the range, with its pattern exclusion; 3106 none.
  for (const char* ai : {"3100", "3105"}) {
    const g::AiFormat* weight = g::FindAi(ai);
    ASSERT_NE(weight, nullptr) << ai;
    EXPECT_EQ(Strings(g::Exclusions(*weight)), (std::vector<std::string>{"310n"}));
    EXPECT_EQ(weight->title, "NET WEIGHT (kg)");
  }
  EXPECT_EQ(g::FindAi("3106"), nullptr);
  EXPECT_EQ(g::FindAi("3140")->title, "AREA (m\xC2\xB2)");  // UTF-8 as the file has it

  // 8003  ?  N1,zero N13,csum,gcppos1 [X..16]  dlpkey: a key without qualifiers.
  const g::AiFormat* grai = g::FindAi("8003");
  ASSERT_NE(grai, nullptr);
  EXPECT_TRUE(grai->dl_primary_key());
  EXPECT_TRUE(g::DlQualifierSequences(*grai).empty());
  EXPECT_EQ(grai->format, "N1 N13 [X..16]");

  // 8011: not a Digital Link data attribute; 91-99 all there.
  EXPECT_FALSE(g::FindAi("8011")->dl_data_attribute());
  EXPECT_NE(g::FindAi("91"), nullptr);
  EXPECT_NE(g::FindAi("99"), nullptr);

  EXPECT_TRUE(g::MatchesPattern("31nn", "3103"));
  EXPECT_FALSE(g::MatchesPattern("31nn", "310"));
  EXPECT_FALSE(g::MatchesPattern("310n", "3110"));
}

}  // namespace
