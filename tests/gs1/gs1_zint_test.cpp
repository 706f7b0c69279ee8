// SPDX-License-Identifier: Apache-2.0
// zint, an independent encoder with its own GS1 checks, as the peer for what
// GS1-128 refuses: a text zint refuses is refused here and the other way
// round, apart from the differences the README states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gs1/ai_table.hpp"
#include "gs1/gs1_samples.hpp"
#include "kavrel/gs1.hpp"
#include "peers/zint.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::Gs1Refusal;
using kavrel::testing::Shell;

// zint's complaints about each line of a batch of GS1 texts in square
// brackets: line number (from 1) to its first message. A line without an
// entry zint takes as valid GS1 data.
std::map<std::size_t, std::string> ZintComplaints(const std::vector<std::string>& texts) {
  const kavrel::testing::TempDir dir("kavrel-gs1");
  const std::string input = dir.Path("in.txt");
  {
    std::ofstream f(input, std::ios::binary);
    for (const std::string& t : texts) f << t << '\n';
  }
  const auto r = Shell("zint -b 16 --gs1 --batch --dump -i '" + input + "' 2>&1 >/dev/null");
  std::map<std::size_t, std::string> complaints;
  std::size_t start = 0;
  while (start < r.out.size()) {
    std::size_t end = r.out.find('\n', start);
    if (end == std::string::npos) end = r.out.size();
    const std::string line = r.out.substr(start, end - start);
    start = end + 1;
    constexpr std::string_view kPrefix = "On line ";
    if (line.rfind(kPrefix, 0) != 0) continue;
    const std::size_t colon = line.find(':');
    const std::size_t number = std::stoul(line.substr(kPrefix.size(), colon - kPrefix.size()));
    complaints.emplace(number, line.substr(colon + 2));
  }
  return complaints;
}

// Each text taken here exactly when zint takes it.
void ExpectTakenAsByZint(const std::vector<std::string>& texts) {
  const auto complaints = ZintComplaints(texts);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const kavrel::Gs1Parsed p = kavrel::ParseGs1(texts[i]);
    const auto it = complaints.find(i + 1);
    EXPECT_EQ(p.ok(), it == complaints.end()) << texts[i] << ": here " << (p.ok() ? "taken" : p.reason) << "; zint "
                                              << (it == complaints.end() ? "takes it" : it->second);
  }
}

// AIs of the current GS1 table that zint 2.11 does not know yet (the README
// lists them); a later zint may.
const std::set<std::string_view> kNewerThanZint = {
    "03",   "717",  "7041", "8040", "8041", "8042", "8043", "716",  "7011", "7241", "7242", "7250", "7251", "7252",
    "7253", "7254", "7255", "7256", "7257", "7258", "7259", "8014", "8030", "4330", "4331", "4332", "4333"};

// Data that passes the checks zint makes beyond this table (the README
// lists them): country and currency codes, the IBAN and GMN check
// characters, a GS1 Company Prefix at the start of a key, dimensions and
// piece numbers other than zero, a CPID serial without a leading zero, the
// syntax of coupons.
const std::map<std::string_view, std::string_view> kSampleData = {
    {"421", "250ABC"},
    {"422", "250"},
    {"423", "250276"},
    {"424", "250"},
    {"425", "250276"},
    {"426", "250"},
    {"4307", "FR"},
    {"4317", "FR"},
    {"8007", "GB82WEST12345698765432"},
    {"8013", "1987654Ad4X4bL5ttr2310c2K"},
    {"401", "95011015ABC"},
    {"7023", "95011015ABC"},
    {"8004", "95011015ABC"},
    {"8010", "95011015-/#AB"},
    {"8001", "01000050010011"},
    {"8006", "095011015300030102"},
    {"8026", "095011015300030102"},
    {"8011", "1"},  // no leading zero
};
// Coupons: zint checks their inner syntax, which this table does not hold.
const std::set<std::string_view> kZintChecksMore = {"8110", "8112"};

