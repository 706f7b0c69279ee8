// SPDX-License-Identifier: Apache-2.0
#include "kavrel/upcean.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "upcean/upcean_tables.hpp"
#include "support/texts.hpp"

namespace {

using namespace std::string_view_literals;
using Encoder = std::string (*)(std::string_view);

struct Case {
  std::string_view name;
  Encoder encode;
  std::string_view text;
  std::string_view expect;
};

const std::string kElevenE9(11, '\xE9');

const Case kCases[] = {
    // UPC-A: 11 characters, left half characters 1 to 6.
    {.name = "UPC-A worked example", .encode = kavrel::UpcA, .text = "03600029145", .expect = ".036000/<C;>?<."},
    {.name = "UPC-A check 0 draws ':'", .encode = kavrel::UpcA, .text = "00000000000", .expect = ".000000/::::::."},
    {.name = "UPC-A every digit", .encode = kavrel::UpcA, .text = "12345678901", .expect = ".123456/ABC:;<."},
    {.name = "UPC-A non-digit at the centre-guard index",
     .encode = kavrel::UpcA,
     .text = "03600A29145",
     .expect = ".03600/<C;>??."},
    {.name = "UPC-A non-digit in the right half",
     .encode = kavrel::UpcA,
     .text = "036000291A5",
     .expect = ".036000/<C;?C."},
    {.name = "UPC-A non-digit first", .encode = kavrel::UpcA, .text = " 3600029145", .expect = ".36000/<C;>?:."},
    {.name = "UPC-A no digit at all", .encode = kavrel::UpcA, .text = "AAAAAAAAAAA", .expect = "./C."},
    {.name = "UPC-A negative sum", .encode = kavrel::UpcA, .text = kElevenE9, .expect = "./=."},
    {.name = "UPC-A 10 characters", .encode = kavrel::UpcA, .text = "0360002914", .expect = ""},
    {.name = "UPC-A 12 characters", .encode = kavrel::UpcA, .text = "036000291452", .expect = ""},
    {.name = "UPC-A empty", .encode = kavrel::UpcA, .text = "", .expect = ""},
    // EAN-8: 7 characters, left half characters 1 to 4.
    {.name = "EAN-8 worked example", .encode = kavrel::Ean8, .text = "9638507", .expect = ".9638/?:A>."},
    {.name = "EAN-8 zeros", .encode = kavrel::Ean8, .text = "0000000", .expect = ".0000/::::."},
    {.name = "EAN-8 non-digit at the centre-guard index",
     .encode = kavrel::Ean8,
     .text = "963A507",
     .expect = ".963/?:A?."},
    {.name = "EAN-8 6 characters", .encode = kavrel::Ean8, .text = "963850", .expect = ""},
    {.name = "EAN-8 8 characters", .encode = kavrel::Ean8, .text = "96385074", .expect = ""},
    // EAN-13: the leading digit chooses the parity of the left half.
    {.name = "EAN-13 worked example", .encode = kavrel::Ean13, .text = "400638133393", .expect = ".0D63LE/===C=;."},
    {.name = "EAN-13 leading 0 is UPC-A", .encode = kavrel::Ean13, .text = "003600029145", .expect = ".036000/<C;>?<."},
    {.name = "EAN-13 leading 5", .encode = kavrel::Ean13, .text = "590123412345", .expect = ".9DE23H/;<=>?A."},
    {.name = "EAN-13 zeros", .encode = kavrel::Ean13, .text = "000000000000", .expect = ".000000/::::::."},
    {.name = "EAN-13 non-digit keeps its parity letter",
     .encode = kavrel::Ean13,
     .text = "4006A8133393",
     .expect = ".0D6LE/===C=A."},
    {.name = "EAN-13 non-digit at the centre-guard index",
     .encode = kavrel::Ean13,
     .text = "400638A33393",
     .expect = ".0D63L/===C=?."},
    {.name = "EAN-13 leading letter is rejected", .encode = kavrel::Ean13, .text = "A00638133393", .expect = ""},
    {.name = "EAN-13 leading space is rejected", .encode = kavrel::Ean13, .text = " 00638133393", .expect = ""},
    {.name = "EAN-13 leading byte 0xB4 is rejected",
     .encode = kavrel::Ean13,
     .text = "\xB4"
             "00638133393",
     .expect = ""},
    {.name = "EAN-13 leading ':' is rejected", .encode = kavrel::Ean13, .text = ":00638133393", .expect = ""},
    {.name = "EAN-13 11 characters", .encode = kavrel::Ean13, .text = "40063813339", .expect = ""},
    {.name = "EAN-13 13 characters", .encode = kavrel::Ean13, .text = "4006381333931", .expect = ""},
    // UPC-E: the check value of the expansion chooses the parity of the six.
    {.name = "UPC-E rule 0-2", .encode = kavrel::UpcE, .text = "425261", .expect = ".H2IF61-"},
    {.name = "UPC-E rule 5-9", .encode = kavrel::UpcE, .text = "123456", .expect = ".E23HI6-"},
    {.name = "UPC-E rule 3", .encode = kavrel::UpcE, .text = "123453", .expect = ".EF3H53-"},
    {.name = "UPC-E rule 4", .encode = kavrel::UpcE, .text = "123454", .expect = ".EF345H-"},
    {.name = "UPC-E zeros, check 0", .encode = kavrel::UpcE, .text = "000000", .expect = ".DDD000-"},
    {.name = "UPC-E nines", .encode = kavrel::UpcE, .text = "999999", .expect = ".MM99M9-"},
    {.name = "UPC-E non-digit sixth takes the last rule",
     .encode = kavrel::UpcE,
     .text = "12345X",
     .expect = ".EF345-"},
    // Expansion "0421" "0000" "A26": sum 82, check 8, pattern "EOEOOE"; the
    // "A" is not drawn and its letter is skipped.
    {.name = "UPC-E non-digit third", .encode = kavrel::UpcE, .text = "42A261", .expect = ".H226E-"},
    {.name = "UPC-E 5 characters", .encode = kavrel::UpcE, .text = "42526", .expect = ""},
    {.name = "UPC-E 7 characters", .encode = kavrel::UpcE, .text = "4252614", .expect = ""},
};

TEST(UpcEan, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.encode(c.text), c.expect);
  }
}

