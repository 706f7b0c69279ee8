// SPDX-License-Identifier: Apache-2.0
// A glyph string of every font's symbology and what a reader reads from it,
// shared by the FreeType round trips and the text-engine tests.
#ifndef KAVREL_TESTS_FONT_SAMPLES_HPP
#define KAVREL_TESTS_FONT_SAMPLES_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/codabar.hpp"
#include "kavrel/code128.hpp"
#include "kavrel/code39.hpp"
#include "kavrel/ean_family.hpp"
#include "kavrel/font.hpp"
#include "kavrel/gs1.hpp"
#include "kavrel/imb.hpp"
#include "kavrel/inter25.hpp"
#include "kavrel/postnet.hpp"
#include "kavrel/upcean.hpp"

namespace kavrel::font_test {

// Which decoder formats a sample is read with.
enum class Reader : std::uint8_t { kCode39, kCode128, kItf, kCodabar, kEan13, kUpcA, kEan8, kUpcE, kPostNet, kImb };

struct Sample {
  std::string name;
  std::string family;  // the font's key
  std::string glyphs;  // what the encoder returns
  Reader reader;
  std::string zxing;  // what zxing-cpp reads; empty: zxing-cpp does not read it
  std::string zbar;   // what zbar reads (POSTNET, IMb: the digits the test's own reader reads)
  // A text font's sample: the human-readable line under the bars, and the
  // characters it is read with (an OCR pass); empty for the others.
  std::string line = {};
  std::string line_characters = {};
  bool typed_alone = false;  // its glyph string holds its quiet zones: typed without spaces
};

// The expected readings are worked out by hand: the data with its check
// characters (Interleaved 2 of 5: 7·3 + 6 + 5·3 + 4 + 3·3 + 2 + 1·3 = 60, so 0;
// Codabar: 4 + 0 + 1 + 5 + 6 with start A 16 and stop B 17 is 49, so value 15,
// "+"; POSTNET: 1 + ... + 9 = 45, correction 5; UPC-E 425261 stands for UPC-A 04210000526, whose check digit is 4).
inline std::vector<Sample> Samples() {
  return {
      {.name = "Code 39",
       .family = "code39",
       .glyphs = kavrel::Code39("KAVREL-39"),
       .reader = Reader::kCode39,
       .zxing = "KAVREL-39",
       .zbar = "KAVREL-39"},
      {.name = "Code 128",
       .family = "code128",
       .glyphs = kavrel::Code128("Hello, World"),
       .reader = Reader::kCode128,
       .zxing = "Hello, World",
       .zbar = "Hello, World"},
      {.name = "Code 128 digits",
       .family = "code128",
       .glyphs = kavrel::Code128("A1234567890"),
       .reader = Reader::kCode128,
       .zxing = "A1234567890",
       .zbar = "A1234567890"},
      {.name = "Interleaved 2 of 5",
       .family = "itf",
       .glyphs = kavrel::Inter25("1234567"),
       .reader = Reader::kItf,
       .zxing = "12345670",
       .zbar = "12345670"},
      {.name = "ITF-14 with bearer bars",
       .family = "itf14",
       .glyphs = kavrel::Itf14("1540014128876").glyphs,
       .reader = Reader::kItf,
       .zxing = "15400141288763",
       .zbar = "15400141288763"},
      {.name = "Codabar",
       .family = "codabar",
       .glyphs = kavrel::Codabar("40156"),
       .reader = Reader::kCodabar,
       .zxing = "40156+",
       .zbar = "A40156+B"},
      {.name = "EAN-13",
       .family = "eanupc",
       .glyphs = kavrel::Ean13("400638133393"),
       .reader = Reader::kEan13,
       .zxing = "4006381333931",
       .zbar = "4006381333931"},
      {.name = "UPC-A",
       .family = "eanupc",
       .glyphs = kavrel::UpcA("03600029145"),
       .reader = Reader::kUpcA,
       .zxing = "036000291452",
       .zbar = "036000291452"},
      {.name = "EAN-8",
       .family = "eanupc",
       .glyphs = kavrel::Ean8("9638507"),
       .reader = Reader::kEan8,
       .zxing = "96385074",
       .zbar = "96385074"},
      {.name = "UPC-E",
       .family = "eanupc",
       .glyphs = kavrel::UpcE("425261"),
       .reader = Reader::kUpcE,
       .zxing = "04252614",
       .zbar = "04252614"},
      {.name = "GS1-128",
       .family = "code128",
       .glyphs = kavrel::Gs1128("(01)09501101530003(17)270101"),
       .reader = Reader::kCode128,
       .zxing = "010950110153000317270101",
       .zbar = "010950110153000317270101"},
      {.name = "ITF-14",
       .family = "itf",
       .glyphs = kavrel::Itf14("1540014128876").glyphs,
       .reader = Reader::kItf,
       .zxing = "15400141288763",
       .zbar = "15400141288763"},
      {.name = "POSTNET",
       .family = "postnet",
       .glyphs = kavrel::PostNet("12345-6789"),
       .reader = Reader::kPostNet,
       .zxing = "",
       .zbar = "1234567895"},
      // The text fonts: the same symbols with the line under the bars.
      {.name = "EAN-13 in the text font",
       .family = "eanupc-text",
       .glyphs = kavrel::Ean13Text("400638133393"),
       .reader = Reader::kEan13,
       .zxing = "4006381333931",
       .zbar = "4006381333931",
       .line = "4 006381 333931",
       .line_characters = "0123456789",
       .typed_alone = true},
      {.name = "UPC-A in the text font",
       .family = "eanupc-text",
       .glyphs = kavrel::UpcAText("03600029145"),
       .reader = Reader::kUpcA,
       .zxing = "036000291452",
       .zbar = "036000291452",
       .line = "0 36000 29145 2",
       .line_characters = "0123456789",
       .typed_alone = true},
      {.name = "UPC-E in the text font",
       .family = "eanupc-text",
       .glyphs = kavrel::UpcEText("425261"),
       .reader = Reader::kUpcE,
       .zxing = "04252614",
       .zbar = "04252614",
       .line = "0 425261 4",
       .line_characters = "0123456789",
       .typed_alone = true},
      {.name = "EAN-8 in the text font",
       .family = "eanupc-text",
       .glyphs = kavrel::Ean8("5512345"),
       .reader = Reader::kEan8,
       .zxing = "55123457",
       .zbar = "55123457",
       .line = "5512 3457",
       .line_characters = "0123456789"},
      {.name = "Code 39 in the text font",
       .family = "code39-text",
       .glyphs = kavrel::Code39("KAVREL-39"),
       .reader = Reader::kCode39,
       .zxing = "KAVREL-39",
       .zbar = "KAVREL-39",
       .line = "KAVREL-39",
       .line_characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
      // USPS-B-3200's example with 11 routing digits: tracking code and routing code.
      {.name = "Intelligent Mail",
       .family = "imb",
       .glyphs = kavrel::Imb("01234567094987654321-01234567891").glyphs,
       .reader = Reader::kImb,
       .zxing = "",
       .zbar = "01234567094987654321-01234567891"},
  };
}

inline const font::Family& FamilyOf(const Sample& s) { return *font::FindFamily(s.family); }

// The sample as typed into a document: a space on each side for the quiet
// zones, unless its glyph string holds them.
inline std::string Typed(const Sample& s) { return s.typed_alone ? s.glyphs : " " + s.glyphs + " "; }

}  // namespace kavrel::font_test

#endif  // KAVREL_TESTS_FONT_SAMPLES_HPP
