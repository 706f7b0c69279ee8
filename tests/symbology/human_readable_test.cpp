// SPDX-License-Identifier: Apache-2.0
// The human-readable text of every row: the worked examples of each, short
// forms and full codes, add-ons, ISBN-10 and ISBN-13, and the check digit.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "kavrel/symbology.hpp"

namespace {

using kavrel::EncodeOptions;
using kavrel::HumanReadableText;
using kavrel::Symbology;

// Runs texts through the encoder and compares the human-readable strings that come back. Each row
// of a table goes through Encode, and its line, above and addon fields are checked one by one. The
// other tests call HumanReadableLine, which takes the symbology as a plain number and gives a
// single string, and CheckDigitOf, where an empty string means no answer. The last test feeds
// seeded random texts to HumanReadableLine and checks only the length of what returns.
struct LineCase {
  const char* name;
  Symbology symbology;
  std::string_view text;
  EncodeOptions options;
  // Fields a row does not name keep their default and are compared too, so a row without .above
  // also demands that nothing is printed above.
  HumanReadableText expect;
};

// Two rows worked through: UPC-E 425261 ends in 1, so it expands to 0 42 1 0000 526, whose
// weighted sum is 46 and check digit 4. Interleaved 2 of 5 needs an even number of digits: 123456
// gains check digit 5, which makes seven, so a 0 goes in front and 01234565 results.
const LineCase kCases[] = {
    {"EAN-13 short", Symbology::kEan13, "400638133393", {}, {.line = "4 006381 333931"}},
    {"EAN-13 full", Symbology::kEan13, "4006381333931", {.full_code = true}, {.line = "4 006381 333931"}},
    {"EAN-13 add-on", Symbology::kEan13, "400638133393", {.addon = "12"}, {.line = "4 006381 333931", .addon = "12"}},
    {"EAN-8 short", Symbology::kEan8, "5512345", {}, {.line = "5512 3457"}},
    {"EAN-8 full", Symbology::kEan8, "55123457", {.full_code = true}, {.line = "5512 3457"}},
    {"UPC-A short", Symbology::kUpcA, "03600029145", {}, {.line = "0 36000 29145 2"}},
    {"UPC-A full, add-on",
     Symbology::kUpcA,
     "036000291452",
     {.full_code = true, .addon = "54321"},
     {.line = "0 36000 29145 2", .addon = "54321"}},
    {"UPC-E six digits", Symbology::kUpcE, "425261", {}, {.line = "0 425261 4"}},
    {"UPC-E from UPC-A", Symbology::kUpcE, "04210000526", {.full_code = true}, {.line = "0 425261 4"}},
    {"UPC-E from UPC-A with check", Symbology::kUpcE, "042100005264", {.full_code = true}, {.line = "0 425261 4"}},
    {"ITF-14 13 digits", Symbology::kItf14, "1540014128876", {}, {.line = "1 54 00141 28876 3"}},
    {"ITF-14 14 digits", Symbology::kItf14, "15400141288763", {}, {.line = "1 54 00141 28876 3"}},
    {"EAN-5 alone", Symbology::kEan5, "52495", {}, {.addon = "52495"}},
    {"ISBN-10", Symbology::kIsbn, "0-201-37962-7", {}, {.line = "9 780201 379624", .above = "ISBN 978-0-201-37962-4"}},
    {"ISBN-13", Symbology::kIsbn, "9780201379624", {}, {.line = "9 780201 379624", .above = "ISBN 978-0-201-37962-4"}},
    {"ISBN 4-digit registrant, add-on",
     Symbology::kIsbn,
     "0-8044-2957-X",
     {.addon = "51999"},
     {.line = "9 780804 429573", .above = "ISBN 978-0-8044-2957-3", .addon = "51999"}},
    {"ISBN outside the known ranges",
     Symbology::kIsbn,
     "978-3-16-148410-0",
     {},
     {.line = "9 783161 484100", .above = "ISBN 9783161484100"}},
    {"ISSN", Symbology::kIssn, "0317-8471", {}, {.line = "9 770317 847001", .above = "ISSN 0317-8471"}},
    {"ISSN check X",
     Symbology::kIssn,
     "2434-561X",
     {.variant = "05"},
     {.line = "9 772434 561051", .above = "ISSN 2434-561X"}},
    {"I2of5 with check", Symbology::kInter25, "1234567", {}, {.line = "12345670"}},
    {"I2of5 with check, leading zero", Symbology::kInter25, "123456", {}, {.line = "01234565"}},
    {"I2of5 without check", Symbology::kInter25, "12345", {.check = false}, {.line = "012345"}},
    {"Code 39", Symbology::kCode39, "CODE39", {}, {.line = "CODE39"}},
    {"Code 39 left out", Symbology::kCode39, "AB;C", {}, {.line = "ABC"}},
    {"Code 39 asterisks", Symbology::kCode39, "CODE39", {.asterisks = true}, {.line = "*CODE39*"}},
    {"Code 39 full ASCII check",
     Symbology::kCode39,
     "Code 39",
     {.full_ascii = true, .check = true},
     {.line = "Code 39L"}},  // C, +O, +D, +E, space, 3, 9: 236 mod 43 = 21, "L"
    {"Code 128 controls", Symbology::kCode128, "A\tB\x01", {}, {.line = "A\\tB\\x01"}},
    {"Codabar", Symbology::kCodabar, "40156", {}, {.line = "A40156+B"}},
    {"POSTNET", Symbology::kPostNet, "12345", {}, {.line = "123455"}},
    {"GS1-128", Symbology::kGs1128, "(01)09501101530003(10)ABC123", {}, {.line = "(01) 09501101530003 (10) ABC123"}},
};

TEST(HumanReadable, EveryRowsWorkedExamples) {
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const kavrel::EncodeResult r = kavrel::Encode(c.symbology, c.text, c.options);
    // A refused row ends the whole test here, so the rows after it do not run; a mismatch in the
    // fields below lets the loop go on.
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.human_readable.line, c.expect.line);
    EXPECT_EQ(r.human_readable.above, c.expect.above);
    EXPECT_EQ(r.human_readable.addon, c.expect.addon);
  }
}

