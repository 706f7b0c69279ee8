// SPDX-License-Identifier: Apache-2.0
// GS1-128 drawn and read back by real decoders: zxing-cpp reports the
// symbology identifier "]C1" (FNC1 in first position) and a GS (0x1D) for
// every separator; zbar marks the symbol as GS1. zint encodes the same
// element strings on its own, and both symbols must read the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/decoders.hpp"
#include "gs1/ai_table.hpp"
#include "gs1/gs1_samples.hpp"
#include "kavrel/gs1.hpp"
#include "peers/zint.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::Symbology;

struct Read {
  std::string identifier;  // "]C1" for GS1-128
  std::string bytes;       // the data, GS for every FNC1 after the first
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << r.identifier << " " << testing::PrintToString(r.bytes);
}

std::optional<Read> ZxingReadGs1(const kavrel::render::Bitmap& b) {
  if (b.pixels.empty()) return std::nullopt;
  const ZXing::ImageView view(b.pixels.data(), static_cast<int>(b.width), static_cast<int>(b.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::Code128);
  hints.setTryRotate(false);
  const ZXing::Result r = ZXing::ReadBarcode(view, hints);
  if (!r.isValid()) return std::nullopt;
  return Read{r.symbologyIdentifier(), std::string(r.bytes().begin(), r.bytes().end())};
}

// zbar's data and whether it marks the symbol as GS1.
struct ZbarGs1 {
  std::string data;
  bool gs1 = false;
};

std::optional<ZbarGs1> ZbarReadGs1(const kavrel::render::Bitmap& b) {
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  zbar_image_scanner_set_config(scanner, ZBAR_CODE128, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(b.width), static_cast<unsigned>(b.height));
  zbar_image_set_data(image, b.pixels.data(), b.pixels.size(), nullptr);
  std::optional<ZbarGs1> out;
  if (zbar_scan_image(scanner, image) > 0) {
    const zbar_symbol_t* s = zbar_image_first_symbol(image);
    if (s != nullptr) {
      out = ZbarGs1{std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s)),
                    (zbar_symbol_get_modifiers(s) & (1u << ZBAR_MOD_GS1)) != 0};
    }
  }
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return out;
}

// The picture of zint's symbol for the same data, drawn like ours.
kavrel::render::Bitmap ZintPicture(const std::string& square_text) {
  const std::string modules =
      kavrel::peers::ZintModuleString("-b 16 --gs1 -d " + kavrel::peers::ShellQuote(square_text));
  kavrel::Pattern p;
  for (char m : modules) {
    if (m != '0' && m != '1') return {};
    const auto ink = m == '1' ? kavrel::Ink::kBar : kavrel::Ink::kSpace;
    if (!p.elements.empty() && p.elements.back().ink == ink) {
      ++p.elements.back().modules;
    } else {
      p.elements.push_back({ink, 1});
    }
  }
  if (p.elements.empty()) return {};
  return kavrel::render::RenderBitmap(Symbology::kCode128, p, {.module_px = 2, .height = 10, .margin = 2});
}

// What zxing-cpp must read from the worked examples.
TEST(Gs1128Decode, WorkedExamples) {
  struct Case {
    const char* text;
    std::string data;
  };
  const Case cases[] = {
      {"(01)09501101530003(17)270101(10)ABC123", "01095011015300031727010110ABC123"},
      {"(01)09501101530003(10)ABC123(17)270101",
       "010950110153000310ABC123\x1D"
       "17270101"},
      {"(00)106141411234567897", "00106141411234567897"},
      {"(01)09501101530003(3103)000189(21)12345(30)8",
       "010950110153000331030001892112345\x1D"
       "308"},
      {"(10)1234(21)5678(30)90",
       "101234\x1D"
       "215678\x1D"
       "3090"},
      {"(240)!\"%&'()*+,-./:;<=>?_az", "240!\"%&'()*+,-./:;<=>?_az"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto picture = Picture(Symbology::kCode128, kavrel::Gs1128(c.text));
    EXPECT_EQ(ZxingReadGs1(picture), (Read{"]C1", c.data}));
    const auto z = ZbarReadGs1(picture);
    ASSERT_TRUE(z.has_value());
    EXPECT_TRUE(z->gs1);
    EXPECT_EQ(z->data, c.data);
  }
}

// zint's symbol and ours read the same, whatever code sets each chose.
TEST(Gs1128Decode, SameAsZint) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const std::vector<std::string> texts = {
      "[01]09501101530003[17]270101[10]ABC123",
      "[01]09501101530003[10]ABC123[17]270101",
      "[00]106141411234567897",
      "[01]09501101530003[3103]000189[21]12345[30]8",
      "[10]1234[21]5678[30]90",
      "[21]1234567890123456789",
      "[10]A1B2C3D4E5F6[21]abcdefgh",
      "[253]9501101530003ABC[17]270200",
      "[8006]095011015300030102[91]x",
      "[414]9501101530003[254]32a",
      "[91]abc[92]123[93]A1",
      "[402]95011015300000003",
      "[3922]123456789012345",
      "[7007]270101270131[10]Q",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const std::string glyphs = kavrel::Gs1128(t);
    ASSERT_FALSE(glyphs.empty()) << kavrel::EncodeGs1128(t).reason;
    const auto ours = ZxingReadGs1(Picture(Symbology::kCode128, glyphs));
    const auto theirs = ZxingReadGs1(ZintPicture(t));
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours->identifier, "]C1");
  }
}

