// SPDX-License-Identifier: Apache-2.0
#include "code128/planner.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "code128/code128_table.hpp"
#include "kavrel/code128.hpp"
#include "support/texts.hpp"

namespace {

using namespace std::string_literals;
using namespace kavrel::code128;

// The planner's decisions spelled out as the ready-made plan a caller would
// write for them: control pairs ("/" and the byte whose code is the symbol's
// value) and data characters; a "/" before the last character is written as
// the control pair of the symbol "/" (value 15), so that the byte after it
// keeps its own meaning.
class PlanText {
 public:
  explicit PlanText(std::string_view text) : text_(text) {}

  void Start(CodeSet set) { Pair(set == CodeSet::kA ? kStartA : set == CodeSet::kB ? kStartB : kStartC); }
  void Switch(CodeSet set) { Pair(set == CodeSet::kA ? kCodeA : set == CodeSet::kB ? kCodeB : kCodeC); }
  void Plain(std::size_t pos, CodeSet set) { Character(pos, set); }
  void Character(std::size_t pos, CodeSet set) {
    const char c = text_[pos];
    if (static_cast<unsigned char>(c) >= 128) Pair(set == CodeSet::kA ? kCodeA : kCodeB);  // FNC4
    if (c == '/' && pos + 1 < text_.size()) {
      Pair(15);
    } else {
      plan += c;
    }
  }
  void Shifted(std::size_t pos, CodeSet set) {
    const char c = text_[pos];
    if (static_cast<unsigned char>(c) >= 128) Pair(set == CodeSet::kA ? kCodeA : kCodeB);  // FNC4
    Pair(kShift);
    plan += c;
  }
  void Pairs(std::size_t pos, std::size_t count) { plan += text_.substr(pos, count); }

  std::string plan;