// A long text is rejected without being read, and writes nothing.
TEST(UpcEan, LongTextIsRejected) {
  const std::string text(1 << 20, '0');
  for (Encoder e : {kavrel::UpcA, kavrel::UpcE, kavrel::Ean13, kavrel::Ean8}) EXPECT_EQ(e(text), "");
}

// The core encoders fit their bound of 15 glyphs, for every accepted length.
TEST(UpcEan, FitsTheScratchBuffer) {
  using EncodeFn = void (*)(std::string_view, kavrel::GlyphSink&) noexcept;
  const struct {
    EncodeFn encode;
    std::size_t length;
    std::size_t glyphs;
  } rows[] = {{kavrel::EncodeUpcA, 11, 15},
              {kavrel::EncodeEan8, 7, 11},
              {kavrel::EncodeEan13, 12, 15},
              {kavrel::EncodeUpcE, 6, 8}};
  for (const auto& r : rows) {
    const std::string text(r.length, '8');
    std::string buffer(*kavrel::UpcEanMaxGlyphs(r.length), '\0');
    kavrel::GlyphSink sink(buffer.data(), buffer.size());
    r.encode(text, sink);
    EXPECT_FALSE(sink.overflowed());
    EXPECT_EQ(sink.size(), r.glyphs) << "length " << r.length;
  }
}

using kavrel::testing::RandomText;

