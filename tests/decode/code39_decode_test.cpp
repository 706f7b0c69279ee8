// SPDX-License-Identifier: Apache-2.0
// Code 39 drawn and read back by zxing-cpp and zbar.
#include <gtest/gtest.h>

#include "decode/decoders.hpp"
#include "kavrel/code39.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::Symbology;
using kavrel::decode::ZbarRead;
using ZXing::BarcodeFormat;

constexpr std::string_view kNative = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// What native mode keeps of a text: its native Code 39 characters.
std::string NativeFilter(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != 0 && kNative.find(c) != std::string_view::npos) out += c;
  return out;
}

// What zbar, which knows no full ASCII, reads of a glyph string: the glyphs
// between start and stop, the Code 39 space drawn by "," read as a space.
std::string NativeReading(std::string_view glyphs) {
  std::string out(glyphs.substr(1, glyphs.size() - 2));
  for (char& c : out)
    if (c == ',') c = ' ';
  return out;
}

// Native mode: random bytes 1 to 255, of which only the native characters
// are drawn; at least one is always there.
TEST(Code39Decode, Native) {
  std::vector<std::string> texts = RandomTexts(39, 300, 0, 16, ByteRange(1, 255));
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] += kNative[i % kNative.size()];
  for (const char* example : {"CODE39", "HELLO-1", "A*B", "code 39"}) texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string glyphs = kavrel::Code39(text);
    const std::string expected = NativeFilter(text);
    for (int wide : {2, 3}) {
      const auto picture = Picture(Symbology::kCode39, glyphs, wide);
      EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code39), expected) << "wide " << wide;
      EXPECT_EQ(ZbarRead(picture, ZBAR_CODE39), expected) << "wide " << wide;
    }
  }
}

// Full ASCII, with and without the mod-43 check: zxing's extended mode reads
// the text back, its check option checks the check character; zbar reads the
// native characters that draw it.
TEST(Code39Decode, FullAscii) {
  std::vector<std::string> texts = RandomTexts(3939, 300, 1, 12, ByteRange(1, 127));
  for (const char* example : {"Code-39 %", "a$b", "{", "\x7F", "abc", "$5", "%", " ", "A B"})
    texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    for (const bool check : {false, true}) {
      const std::string glyphs = kavrel::Code39(text, {.full_ascii = true, .check = check});
      const auto picture = Picture(Symbology::kCode39, glyphs);
      EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Code39, {.code39_extended = true, .code39_check = check}), text)
          << "check " << check;
      EXPECT_EQ(ZbarRead(picture, ZBAR_CODE39), NativeReading(glyphs)) << "check " << check;
    }
  }
}

// A wrong check character is refused by zxing's check: the check is real.
TEST(Code39Decode, CheckCharacterIsChecked) {
  const auto good = Picture(Symbology::kCode39, "*CODE39W*");
  const auto bad = Picture(Symbology::kCode39, "*CODE39X*");
  EXPECT_EQ(ZxingRead(good, BarcodeFormat::Code39, {.code39_check = true}), "CODE39");
  EXPECT_EQ(ZxingRead(bad, BarcodeFormat::Code39, {.code39_check = true}), std::nullopt);
}

}  // namespace
