// SPDX-License-Identifier: Apache-2.0
// Interleaved 2 of 5, Codabar and POSTNET drawn and read back: the first two
// by zxing-cpp and zbar, POSTNET, which neither reads, from the picture's
// pixels by the reader below.
#include <gtest/gtest.h>

#include "decode/decoders.hpp"
#include "kavrel/codabar.hpp"
#include "kavrel/inter25.hpp"
#include "kavrel/postnet.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::Symbology;
using ZXing::BarcodeFormat;

// Interleaved 2 of 5: what the symbol means is the digits, a leading "0"
// where the count would be odd, and the check digit when it is on.
std::string Inter25Meaning(std::string digits, bool check) {
  if ((digits.size() + (check ? 1 : 0)) % 2 == 1) digits.insert(0, "0");
  if (check) digits += Mod10CheckDigit(digits);
  return digits;
}

TEST(Inter25Decode, RoundTrip) {
  std::vector<std::string> texts = RandomTexts(25, 300, 1, 24, kDigits);
  for (const char* example : {"12345670", "1234567", "7", "", "000000"}) texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (const bool check : {false, true}) {
      const std::string meaning = Inter25Meaning(text, check);
      const std::string glyphs = kavrel::Inter25(text, {.check = check});
      for (int wide : {2, 3}) {
        const auto picture = Picture(Symbology::kInter25, glyphs, wide);
        // zxing-cpp 1.4 reads 6 digits or more; zbar as few as it is told.
        if (meaning.size() >= 6) {
          EXPECT_EQ(ZxingRead(picture, BarcodeFormat::ITF), meaning) << "check " << check << " wide " << wide;
        }
        if (!meaning.empty()) {
          EXPECT_EQ(ZbarRead(picture, ZBAR_I25, {{ZBAR_CFG_MIN_LEN, 2}}), meaning)
              << "check " << check << " wide " << wide;
        }
      }
    }
  }
}

constexpr std::string_view kCodabarCharacters = "0123456789-$:/.+ABCD";

// Codabar: the Codabar characters of the text and the check character that
// makes the values, start A (16) and stop B (17) included, a multiple of 16.
std::string CodabarMeaning(std::string_view text) {
  std::string data;
  int sum = 16 + 17;
  for (char c : text) {
    const std::size_t v = kCodabarCharacters.find(c);
    if (c == 0 || v == std::string_view::npos) continue;
    data += c;
    sum += static_cast<int>(v);
  }
  return data + kCodabarCharacters[static_cast<std::size_t>((16 - sum % 16) % 16)];
}

TEST(CodabarDecode, RoundTrip) {
  // The letters A to D are start and stop characters to a reader; inside the
  // data they end the symbol there, so the texts hold none.
  std::vector<std::string> texts = RandomTexts(16, 300, 0, 16, std::string(kCodabarCharacters.substr(0, 16)) + "xa %");
  for (const char* example : {"123", "40156", "$-:/.+", "96", "1%2", "a1", "", "xyz"}) texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string meaning = CodabarMeaning(text);
    const std::string glyphs = kavrel::Codabar(text);
    for (int wide : {2, 3}) {
      const auto picture = Picture(Symbology::kCodabar, glyphs, wide);
      // zxing-cpp 1.4 wants 2 characters between start and stop; zbar
      // reports the start and the stop with the data.
      if (meaning.size() >= 2) {
        EXPECT_EQ(ZxingRead(picture, BarcodeFormat::Codabar), meaning) << "wide " << wide;
      }
      EXPECT_EQ(ZbarRead(picture, ZBAR_CODABAR, {{ZBAR_CFG_MIN_LEN, 1}}), "A" + meaning + "B") << "wide " << wide;
    }
  }
}

// Reads a POSTNET picture back from its pixels: a bar is a run of black in
// the lowest bar row, full when the top bar row is black there too. Groups
// of five bars between the frame bars are digits by their weights 7 4 2 1 0
// (a sum of 11 is 0). Nothing when the bars do not make whole digits.
std::optional<std::string> ReadPostNet(const kavrel::render::Bitmap& b, std::size_t top_row, std::size_t bottom_row) {
  std::vector<bool> full;
  for (std::size_t x = 0; x < b.width; ++x) {
    const bool ink = b.pixels[bottom_row * b.width + x] == 0;
    const bool starts = ink && (x == 0 || b.pixels[bottom_row * b.width + x - 1] != 0);
    if (starts) full.push_back(b.pixels[top_row * b.width + x] == 0);
  }
  if (full.size() < 2 || !full.front() || !full.back() || (full.size() - 2) % 5 != 0) return std::nullopt;
  static constexpr int kWeights[] = {7, 4, 2, 1, 0};
  std::string digits;
  for (std::size_t i = 1; i + 1 < full.size(); i += 5) {
    int value = 0, count = 0;
    for (int k = 0; k < 5; ++k) {
      if (full[i + static_cast<std::size_t>(k)]) {
        value += kWeights[k];
        ++count;
      }
    }
    if (count != 2) return std::nullopt;
    digits += static_cast<char>('0' + (value == 11 ? 0 : value));
  }
  return digits;
}

TEST(PostNetDecode, RoundTripThroughThePixels) {
  std::vector<std::string> texts = RandomTexts(5, 300, 0, 11, kDigits + "- ");
  for (const char* example : {"12345", "12345-6789", "00000", "55555", "1", "", "xyz"}) texts.emplace_back(example);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::string digits;
    for (char c : text)
      if (c >= '0' && c <= '9') digits += c;
    const std::string glyphs = kavrel::PostNet(text);
    const kavrel::PatternResult p = kavrel::DrawPattern(Symbology::kPostNet, glyphs);
    ASSERT_TRUE(p.ok());
    const auto picture = kavrel::render::RenderBitmap(Symbology::kPostNet, p.pattern, {.module_px = 2, .margin = 1});
    // Bars span rows 2 to 13 (6 modules at 2 pixels below a margin of 1).
    const std::optional<std::string> read = ReadPostNet(picture, 2, 13);
    ASSERT_TRUE(read.has_value()) << glyphs;
    ASSERT_EQ(read->size(), digits.size() + 1);
    EXPECT_EQ(read->substr(0, digits.size()), digits);
    int sum = 0;
    for (char c : *read) sum += c - '0';
    EXPECT_EQ(sum % 10, 0) << "the correction digit makes the sum a multiple of 10";
  }
}

}  // namespace