// Whatever the bytes, UPC-A draws guard, one glyph per digit, centre guard,
// check glyph and guard: 15 glyphs less one for each non-digit, in the order
// of the halves, every one a UPC/EAN glyph.
TEST(UpcEan, UpcAOfAnyBytesKeepsItsShape) {
  std::mt19937 rng(5150);
  for (int round = 0; round < 500; ++round) {
    const std::string text = RandomText(rng, 11, false);
    const std::string out = kavrel::UpcA(text);
    std::size_t digits_left = 0, digits_right = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] >= '0' && text[i] <= '9') ++(i < 6 ? digits_left : digits_right);
    ASSERT_EQ(out.size(), 4 + digits_left + digits_right) << testing::PrintToString(text);
    EXPECT_EQ(out.front(), '.');
    EXPECT_EQ(out.back(), '.');
    EXPECT_EQ(out[1 + digits_left], '/');
    for (std::size_t i = 1; i <= digits_left; ++i) EXPECT_TRUE(out[i] >= '0' && out[i] <= '9');
    for (std::size_t i = 2 + digits_left; i + 1 < out.size(); ++i) EXPECT_TRUE(out[i] >= ':' && out[i] <= 'C');
  }
}

// Any bytes, of any length near the accepted ones: the result is empty or a
// string of at most 15 UPC/EAN glyphs (codes 45 to 77), and EAN-13 rejects
// every text not led by a digit.
TEST(UpcEan, AnyBytesGiveUpcEanGlyphsOnly) {
  std::mt19937 rng(45077);
  for (std::size_t length = 0; length <= 14; ++length) {
    for (int round = 0; round < 200; ++round) {
      const std::string text = RandomText(rng, length, round % 2 == 0);
      for (Encoder e : {kavrel::UpcA, kavrel::UpcE, kavrel::Ean13, kavrel::Ean8}) {
        const std::string out = e(text);
        EXPECT_LE(out.size(), 15u);
        for (char g : out) EXPECT_TRUE(g >= 45 && g <= 77) << testing::PrintToString(text);
      }
      if (length == 12 && !(text[0] >= '0' && text[0] <= '9')) {
        EXPECT_EQ(kavrel::Ean13(text), "");
      }
    }
  }
}

// A leading "0" chooses the all-odd pattern and adds nothing to the sum, so
// EAN-13 of "0" and eleven characters is UPC-A of the eleven.
TEST(UpcEan, Ean13WithLeadingZeroIsUpcA) {
  std::mt19937 rng(13);
  for (bool digits_only : {true, false}) {
    for (int round = 0; round < 500; ++round) {
      const std::string eleven = RandomText(rng, 11, digits_only);
      EXPECT_EQ(kavrel::Ean13("0" + eleven), kavrel::UpcA(eleven)) << testing::PrintToString(eleven);
    }
  }
}

// The parity of the six UPC-E glyphs carries the check value; it must be the
// check glyph that UPC-A draws for the expansion.
TEST(UpcEan, UpcEParityCarriesTheCheckOfTheExpansion) {
  using kavrel::upcean::UpcEParityPatterns;
  std::mt19937 rng(6);
  for (int round = 0; round < 1000; ++round) {
    const std::string six = RandomText(rng, 6, true);
    const std::string upce = kavrel::UpcE(six);
    ASSERT_EQ(upce.size(), 8u) << six;
    std::string pattern;
    for (std::size_t k = 1; k <= 6; ++k) {
      const char g = upce[k];
      ASSERT_TRUE((g >= '0' && g <= '9') || (g >= 'D' && g <= 'M')) << six;
      pattern += g <= '9' ? 'O' : 'E';
      EXPECT_EQ((g <= '9' ? g - '0' : g - 'D'), six[k - 1] - '0') << six;
    }
    const kavrel::upcean::UpcEExpansion e = kavrel::upcean::UpcEExpand(six);
    const std::string upca = kavrel::UpcA(kavrel::upcean::View(e));
    ASSERT_EQ(upca.size(), 15u) << six;
    const int upca_check = upca[13] - ':';
    EXPECT_EQ(pattern, UpcEParityPatterns[static_cast<std::size_t>(upca_check)]) << six;
  }
}

}  // namespace
