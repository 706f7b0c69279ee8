// Code 128 drawn and read back by zxing-cpp (its raw bytes, FNC4 extended
// characters included) and zbar (which drops FNC4, so only where there is none).
#include <gtest/gtest.h>

#include <random>

#include "decode/decoders.hpp"
#include "kavrel/code128.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::render::Symbology;
using ZXing::BarcodeFormat;

// Glyph strings of known symbols, read back: the patterns alone, whatever
// the encoder does. {k} is the byte of code k.
TEST(Code128Decode, KnownGlyphStrings) {
  struct Case {
    const char* name;
    std::string glyphs, bytes;
    bool has_fnc4;
  };
  const Case cases[] = {
      {"ABC", "%\"$!#'#!'##%f%f')!1", "ABC", false},
      {"123456", "%\"*!f*#!'+!%#%)')!1", "123456", false},
      {"A1234", "%\"$!#'!)-!f*#!'!-#')!1", "A1234", false},
      {"abc", "%\"$\"!(\"$%$!f%-%')!1", "abc", false},
      {"A{9}B", "%$\"!#'$%\"#!'(\"!')!1", "A\tB", false},
      {"ab{9}cd", "%\"$\"!(\"$%-#!$%\"$!f$\"%\".!')!1", "ab\tcd", false},
      {"FNC4 then i: byte 233", "%\"$!-)$%\"'#!')!1", "\xE9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = Picture(Symbology::kCode128, c.glyphs);
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code128), c.bytes);
    if (!c.has_fnc4) EXPECT_EQ(ZbarRead(picture, ZBAR_CODE128), c.bytes);
  }
}

bool Built() { return !kavrel::Code128("A").empty(); }

// Texts the planner chooses the code sets for: every character from 1 to
// 127 but "/" (which the plan format reads as a control pair), digits more
// often so that runs for set C occur, controls and lower case for shifts
// and switches between sets A and B.
TEST(Code128Decode, PlannedTexts) {
  if (!Built()) GTEST_SKIP() << "the Code 128 encoder is not built yet";
  const std::string alphabet = Bytes(1, 127, "/") + kDigits + kDigits + kDigits + kDigits + "\t\r\nab";
  std::vector<std::string> texts = RandomTexts(128, 400, 1, 24, alphabet);
  for (const char* example : {"ABC", "12", "123", "1234", "12345", "A1234", "X1234567Y", "AB12CD", "ab\tcd",
                              "abc\x01", "\x01" "a\x01", "\x01" "ab", "HELLO\r\n", "1234\x01", "12345abc", "9"})
    texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const auto picture = Picture(Symbology::kCode128, kavrel::Code128(text));
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code128), text);
    EXPECT_EQ(ZbarRead(picture, ZBAR_CODE128), text);
  }
}

// Ready-made plans with FNC4: single ones ("/d" in set B) before a byte of
// 160 to 255, and double ones that latch a run of extended characters.
TEST(Code128Decode, ReadyMadePlansWithFnc4) {
  if (!Built()) GTEST_SKIP() << "the Code 128 encoder is not built yet";
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> low(32, 126), high(160, 255), kind(0, 3), run(1, 6);
  for (int n = 0; n < 300; ++n) {
    std::string plan = "/h", bytes;
    const int items = run(rng);
    for (int i = 0; i < items; ++i) {
      switch (kind(rng)) {
        case 0: {  // a standard character
          char c = static_cast<char>(low(rng));
          if (c == '/') c = '.';
          plan += c;
          bytes += c;
          break;
        }
        case 1: {  // one extended character
          const char c = static_cast<char>(high(rng));
          plan += "/d";
          plan += c;
          bytes += c;
          break;
        }
        default: {  // a latched run of extended characters
          plan += "/d/d";
          for (int k = run(rng); k > 0; --k) {
            const char c = static_cast<char>(high(rng));
            plan += c;
            bytes += c;
          }
          plan += "/d/d";
          break;
        }
      }
    }
    SCOPED_TRACE(testing::PrintToString(plan));
    const auto picture = Picture(Symbology::kCode128, kavrel::Code128(plan));
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code128), bytes);
  }
  // The worked plans: one FNC4, and a latch around two extended characters.
  EXPECT_EQ(ZxingRead(Picture(Symbology::kCode128, kavrel::Code128("/h/d\xE9")), BarcodeFormat::Code128), "\xE9");
  EXPECT_EQ(ZxingRead(Picture(Symbology::kCode128, kavrel::Code128("/h/d/d\xE9\xEA/d/dX")), BarcodeFormat::Code128),
            "\xE9\xEAX");
}

}  // namespace
