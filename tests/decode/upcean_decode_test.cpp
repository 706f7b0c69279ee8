// SPDX-License-Identifier: Apache-2.0
// UPC-A, UPC-E, EAN-13 and EAN-8 drawn and read back by zxing-cpp and zbar.
#include <gtest/gtest.h>

#include "decode/decoders.hpp"
#include "kavrel/upcean.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::Symbology;
using ZXing::BarcodeFormat;

// Draws digit strings as retail barcodes and checks that two independent decoders report the same
// digits. Each table row ties an encoder to the format constant of each reader and to a function
// giving the expected reading. The single test loops over the rows, mixing generated strings with
// the row's fixed examples, so covering another symbology takes just a new row.
struct Family {
  const char* name;
  Symbology symbology;
  std::size_t length;  // digits the encoder takes
  std::string (*encode)(std::string_view);
  BarcodeFormat zxing;
  zbar::zbar_symbol_type_t zbar;
  std::vector<std::string> examples;
  // What the symbol means: the digits a reader reports.
  std::string (*meaning)(const std::string&);
};

// Encoders take the text without its check digit; readers report it with one. EAN-13 003600029145
// must read 0036000291452, leading zeros kept. UPC-E takes its check digit from the expanded UPC-A
// number: 425261 expands to 04210000526, check digit 4, so 04252614 is expected.
const Family kFamilies[] = {
    {"UPC-A",
     Symbology::kUpcA,
     11,
     kavrel::UpcA,
     BarcodeFormat::UPCA,
     zbar::ZBAR_UPCA,
     {"03600029145", "12345678901", "00000000000"},
     [](const std::string& t) { return t + Mod10CheckDigit(t); }},
    {"EAN-13",
     Symbology::kEan13,
     12,
     kavrel::Ean13,
     BarcodeFormat::EAN13,
     zbar::ZBAR_EAN13,
     {"400638133393", "590123412345", "000000000000", "003600029145"},
     [](const std::string& t) { return t + Mod10CheckDigit(t); }},
    {"EAN-8",
     Symbology::kEan8,
     7,
     kavrel::Ean8,
     BarcodeFormat::EAN8,
     zbar::ZBAR_EAN8,
     {"9638507", "0000000"},
     [](const std::string& t) { return t + Mod10CheckDigit(t); }},
    {"UPC-E",
     Symbology::kUpcE,
     6,
     kavrel::UpcE,
     BarcodeFormat::UPCE,
     zbar::ZBAR_UPCE,
     {"425261", "123456", "123453", "123454", "000000", "999999"},
     [](const std::string& t) { return "0" + t + Mod10CheckDigit(kavrel::testing::UpcEToUpcA(t)); }},
};

TEST(UpcEanDecode, RoundTrip) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> texts = RandomTexts(13, 300, f.length, f.length, kDigits);
    texts.insert(texts.end(), f.examples.begin(), f.examples.end());
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      const std::string meaning = f.meaning(text);
      const auto picture = Picture(f.symbology, f.encode(text));
      // Both readers get the same picture, so a failure in just one points away from the drawing.
      EXPECT_EQ(ZxingRead(picture, f.zxing), meaning);
      EXPECT_EQ(ZbarRead(picture, f.zbar), meaning);
    }
  }
}

}  // namespace