// A wrong check digit is refused naming the right one: no line is made up.
TEST(HumanReadable, WrongCheckDigitGivesNoLine) {
  // With full_code the thirteenth digit is taken as the check digit; 400638133393 needs 1, not 2.
  const kavrel::EncodeResult r = kavrel::Encode(Symbology::kEan13, "4006381333932", {.full_code = true});
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.refusal.find("is 1"), std::string::npos) << r.refusal;
  EXPECT_EQ(r.human_readable, HumanReadableText{});
  // The string form has no refusal to return, so the same wrong digit shows as an empty line.
  EXPECT_EQ(kavrel::HumanReadableLine("4006381333932", 7), "");
}

TEST(HumanReadable, ExportLine) {
  EXPECT_EQ(kavrel::HumanReadableLine("400638133393", 7), "4 006381 333931");
  // For an ISBN the single string is the text above the bars, not the digits below them.
  EXPECT_EQ(kavrel::HumanReadableLine("0-201-37962-7", 13), "ISBN 978-0-201-37962-4");
  // Numbers outside the symbologies, below or above, give an empty line.
  EXPECT_EQ(kavrel::HumanReadableLine("400638133393", -1), "");
  EXPECT_EQ(kavrel::HumanReadableLine("400638133393", 99), "");
}

TEST(HumanReadable, CheckDigit) {
  // Weights 3 and 1 alternate from the last digit: the sum is 89, and 1 brings it to 90.
  EXPECT_EQ(kavrel::CheckDigitOf("400638133393"), "1");       // GTIN-13
  EXPECT_EQ(kavrel::CheckDigitOf("5512345"), "7");            // GTIN-8
  EXPECT_EQ(kavrel::CheckDigitOf("03600029145"), "2");        // GTIN-12
  EXPECT_EQ(kavrel::CheckDigitOf("1540014128876"), "3");      // GTIN-14
  EXPECT_EQ(kavrel::CheckDigitOf("00614141123456789"), "0");  // SSCC, GS1's example
  EXPECT_EQ(kavrel::CheckDigitOf(""), "");
  EXPECT_EQ(kavrel::CheckDigitOf("40063813339"), "0");  // 11 digits: a GTIN-12
  EXPECT_EQ(kavrel::CheckDigitOf("4006381333a3"), "");
  EXPECT_EQ(kavrel::CheckDigitOf("123456"), "");
}

// Any bytes through any row: a line or nothing, never longer than the
// export's bound.
TEST(HumanReadable, AnyBytesStayInTheBound) {
  std::mt19937 rng(26);
  // Drawn as int because the standard distribution is not defined for character types; a length of
  // 0 makes the empty text part of the run.
  std::uniform_int_distribution<int> byte(0, 255), length(0, 40);
  for (int i = 0; i < 3000; ++i) {
    std::string text(static_cast<std::size_t>(length(rng)), '\0');
    for (char& c : text) c = static_cast<char>(byte(rng));
    // Every third text becomes digits, so that numeric symbologies get input they may accept. The
    // cast to unsigned char keeps the remainder from going negative where char is signed: byte 200
    // gives '0'.
    if (i % 3 == 0)
      for (char& c : text) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    for (short s = 0; s < 16; ++s) {
      const std::string line = kavrel::HumanReadableLine(text, s);
      // The bound depends on the input length alone, so one value must hold for all 16 symbology
      // numbers tried.
      ASSERT_LE(line.size(), *kavrel::HumanReadableMaxBytes(text.size()));
    }
  }
}

}  // namespace