 private:
  void Pair(std::int32_t value) {
    plan += '/';
    plan += static_cast<char>(value);
  }
  std::string_view text_;
};

// The plan of a text without a zero byte that is not a ready-made plan.
std::string Plan(std::string_view text) {
  PlanText out(text);
  PlanCodeSets(text, out);
  return out.plan;
}

struct PlanCase {
  const char* name;
  std::string text;
  std::string plan;
};

TEST(PlanCodeSets, WorkedExamplesAndEdges) {
  const PlanCase cases[] = {
      {.name = "no digit run, control or lower group", .text = "ABC", .plan = "/hABC"},
      {.name = "two digits", .text = "12", .plan = "/i12"},
      {.name = "run of 3 stays in B", .text = "123", .plan = "/h123"},
      {.name = "even run of 4", .text = "1234", .plan = "/i1234"},
      {.name = "odd run of 5", .text = "12345", .plan = "/h1/c2345"},
      {.name = "run of 4 after a letter", .text = "A1234", .plan = "/hA/c1234"},
      {.name = "odd run of 7 inside B", .text = "X1234567Y", .plan = "/hX1/c234567/dY"},
      {.name = "run of 2 stays in B", .text = "AB12CD", .plan = "/hAB12CD"},
      {.name = "control in B shifted", .text = "ab\tcd", .plan = "/hab/b\tcd"},
      {.name = "control last in B switches", .text = "abc\x01", .plan = "/habc/e\x01"},
      {.name = "lower in A shifted",
       .text = "\x01"
               "a\x01",
       .plan = "/g\x01/ba\x01"},
      {.name = "lower in A switches",
       .text = "\x01"
               "ab",
       .plan = "/g\x01/dab"},
      {.name = "control before lower: Start A", .text = "HELLO\r\n", .plan = "/gHELLO\r\n"},
      {.name = "Code A after a C run", .text = "1234\x01", .plan = "/i1234/e\x01"},
      {.name = "Code B after a C run", .text = "12345abc", .plan = "/h1/c2345/dabc"},
      {.name = "empty text", .text = "", .plan = "/g"},
      {.name = "one digit", .text = "9", .plan = "/h9"},
      {.name = "two digits and a control", .text = "12\x01", .plan = "/g12\x01"},
      {.name = "control far into the text",
       .text = std::string(200, 'A') + "\x01",
       .plan = "/g" + std::string(200, 'A') + "\x01"},
      {.name = "B rest of 32 to 95 goes on in B",
       .text = "a\x01"
               "B",
       .plan = "/ha/b\x01"
               "B"},
      {.name = "A rest of 32 to 95 calls for B",
       .text = "\x01"
               "aB",
       .plan = "/g\x01/daB"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plan(c.text), c.plan) << c.name;
}

// A "/" of a text planned automatically is written as the control pair of the
// symbol "/" (value 15), in whatever state the planner stands; only a "/" that
// is the last character stays a plain data character.
TEST(PlanCodeSets, SlashInsideATextIsTheSymbolOfSlash) {
  const PlanCase cases[] = {
      {.name = "in set B",
       .text = "A/B",
       .plan = "/hA/\x0F"
               "B"},
      {.name = "between digits",
       .text = "12/25",
       .plan = "/h12/\x0F"
               "25"},
      {.name = "in set A",
       .text = "\x01/A",
       .plan = "/g\x01/\x0F"
               "A"},
      {.name = "after a shifted character",
       .text = "\x01"
               "a/\x01",
       .plan = "/g\x01/ba/\x0F\x01"},
      {.name = "after an extended character", .text = "\xE9/x", .plan = "/h/d\xE9/\x0Fx"},
      {.name = "after a shifted extended character", .text = "\x01\xE9/\x01", .plan = "/g\x01/e/b\xE9/\x0F\x01"},
      {.name = "after a C run",
       .text = "1234/A",
       .plan = "/i1234/d/\x0F"
               "A"},
      {.name = "two in a row", .text = "A//", .plan = "/hA/\x0F/"},
      {.name = "last character", .text = "AB/", .plan = "/hAB/"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plan(c.text), c.plan) << c.name;
}

// A byte of 128 to 255 is an FNC4 and the byte, in a set that holds the byte's
// code minus 128: A for 128 to 159, B for 224 to 255, either for the rest.
TEST(PlanCodeSets, ExtendedCharactersTakeAnFnc4) {
  const PlanCase cases[] = {
      {.name = "byte 128 is NUL of set A", .text = "\x80", .plan = "/g/e\x80"},
      {.name = "byte 192 in set B", .text = "\xC0", .plan = "/h/d\xC0"},
      {.name = "Latin-1 word", .text = "caf\xE9", .plan = "/hcaf/d\xE9"},
      {.name = "in set A", .text = "\x01\xC0", .plan = "/g\x01/e\xC0"},
      {.name = "set A byte shifted into B",
       .text = "a\x81"
               "b",
       .plan = "/ha/d/b\x81"
               "b"},
      {.name = "set B byte shifted into A", .text = "\x01\xE1\x01", .plan = "/g\x01/e/b\xE1\x01"},
      {.name = "set B byte switches from A",
       .text = "\x01\xE1"
               "b",
       .plan = "/g\x01/d/d\xE1"
               "b"},
      {.name = "set A byte switches from B", .text = "a\x81\x01", .plan = "/ha/e/e\x81\x01"},
      {.name = "after a C run", .text = "1234\xE9", .plan = "/i1234/d/d\xE9"},
      {.name = "digits of 128 up are no digits", .text = "\xB1\xB2\xB3\xB4", .plan = "/h/d\xB1/d\xB2/d\xB3/d\xB4"},
      {.name = "start decided past extended bytes", .text = "\xC0\xC1\x01", .plan = "/g/e\xC0/e\xC1\x01"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plan(c.text), c.plan) << c.name;
}

// ---------------------------------------------------------------------------
// The planner step by step as written, rescanning the rest of the text for
// every decision: the reference the linear planner must equal. Extended
// characters are classed by their code minus 128, and a "/" before the last
// character is written as its own symbol.

int Code(char c) { return static_cast<unsigned char>(c); }
bool Ext(char c) { return Code(c) >= 128; }
int Base(char c) { return Code(c) & 0x7F; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

std::size_t Digits(const std::string& t, std::size_t pos) {
  std::size_t k = 0;
  while (pos + k < t.size() && Digit(t[pos + k])) ++k;
  return k;
}

int RefNeeded(const std::string& t, std::size_t pos) {
  bool noted = false;
  for (std::size_t i = pos; i < t.size(); ++i) {
    const int b = Base(t[i]);
    if (b >= 96) return 2;
    if (b <= 31) return 1;  // 0 only as an extended character here
    noted = true;
  }
  return noted ? 2 : 0;
}

std::size_t RefRun(const std::string& t, std::size_t pos, int set) {
  if (set == 3) return Digits(t, pos);
  std::size_t i = pos;
  while (i < t.size()) {
    const char c = t[i];
    if (Digit(c)) {
      const std::size_t d = Digits(t, i);
      if (d >= 4) break;
      i += d;
      continue;
    }
    const int b = Base(c);
    const bool in = set == 1 ? b <= 95 : (b >= 32 && (Ext(c) || b <= 127));
    if (!in) break;
    ++i;
  }
  return i - pos;
}

std::string RefPlan(const std::string& t) {
  if (!t.empty() && t[0] == '/') return t;
  const std::size_t n = t.size();
  std::string plan;
  int set;
  const std::size_t lead = Digits(t, 0);
  if (n == 2 && lead == 2) {
    plan = "/i", set = 3;
  } else if (lead >= 4) {
    if (lead % 2 == 1)
      plan = "/h", set = 2;
    else
      plan = "/i", set = 3;
  } else {
    plan = "/h", set = 2;
    if (n == 0) plan = "/g", set = 1;
    for (std::size_t i = 0; i < n; ++i) {
      const int b = Base(t[i]);
      if (b <= 31) {
        plan = "/g", set = 1;
        break;
      }
      if (b >= 96) break;
    }
  }
  auto data = [&](std::size_t pos) {
    const char c = t[pos];
    if (Ext(c)) plan += set == 1 ? "/e" : "/d";
    if (c == '/' && pos + 1 < n)
      plan += "/\x0F";
    else
      plan += c;
  };
  auto shifted = [&](std::size_t pos) {
    if (Ext(t[pos])) plan += set == 1 ? "/e" : "/d";
    plan += "/b";
    plan += t[pos];
  };
  std::size_t pos = 0;
  for (;;) {
    const std::size_t k = RefRun(t, pos, set);
    for (std::size_t j = 0; j < k; ++j) data(pos + j);
    pos += k;
    if (pos >= n) break;
    if (set != 3 && Digit(t[pos])) {
      if (Digits(t, pos) % 2 == 1) data(pos++);
      plan += "/c", set = 3;
    } else if (set == 1) {
      if (RefNeeded(t, pos) == 2 && RefNeeded(t, pos + 1) == 1)
        shifted(pos++);
      else if (RefNeeded(t, pos) == 2)
        plan += "/d", set = 2;
    } else if (set == 2) {
      if (RefNeeded(t, pos) == 1 && RefNeeded(t, pos + 1) == 2)
        shifted(pos++);
      else if (RefNeeded(t, pos) == 1)
        plan += "/e", set = 1;
    } else {
      if (RefNeeded(t, pos) == 1)
        plan += "/e", set = 1;
      else if (RefNeeded(t, pos) == 2)
        plan += "/d", set = 2;
    }
  }
  return plan;
}

TEST(PlanCodeSets, LinearPlannerEqualsTheStepByStepOne) {
  std::mt19937 rng(128);
  for (int round = 0; round < 20000; ++round) {
    std::string text = kavrel::testing::RandomCode128Text(rng, 0, 40, round % 2 == 1);
    if (!text.empty() && text[0] == '/') text[0] = 'S';  // a ready-made plan is not planned
    ASSERT_EQ(Plan(text), RefPlan(text)) << ::testing::PrintToString(text);
  }
}

// Drawing the planner's decisions at once gives the glyphs that walking the
// reference's plan as a ready-made plan gives: the same symbols, check and stop.
TEST(PlanCodeSets, DrawingEqualsWalkingTheStepByStepPlan) {
  std::mt19937 rng(1030);
  for (int round = 0; round < 20000; ++round) {
    std::string text = kavrel::testing::RandomCode128Text(rng, 0, 40, round % 2 == 1);
    if (!text.empty() && text[0] == '/') text[0] = 'S';
    if (round % 500 == 0) text += std::string(300, static_cast<char>(round % 2 == 0 ? 'a' : '\x01')) + text;
    ASSERT_EQ(kavrel::Code128(text), kavrel::Code128(RefPlan(text))) << ::testing::PrintToString(text);
  }
}

// The plan is the text's characters in their order with control pairs between
// them: taking out the pairs (and reading "/" + 15 as "/") gives the text back.
// Every pair is one the planner writes, the plan begins with a start pair and
// it stays within 5n + 2 bytes.
TEST(PlanCodeSets, PlansHoldTheTextInOrder) {
  std::mt19937 rng(2026);
  const std::string pairs = "ghiedcb\x0F";
  for (int round = 0; round < 5000; ++round) {
    const std::string text = kavrel::testing::RandomCode128Text(rng, 0, 40, round % 2 == 1);
    if (!text.empty() && text[0] == '/') continue;  // a ready-made plan is not planned
    const std::string plan = Plan(text);
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_GE(plan.size(), 2u);
    ASSERT_TRUE(plan[0] == '/' && std::string("ghi").find(plan[1]) != std::string::npos);
    ASSERT_LE(plan.size(), 5 * text.size() + 2);
    std::string data;
    for (std::size_t p = 2; p < plan.size(); ++p) {
      if (plan[p] == '/' && p + 1 < plan.size()) {
        ASSERT_NE(pairs.find(plan[p + 1]), std::string::npos) << "pair byte " << Code(plan[p + 1]);
        if (plan[p + 1] == '\x0F') data += '/';
        ++p;
      } else {
        data += plan[p];
      }
    }
    ASSERT_EQ(data, text);
  }
}

}  // namespace
