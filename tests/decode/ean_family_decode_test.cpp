// SPDX-License-Identifier: Apache-2.0
// ITF-14, the EAN-2 and EAN-5 add-ons and ISBN drawn and read back by
// zxing-cpp and zbar.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "decode/decoders.hpp"
#include "kavrel/ean_family.hpp"
#include "kavrel/upcean.hpp"

namespace {

using namespace kavrel::decode;
using kavrel::EncodeResult;
using kavrel::Symbology;
using ZXing::BarcodeFormat;

// Every symbol zbar finds with the main symbology and both add-ons enabled,
// by type; a composite symbol counts as its parts.
std::map<zbar::zbar_symbol_type_t, std::string> ZbarReadAll(const kavrel::render::Bitmap& b,
                                                            zbar::zbar_symbol_type_t main) {
  using namespace zbar;
  // One entry per symbol type, so a caller can look up an add-on by its type whatever else was
  // read.
  std::map<zbar_symbol_type_t, std::string> found;
  zbar_image_scanner_t* scanner = zbar_image_scanner_create();
  zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
  // All types were switched off above, so only these are searched for. With EAN-13 as the main
  // type it is listed twice, which just sets the same flag again; with UPC-A the EAN-13 entry is
  // needed for zbar to find the symbol at all.
  for (zbar_symbol_type_t t : {main, ZBAR_EAN13, ZBAR_EAN2, ZBAR_EAN5})
    zbar_image_scanner_set_config(scanner, t, ZBAR_CFG_ENABLE, 1);
  zbar_image_t* image = zbar_image_create();
  zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(image, static_cast<unsigned>(b.width), static_cast<unsigned>(b.height));
  // The null cleanup handler leaves the pixels owned by b, so b must outlive the image.
  zbar_image_set_data(image, b.pixels.data(), b.pixels.size(), nullptr);
  // A lambda cannot name itself, so it takes itself as a parameter to recurse into the parts of a
  // composite.
  auto add = [&](const zbar_symbol_t* s, auto& self) -> void {
    for (; s != nullptr; s = zbar_symbol_next(s)) {
      if (const zbar_symbol_set_t* parts = zbar_symbol_get_components(s))
        self(zbar_symbol_set_first_symbol(parts), self);
      // The composite itself is stored too, after its parts. emplace keeps the first text of a
      // type, so a later symbol of the same type does not replace it.
      found.emplace(zbar_symbol_get_type(s), std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s)));
    }
  };
  if (zbar_scan_image(scanner, image) > 0) add(zbar_image_first_symbol(image), add);
  // The symbols belong to the image; found already holds copies of their text.
  zbar_image_destroy(image);
  zbar_image_scanner_destroy(scanner);
  return found;
}

TEST(Itf14Decode, ReadAsFourteenDigits) {
  std::mt19937 rng(14);
  std::vector<std::string> texts = {"1540014128876", "0000000000000"};
  for (int i = 0; i < 100; ++i) texts.push_back(RandomDigits(rng, 13));
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const EncodeResult r = kavrel::Itf14(t);
    ASSERT_TRUE(r.ok());
    // The expected check digit comes from the test's own helper, not from the encoder:
    // 1540014128876 has the weighted sum 97, so it must read as 15400141288763.
    const std::string fourteen = t + Mod10CheckDigit(t);
    const auto picture = Picture(Symbology::kInter25, r.glyphs);
    // An unread symbol gives an empty optional, which never equals a string, so it fails here as
    // well.
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::ITF), fourteen);
    EXPECT_EQ(ZbarRead(picture, zbar::ZBAR_I25), fourteen);
  }
}

