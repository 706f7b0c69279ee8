// SPDX-License-Identifier: Apache-2.0
// Data Matrix ECC 200: the codewords of each encodation scheme, the worked
// example of ISO/IEC 16022, the choice of size, and what is refused. The
// decode tests read the symbols back with zxing-cpp and libdmtx.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrel/datamatrix.hpp"
#include "kavrel/symbology.hpp"

namespace {

using kavrel::DataMatrixOptions;
using kavrel::EncodeDataMatrix;
using Codewords = std::vector<std::uint8_t>;

// ISO/IEC 16022's worked example: "123456" in ASCII digit pairs, 10x10.
TEST(DataMatrix, TheWorkedExample) {
  const kavrel::DataMatrixSymbol s = EncodeDataMatrix("123456");
  ASSERT_TRUE(s.ok()) << s.refusal;
  EXPECT_EQ(s.codewords, (Codewords{142, 164, 186}));
  EXPECT_EQ(s.rows, 10);
  EXPECT_EQ(s.columns, 10);
  // The finder: solid left and bottom edges, alternating top and right.
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_TRUE(s.matrix.dark(0, i));
    EXPECT_TRUE(s.matrix.dark(i, 9));
    EXPECT_EQ(s.matrix.dark(i, 0), i % 2 == 0);
    EXPECT_EQ(s.matrix.dark(9, i), i % 2 == 1);
  }
}

// A table per scheme: each text needs the scheme, and its codewords are
// worked out by hand from the standard's tables.
TEST(DataMatrix, CodewordsOfEachScheme) {
  struct Case {
    const char* name;
    std::string text;
    Codewords codewords;
  };
  const Case cases[] = {
      // ASCII: a character is its code + 1, two digits 130 + their value,
      // a byte of 128 to 255 the Upper Shift 235 and its code - 127.
      {"ASCII", "Aa", {66, 98}},
      {"ASCII digit pairs", "12345678", {142, 164, 186, 208}},
      {"ASCII upper shift", "\xE9", {235, 106}},
      // C40: latch 230, triples 1600 v1 + 40 v2 + v3 + 1 in two codewords,
      // unlatch 254. A I M are 14 22 26: 23307 = 91 * 256 + 11.
      {"C40", "AIMAIMAIM", {230, 91, 11, 91, 11, 91, 11, 254}},
      // C40 shift 2 for '.': values 1 13 (".") and 14 ("A"). Ten values do not
      // end a triple: the first "A" in ASCII, then three triples that fill
      // 14x14 exactly, without the unlatch. "IMA" is 36255 = 141 * 256 + 159.
      {"C40 with a shift", "AIMAIMA.A", {66, 230, 141, 159, 141, 159, 8, 87}},
      // Text: the same values for lower case; latch 239.
      {"Text", "aimaimaim", {239, 91, 11, 91, 11, 91, 11, 254}},
      // X12: latch 238; CR * > are 0 1 2. "A*>" is 14 1 2: 22443 = 87 * 256 + 171.
      {"X12", "A*>A*>A*>A*>", {238, 87, 171, 87, 171, 87, 171, 87, 171, 254}},
      // EDIFACT: latch 240, four 6-bit values in three codewords. ".A.B" is
      // 101110 000001 101110 000010: 184 27 130; ".A." and the unlatch value
      // 31 are 184 27 159, and the last "B" is ASCII.
      {"EDIFACT", ".A.B.A.B.A.B.A.B", {240, 184, 27, 130, 184, 27, 130, 184, 27, 130, 184, 27, 159, 67}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kavrel::DataMatrixSymbol s = EncodeDataMatrix(c.text);
    ASSERT_TRUE(s.ok()) << s.refusal;
    EXPECT_EQ(s.codewords, c.codewords);
  }
}

// Base 256: latch 231, the length, the bytes; every one of them randomised
// by its position p (from 1): (v + 149 p mod 255 + 1) mod 256.
TEST(DataMatrix, BaseTwoFiftySixIsRandomised) {
  const std::string bytes = "\xE9\xE8\xE7\xE6\xE5";
  const kavrel::DataMatrixSymbol s = EncodeDataMatrix(bytes);
  ASSERT_TRUE(s.ok());
  Codewords expected = {231};
  std::vector<unsigned> plain = {5};
  for (char c : bytes) plain.push_back(static_cast<unsigned char>(c));
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const unsigned p = static_cast<unsigned>(i + 2);
    expected.push_back(static_cast<std::uint8_t>((plain[i] + 149 * p % 255 + 1) % 256));
  }
  EXPECT_EQ(s.codewords, expected);
  // A segment of 250 bytes or more has a length field of two bytes.
  const kavrel::DataMatrixSymbol longer = EncodeDataMatrix(std::string(300, '\xB1'));
  ASSERT_TRUE(longer.ok());
  EXPECT_EQ(longer.codewords.size(), 1u + 2 + 300);
}

