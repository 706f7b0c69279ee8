// SPDX-License-Identifier: Apache-2.0
// ITF-14: the check digit computed or verified, and the symbol module by
// module against zint's ITF-14.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kavrel/ean_family.hpp"
#include "kavrel/inter25.hpp"
#include "peers/zint.hpp"
#include "pattern/font_modules.hpp"

namespace {

using kavrel::EncodeResult;

TEST(Itf14, TableOfCases) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view digits = {};   // accepted: the fourteen digits drawn
    std::string_view refusal = {};  // refused: a piece of the reason
    char right_check = 0;
  };
  const Case cases[] = {
      {.name = "13 digits, check computed", .text = "1540014128876", .digits = "15400141288763"},
      {.name = "14 digits, right check", .text = "15400141288763", .digits = "15400141288763"},
      {.name = "check digit 0", .text = "0000000000000", .digits = "00000000000000"},
      {.name = "14 digits, wrong check names 3", .text = "15400141288769", .refusal = "is 3", .right_check = '3'},
      {.name = "12 digits", .text = "154001412887", .refusal = "needs 13 digits, or 14"},
      {.name = "15 digits", .text = "154001412887631", .refusal = "(got 15"},
      {.name = "a space", .text = "1540014 128876", .refusal = "' ' at character 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodeResult r = kavrel::Itf14(c.text);
    if (c.refusal.empty()) {
      ASSERT_TRUE(r.ok()) << r.refusal;
      EXPECT_EQ(r.digits, c.digits);
      // Fourteen digits in Interleaved 2 of 5 without a further check digit.
      EXPECT_EQ(r.glyphs, kavrel::Inter25(c.digits, {.check = false}));
      EXPECT_EQ(r.glyphs.size(), 16u);
    } else {
      EXPECT_FALSE(r.ok());
      EXPECT_EQ(r.glyphs, "");
      EXPECT_NE(r.refusal.find(c.refusal), std::string::npos) << r.refusal;
      EXPECT_EQ(r.right_check, c.right_check);
    }
  }
}

// zint computes the check digit of 13 digits itself; its modules (wide
// elements of 3) are what the glyph string draws in the font.
TEST(Itf14, AsZintDrawsIt) {
  std::mt19937 rng(89);
  std::uniform_int_distribution<int> digit(0, 9);
  std::vector<std::string> texts = {"1540014128876", "0000000000000", "9999999999999"};
  for (int i = 0; i < 30; ++i) {
    std::string t;
    for (int k = 0; k < 13; ++k) t += static_cast<char>('0' + digit(rng));
    texts.push_back(t);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const EncodeResult r = kavrel::Itf14(t);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(kavrel::testing::FontModules(kavrel::Symbology::kInter25, r.glyphs, 3),
              kavrel::peers::ZintModuleString("--barcode=89 --notext -d " + t));
  }
}

}  // namespace