// As the tool draws ITF-14: bearer bars, 10-module quiet zones, a wide
// element of 2.25 to 3 modules in whole pixels at 2 to 4 pixels a module.
TEST(Itf14Decode, WithBearerBarsAtEveryRatio) {
  std::mt19937 rng(1414);
  for (int i = 0; i < 20; ++i) {
    const std::string t = RandomDigits(rng, 13);
    const EncodeResult r = kavrel::Itf14(t);
    ASSERT_TRUE(r.ok());
    for (int px = 2; px <= 4; ++px) {
      for (int quarters = 9; quarters <= 12; ++quarters) {
        SCOPED_TRACE(t + " at " + std::to_string(px) + " pixels, wide " + std::to_string(quarters) + " quarters");
        // Rounds quarters / 4 modules to the nearest pixel, held between 2.25 modules rounded up
        // and 3 modules. At 2 pixels a module, 9 and 10 quarters give 5 pixels and 11 and 12 give
        // 6; at 4 pixels they give 9, 10, 11 and 12.
        const int wide_px = std::clamp((quarters * px + 2) / 4, (9 * px + 3) / 4, 3 * px);
        const kavrel::Pattern p =
            kavrel::DrawPatternInUnits(Symbology::kInter25, r.glyphs, static_cast<std::uint32_t>(px),
                                       static_cast<std::uint32_t>(wide_px))
                .pattern;
        // The pattern's narrow element is px units, so units_per_module must be the same px to
        // make one unit one pixel. Odd rounds ask for the bearer frame, even ones do not.
        const auto picture = kavrel::render::RenderBitmap(Symbology::kInter25, p,
                                                          {.module_px = px,
                                                           .height = 20,
                                                           .margin = 2,
                                                           .units_per_module = px,
                                                           .bearer = 5,
                                                           .bearer_frame = i % 2 == 1});
        EXPECT_EQ(ZxingRead(picture, BarcodeFormat::ITF), r.digits);
        EXPECT_EQ(ZbarRead(picture, zbar::ZBAR_I25), r.digits);
      }
    }
  }
}

// The main symbol with its add-on: zxing-cpp reads the 13 digits (UPC-A as
// 12), a space and the add-on; zbar reports the add-on apart, as EAN-2 or
// EAN-5.
TEST(AddOnDecode, MainSymbolAndAddOn) {
  struct Main {
    const char* name;
    Symbology symbology;
    std::string glyphs;
    std::string digits;  // what the readers report for the main symbol
    BarcodeFormat zxing;
    zbar::zbar_symbol_type_t zbar;
  };
  // The encoders get the digits without the check digit, and the expected digits end with it: 4
  // for the EAN-13, 2 for the UPC-A.
  const Main mains[] = {
      {"EAN-13", Symbology::kEan13, kavrel::Ean13("978020137962"), "9780201379624", BarcodeFormat::EAN13,
       zbar::ZBAR_EAN13},
      {"UPC-A", Symbology::kUpcA, kavrel::UpcA("03600029145"), "036000291452", BarcodeFormat::UPCA, zbar::ZBAR_UPCA},
  };
  std::mt19937 rng(25);
  std::vector<std::string> addons = {"51999", "12", "00", "99", "00000", "90000"};
  // Even rounds add five digits, odd ones two, the two lengths the type lookup below tells apart.
  for (int i = 0; i < 30; ++i) addons.push_back(RandomDigits(rng, i % 2 ? 2 : 5));
  for (const Main& m : mains) {
    for (const std::string& addon : addons) {
      SCOPED_TRACE(std::string(m.name) + " + " + addon);
      const EncodeResult a = kavrel::AddOn(addon);
      ASSERT_TRUE(a.ok());
      // The joined glyphs are drawn as one pattern under the main symbology.
      const auto picture = Picture(m.symbology, m.glyphs + a.glyphs);
      EXPECT_EQ(ZxingRead(picture, m.zxing, {.require_add_on = true}), m.digits + " " + addon);
      const auto found = ZbarReadAll(picture, m.zbar);
      const auto part = found.find(addon.size() == 2 ? zbar::ZBAR_EAN2 : zbar::ZBAR_EAN5);
      EXPECT_TRUE(part != found.end() && part->second == addon) << (part == found.end() ? "none" : part->second);
    }
  }
}

TEST(BookCodesDecode, IsbnReadAsItsEan13) {
  // The first two are the same book as ISBN-10 and ISBN-13, both 9780804429573 as EAN-13: the X, a
  // modulo 11 check character, gives way to the modulo 10 digit 3.
  for (const char* isbn : {"0-8044-2957-X", "978-0-8044-2957-3", "0-306-40615-2", "979-10-90636-07-1"}) {
    SCOPED_TRACE(isbn);
    const EncodeResult r = kavrel::Isbn(isbn);
    ASSERT_TRUE(r.ok());
    const auto picture = Picture(Symbology::kEan13, r.glyphs);
    // The expected text is the encoder's own digits, so this checks that the bars agree with them,
    // not how the ISBN was converted.
    EXPECT_EQ(ZxingRead(picture, BarcodeFormat::EAN13), r.digits);
    EXPECT_EQ(ZbarRead(picture, zbar::ZBAR_EAN13), r.digits);
  }
}

}  // namespace