// Random element strings of the common AIs, in random order: every symbol
// reads as its element strings with GS exactly after the variable ones that
// are not last.
TEST(Gs1128Decode, RandomElementStrings) {
  std::mt19937 rng(1128);
  struct Ai {
    const char* ai;
    bool fixed;
    int length;  // fixed length, or the most characters
    bool numeric;
  };
  const Ai ais[] = {{"01", true, 14, true},   {"10", false, 20, false},  {"11", true, 6, true},
                    {"21", false, 20, false}, {"30", false, 8, true},    {"3103", true, 6, true},
                    {"37", false, 8, true},   {"400", false, 30, false}, {"20", true, 2, true}};
  const std::string x = "!\"%&'()*+,-./:;<=>?_" + kDigits + kDigits + kDigits + "ABCXYZabcxyz";
  std::uniform_int_distribution<int> pick_ai(0, static_cast<int>(std::size(ais)) - 1), count(1, 4);
  for (int n = 0; n < 200; ++n) {
    std::string text, want;
    std::vector<const Ai*> chosen;
    const int k = count(rng);
    for (int i = 0; i < k; ++i) chosen.push_back(&ais[pick_ai(rng)]);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const Ai& a = *chosen[i];
      std::string data;
      const int len = a.fixed ? a.length : std::uniform_int_distribution<int>(1, std::min(a.length, 8))(rng);
      for (int j = 0; j < len; ++j) {
        const std::string& from = a.numeric ? kDigits : x;
        data += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
      }
      if (std::string_view(a.ai) == "01") data.back() = Mod10CheckDigit(data.substr(0, 13));
      if (std::string_view(a.ai) == "11") data = "2703" + std::string(1, static_cast<char>('0' + n % 3)) + "5";
      text += "[" + std::string(a.ai) + "]" + data;
      want += a.ai + data;
      if (!a.fixed && i + 1 < chosen.size()) want += '\x1D';
    }
    SCOPED_TRACE(text);
    const kavrel::Gs1128Symbol s = kavrel::EncodeGs1128(text);
    if (!s.ok()) {
      EXPECT_EQ(s.refusal, kavrel::Gs1Refusal::kTooLong) << s.reason;
      continue;
    }
    EXPECT_EQ(ZxingReadGs1(Picture(Symbology::kCode128, s.glyphs)), (Read{"]C1", want}));
  }
}

// Every AI of the table at its shortest and its longest data (as far as a
// symbol holds it), drawn and read back by zxing-cpp as "]C1", the AI and
// the data.
TEST(Gs1128Decode, EveryAiAtItsShortestAndLongest) {
  std::size_t read = 0;
  for (const kavrel::gs1::AiFormat& f : kavrel::gs1::kAiTable) {
    for (const bool longest : {false, true}) {
      std::string data = kavrel::testing::SampleData(f, longest ? 90 : 1, longest);
      if (data.size() + f.ai.size() > kavrel::kGs1MaxDataCharacters)
        data.resize(kavrel::kGs1MaxDataCharacters - f.ai.size());
      const std::string text = "(" + std::string(f.ai) + ")" + data;
      SCOPED_TRACE(text);
      const kavrel::Gs1128Symbol s = kavrel::EncodeGs1128(text);
      ASSERT_TRUE(s.ok()) << s.reason;
      EXPECT_EQ(ZxingReadGs1(Picture(Symbology::kCode128, s.glyphs)), (Read{"]C1", std::string(f.ai) + data}));
      ++read;
    }
  }
  EXPECT_EQ(read, 2 * kavrel::gs1::kAiTable.size());
}

}  // namespace