// The shortest path beats switching greedily: digits inside a C40 run stay
// in C40 when leaving costs more, and a short run is not worth a latch.
TEST(DataMatrix, FewestCodewords) {
  struct Case {
    std::string text;
    std::size_t codewords;
  };
  const Case cases[] = {
      {"ABC", 3},        // a latch and an unlatch cost more than they save
      {"ABCDEF", 5},     // C40: latch and 2 triples fill 12x12 without the unlatch
      {"ABCDEFGHI", 8},  // latch, 3 triples, unlatch
      {"ABCDEFGHIJKL", 10},
      {"AB12CD34EF56GH", 11},  // C40 throughout: 14 values in 5 triples, padded, and the unlatch
      {"0123456789012345", 8},
      {"http://www.example.com/abc", 0},  // whatever it is, decoders read it (decode tests); not more than ASCII
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const kavrel::DataMatrixSymbol s = EncodeDataMatrix(c.text);
    ASSERT_TRUE(s.ok());
    if (c.codewords > 0) {
      EXPECT_EQ(s.codewords.size(), c.codewords);
    } else {
      EXPECT_LE(s.codewords.size(), c.text.size());
    }
  }
}

TEST(DataMatrix, SizesSquareRectangularDmreAndForced) {
  struct Case {
    std::string text;
    DataMatrixOptions options;
    int rows, columns;
  };
  const std::string t16 = "ABCDEFGHIJKLMNOPQRST";  // 16 codewords of C40
  const Case cases[] = {
      {t16, {}, 18, 18},
      {t16, {.rectangular = true}, 12, 26},  // 16 codewords in fewer modules than 18x18
      // 22 codewords: 20x20 has fewer modules than 12x36.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {.rectangular = true}, 20, 20},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", {.dmre = true}, 8, 64},  // 24 codewords
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", {}, 22, 22},
      {t16, {.rows = 26, .columns = 26}, 26, 26},
      {t16, {.rows = 8, .columns = 48}, 8, 48},  // a DMRE size forced without dmre
      {t16, {.rows = 144, .columns = 144}, 144, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " " << c.rows << "x" << c.columns);
    const kavrel::DataMatrixSymbol s = EncodeDataMatrix(c.text, c.options);
    ASSERT_TRUE(s.ok()) << s.refusal;
    EXPECT_EQ(s.rows, c.rows);
    EXPECT_EQ(s.columns, c.columns);
    EXPECT_EQ(s.matrix.height(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(s.matrix.width(), static_cast<std::size_t>(c.columns));
  }
}

TEST(DataMatrix, Refusals) {
  struct Case {
    const char* name;
    std::string text;
    DataMatrixOptions options;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", {}, "empty"},
      {"too long", std::string(3117, '1'), {}, "1559 data codewords"},
      {"too long for the size", "ABCDEFGH", {.rows = 10, .columns = 10}, "10x10 holds 3"},
      {"no such size", "A", {.rows = 11, .columns = 11}, "no Data Matrix size is 11x11"},
      {"ECI out of range", "A", {.eci = 1000000}, "ECI"},
      {"Structured Append count", "A", {.append_position = 1, .append_count = 17}, "Structured Append"},
      {"Structured Append file id",
       "A",
       {.append_position = 2, .append_count = 2, .append_file_id = {0, 5}},
       "file id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kavrel::DataMatrixSymbol s = EncodeDataMatrix(c.text, c.options);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.refusal.find(c.says), std::string::npos) << s.refusal;
    EXPECT_TRUE(s.matrix.empty());
  }
  // The largest square holds 3116 digits, exactly.
  EXPECT_TRUE(EncodeDataMatrix(std::string(3116, '7')).ok());
  EXPECT_EQ(kavrel::DataMatrix(""), "");
  EXPECT_EQ(kavrel::LayOutMatrixGlyphs(144, 144, kavrel::kDataMatrixQuiet)->glyphs, kavrel::kDataMatrixMaxGlyphs);
}

// The headers: ECI 241 and its designator (26, UTF-8, is 27), Structured
// Append 233 with position and count in one codeword and the file id, the
// macros 05 and 06 as one codeword for their header and trailer.
TEST(DataMatrix, EciStructuredAppendAndMacros) {
  EXPECT_EQ(EncodeDataMatrix("\xC3\xA9", {.eci = 26}).codewords, (Codewords{241, 27, 235, 68, 235, 42}));
  EXPECT_EQ(EncodeDataMatrix("A", {.eci = 900}).codewords, (Codewords{241, 131, 12, 66}));
  EXPECT_EQ(EncodeDataMatrix("A", {.eci = 100000}).codewords, (Codewords{241, 193, 76, 52, 66}));
  EXPECT_EQ(EncodeDataMatrix("AB", {.append_position = 2, .append_count = 3, .append_file_id = {17, 254}}).codewords,
            (Codewords{233, 0x1E, 17, 254, 66, 67}));
  EXPECT_EQ(EncodeDataMatrix("[)>\x1E"
                             "05\x1D"
                             "12\x1E\x04")
                .codewords,
            (Codewords{236, 142}));
  EXPECT_EQ(EncodeDataMatrix("[)>\x1E"
                             "06\x1D"
                             "12\x1E\x04")
                .codewords,
            (Codewords{237, 142}));
  // Without the trailer it is data like any other.
  EXPECT_NE(EncodeDataMatrix("[)>\x1E"
                             "05\x1D"
                             "12")
                .codewords.front(),
            236);
}

TEST(Gs1DataMatrix, FnclFirstAndSeparators) {
  // (01) and (17) have predefined lengths; (10) does not, but it is last.
  const kavrel::DataMatrixSymbol s = kavrel::EncodeGs1DataMatrix("(01)09501101530003(17)270101(10)ABC123");
  ASSERT_TRUE(s.ok()) << s.refusal;
  ASSERT_FALSE(s.codewords.empty());
  EXPECT_EQ(s.codewords.front(), 232);
  EXPECT_EQ(std::count(s.codewords.begin(), s.codewords.end(), 232), 1);
  // (10) before (17): a GS (FNC1) after its data.
  const kavrel::DataMatrixSymbol gs = kavrel::EncodeGs1DataMatrix("(01)09501101530003(10)ABC123(17)270101");
  ASSERT_TRUE(gs.ok());
  EXPECT_EQ(std::count(gs.codewords.begin(), gs.codewords.end(), 232), 2);
  EXPECT_FALSE(kavrel::EncodeGs1DataMatrix("(01)09501101530004").ok());
  EXPECT_NE(kavrel::EncodeGs1DataMatrix("(01)09501101530004").refusal.find("check digit"), std::string::npos);
  EXPECT_FALSE(kavrel::EncodeGs1DataMatrix("(01)09501101530003", {.eci = 26}).ok());
}

}  // namespace