std::string Sample(const kavrel::gs1::AiFormat& f) {
  if (const auto it = kSampleData.find(f.ai); it != kSampleData.end()) return std::string(it->second);
  return kavrel::testing::SampleData(f, 1, false);
}

// Every AI of two to four digits: taken here with data of its format
// exactly when zint takes it; an AI unknown here is refused by zint too.
TEST(Gs1128Zint, SameAisKnown) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  std::vector<std::string> texts, ais;
  for (int digits = 2; digits <= 4; ++digits) {
    const int count = digits == 2 ? 100 : digits == 3 ? 1000 : 10000;
    for (int i = 0; i < count; ++i) {
      std::string ai = std::to_string(i);
      ai.insert(0, static_cast<std::size_t>(digits) - ai.size(), '0');
      const auto* f = kavrel::gs1::FindAi(ai);
      texts.push_back("[" + ai + "]" + (f ? Sample(*f) : std::string("1")));
      ais.push_back(ai);
    }
  }
  const auto complaints = ZintComplaints(texts);
  std::size_t known = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto it = complaints.find(i + 1);
    const kavrel::Gs1Parsed here = kavrel::ParseGs1(texts[i]);
    if (kavrel::gs1::FindAi(ais[i]) != nullptr) ++known;
    if (kZintChecksMore.count(ais[i])) continue;
    if (kNewerThanZint.count(ais[i])) {
      // Known here; a zint newer than 2.11 may know them too.
      EXPECT_TRUE(here.ok()) << texts[i] << ": " << here.reason;
      continue;
    }
    EXPECT_EQ(here.ok(), it == complaints.end()) << texts[i] << ": here " << (here.ok() ? "taken" : here.reason)
                                                 << "; zint " << (it == complaints.end() ? "takes it" : it->second);
  }
  EXPECT_EQ(known, kavrel::gs1::kAiTable.size());
}

// Every AI of the table at its longest data (as far as a symbol holds it),
// and one character longer: taken and refused alike here and by zint.
TEST(Gs1128Zint, SameLongestData) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  std::vector<std::string> texts;
  for (const auto& f : kavrel::gs1::kAiTable) {
    // Data whose meaning zint checks loses it when padded.
    const std::string_view stem = f.ai.substr(0, 3);
    if (kNewerThanZint.count(f.ai) || kZintChecksMore.count(f.ai) || kSampleData.count(f.ai) || stem == "703" ||
        stem == "391" || stem == "393")
      continue;
    const auto& last = f.parts[f.count - 1];
    if (last.min == last.max && !last.optional) continue;  // fixed length: the sweep above covers it
    std::string data = Sample(f);
    const std::size_t room = kavrel::kGs1MaxDataCharacters - f.ai.size();
    const std::size_t longest = std::min(kavrel::gs1::MaxDataLength(f), room);
    const char pad = last.charset == kavrel::gs1::Charset::kNumeric ? '0' : 'A';
    if (data.size() < longest) data.append(longest - data.size(), pad);
    texts.push_back("[" + std::string(f.ai) + "]" + data);
    if (kavrel::gs1::MaxDataLength(f) < room) texts.push_back(texts.back() + pad);
  }
  ExpectTakenAsByZint(texts);
}

