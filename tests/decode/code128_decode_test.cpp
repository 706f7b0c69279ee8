// SPDX-License-Identifier: Apache-2.0
// Code 128 drawn and read back by zxing-cpp (its raw bytes, FNC4 extended
// characters included) and zbar (which drops FNC4, so only where there is none).
#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "decode/decoders.hpp"
#include "kavrel/code128.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::Symbology;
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
    if (!c.has_fnc4) {
      EXPECT_EQ(ZbarRead(picture, ZBAR_CODE128), c.bytes);
    }
  }
}

// Texts the planner chooses the code sets for: every byte from 1 to 255,
// digits more often so that runs for set C occur, controls and lower case for
// shifts and switches between sets A and B, "/" inside the text (drawn as the
// data character "/"), and bytes 128 to 255 (drawn after an FNC4). A text
// that begins with "/" would be a ready-made plan, so none does. zbar drops
// FNC4, so it judges the texts without extended characters.
TEST(Code128Decode, PlannedTexts) {
  const std::string alphabet =
      ByteRange(1, 255) + kDigits + kDigits + kDigits + kDigits + "\t\r\nab///" + ByteRange(1, 127) + ByteRange(1, 127);
  std::vector<std::string> texts = RandomTexts(128, 400, 1, 24, alphabet);
  for (const char* example : {"ABC",
                              "12",
                              "123",
                              "1234",
                              "12345",
                              "A1234",
                              "X1234567Y",
                              "AB12CD",
                              "ab\tcd",
                              "abc\x01",
                              "\x01"
                              "a\x01",
                              "\x01"
                              "ab",
                              "HELLO\r\n",
                              "1234\x01",
                              "12345abc",
                              "9",
                              "A/B",
                              "12/25",
                              "a/",
                              "caf\xE9",
                              "Gr\xFC\xDF"
                              "e",
                              "\x01\xE9\x01",
                              "ab\x81"
                              "cd"})
    texts.emplace_back(example);
  for (std::string& text : texts) {
    if (text[0] == '/') text[0] = '.';
    SCOPED_TRACE(testing::PrintToString(text));
    const auto picture = Picture(Symbology::kCode128, kavrel::Code128(text));
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code128), text);
    const bool extended = std::any_of(text.begin(), text.end(), [](char c) { return static_cast<signed char>(c) < 0; });
    if (!extended) {
      EXPECT_EQ(ZbarRead(picture, ZBAR_CODE128), text);
    }
  }
}

// Ready-made plans with FNC4: single ones ("/d" in set B) before a byte of
// 160 to 255, and double ones that latch a run of extended characters.
TEST(Code128Decode, ReadyMadePlansWithFnc4) {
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