// Texts refused here for a reason of their own, that zint refuses too; and
// texts both take.
TEST(Gs1128Zint, SameRefusals) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const std::vector<std::string> texts = {
      "[01]09501101530003[17]270101[10]ABC123",
      "[01]09501101530003[10]ABC123[17]270101",
      "[00]106141411234567897",
      "[01]09501101530004",         // check digit
      "[00]106141411234567890",     // check digit
      "[414]9501101530002",         // check digit
      "[8003]09501101530004ABC",    // check digit of the GRAI
      "[17]271301",                 // month 13
      "[17]270431",                 // 31 April
      "[17]270229",                 // 29 February 2027
      "[17]280229",                 // 29 February 2028
      "[15]270200",                 // day 00 allowed
      "[7006]270100",               // day 00 not allowed
      "[7003]2701012400",           // hour 24
      "[7003]2701012360",           // minute 60
      "[8008]27010112",             // date and hour
      "[8008]270101126",            // one digit of minutes
      "[4321]2",                    // neither yes nor no
      "[01]0950110153000",          // 13 digits
      "[01]095011015300031",        // 15 digits
      "[10]ABCDEFGHIJKLMNOPQRSTU",  // 21 characters
      "[10]",                       // no data
      "[10]abc#",                   // outside the 82-character set
      "[10]AB CD",                  // space
      "[01]0950110153000A",         // letter in a GTIN
      "[8010]95011015-/#AB",        // the 39-character set
      "[8010]abc",                  // lower case outside it
      "[04]1",
      "[3106]123456",
      "[23]1",
      "[395]1",  // unknown AIs
      "[3103]000189",
      "[3925]12345",
      "[7007]270101270131",
      "[7007]2701012701",
      "[253]9501101530003",
      "[253]9501101530003ABCDEFGHIJKLMNOPQ",
      "[253]9501101530003ABCDEFGHIJKLMNOPQR",
      "[91]abc[99]x",
      "[240]!\"%&'()*+,-./:;<=>?_",
  };
  ExpectTakenAsByZint(texts);
}

// A large random corpus of element strings built from the table, half of
// them spoilt (a character, a length, a check digit, a date, a code): each
// taken here exactly when zint takes it, where both know its AIs and it
// fits a symbol. zint reports a linter's fault as a warning; either way it
// says so, and that counts as refusing here.
TEST(Gs1128Zint, SameOnARandomCorpus) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  std::mt19937 rng(2026);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const auto& table = kavrel::gs1::kAiTable;
  std::vector<std::string> texts;
  for (int n = 0; n < 4000; ++n) {
    std::string text;
    bool comparable = true;
    std::size_t characters = 0;
    const std::size_t elements = 1 + below(3);
    for (std::size_t e = 0; e < elements; ++e) {
      const kavrel::gs1::AiFormat& f = table[below(table.size())];
      if (kNewerThanZint.count(f.ai)) comparable = false;
      std::string data = kavrel::testing::SampleData(f, 1 + below(20), below(2) == 0);
      switch (below(12)) {
        case 0: data[below(data.size())] = "A0#~ /"[below(6)]; break;  // a character
        case 1: data.push_back(data.back()); break;                    // one more
        case 2:
          if (data.size() > 1) data.pop_back();
          break;                                                                                       // one fewer
        case 3: data[data.size() - 1] = static_cast<char>('0' + (data.back() - '0' + 1) % 10); break;  // a last digit
        case 4: data[0] = data[0] == '9' ? '0' : '9'; break;  // a first character
        case 5:
          if (data.size() >= 4) data[2] = '1', data[3] = '9';
          break;         // a month or a code
        default: break;  // left as it is
      }
      text += "[" + std::string(f.ai) + "]" + data;
      characters += f.ai.size() + data.size() + 1;
    }
    if (comparable && characters <= kavrel::kGs1MaxDataCharacters) texts.push_back(text);
  }
  const auto complaints = ZintComplaints(texts);
  std::size_t taken = 0, refused = 0, differ = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const kavrel::Gs1Parsed p = kavrel::ParseGs1(texts[i]);
    const auto it = complaints.find(i + 1);
    (p.ok() ? taken : refused)++;
    if (p.ok() != (it == complaints.end())) {
      ++differ;
      ADD_FAILURE() << texts[i] << ": here " << (p.ok() ? "taken" : p.reason) << "; zint "
                    << (it == complaints.end() ? "takes it" : it->second);
    }
  }
  std::printf("random corpus: %zu texts, %zu taken, %zu refused\n", texts.size(), taken, refused);
  EXPECT_GT(taken, texts.size() / 4);
  EXPECT_GT(refused, texts.size() / 4);
  EXPECT_EQ(differ, 0u);
}

}  // namespace
