// SPDX-License-Identifier: Apache-2.0
// The table of symbologies: what every row promises for any text, and what
// each encoder says beside its glyphs (refusals and notices).
#include "kavrel/symbology.hpp"
#include "kavrel/upcean.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kavrel/kavrel.hpp"

namespace {

using namespace std::string_literals;
using kavrel::EncodeOptions;
using kavrel::EncodeResult;
using kavrel::Notice;
using kavrel::NoticeKind;
using kavrel::Symbology;
using kavrel::SymbologyRow;

// Both ends of the length range count, so the empty text turns up too. The generator is taken by
// reference and moves on with each call; a copy would give the same text every time.
std::string RandomBytes(std::mt19937& rng, std::size_t max_length) {
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  // Drawn as int because the standard does not define this distribution for character types. The
  // cast below then makes a char of each value, zero bytes and bytes above 127 included.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string text(length(rng), '\0');
  for (char& c : text) c = static_cast<char>(byte(rng));
  return text;
}

// The options a row reads, every combination.
std::vector<EncodeOptions> OptionsOf(const SymbologyRow& row) {
  // One element holding the default options, so a row that reads no option still gets one pass.
  std::vector<EncodeOptions> all = {{}};
  // Replaces the default element. Check is set outright both ways here, and the cases below cover
  // what an encoder does when it is left unset.
  if (row.options & kavrel::kCheckOption) all = {{.check = false}, {.check = true}};
  if (row.options & kavrel::kFullAsciiOption) {
    // The size is taken before the loop because the body appends. Testing against all.size() would
    // visit the new elements as well and never end.
    const std::size_t n = all.size();
    for (std::size_t i = 0; i < n; ++i) {
      // A copy, since push_back may move the elements and leave a reference dangling.
      EncodeOptions o = all[i];
      o.full_ascii = true;
      all.push_back(o);
    }
  }
  // One entry with neither option, two with either alone, four with both.
  return all;
}

// For every row and random texts of any bytes (digits favoured, so that the
// UPC/EAN rows accept some): the glyphs fit the row's bound, a refused text
// draws nothing and an accepted one only glyphs its font has (error triples
// aside, which a notice reports), and the row is found by its name.
TEST(Symbologies, EveryRowKeepsItsPromises) {
  // The fixed seed makes a failure repeat from run to run. All rows draw from this one generator,
  // so a new row or a changed round count gives the rows after it other texts.
  std::mt19937 rng(2024);
  for (const SymbologyRow& row : kavrel::Symbologies()) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.encode, nullptr);
    // Fatal, because the bound is called through this pointer in the loop below.
    ASSERT_NE(row.max_glyphs, nullptr);
    // A two-dimensional row draws a matrix, a linear one a pattern.
    ASSERT_EQ(row.draw == nullptr, row.two_dimensional());
    // Addresses are compared, so the lookup must return the table's own row and not an equal copy,
    // and two rows sharing a name could not both pass. The loop variable has to stay a reference
    // for this to hold.
    EXPECT_EQ(kavrel::FindSymbology(row.name), &row);
    EXPECT_EQ(&kavrel::RowOf(row.symbology), &row);
    for (const EncodeOptions& options : OptionsOf(row)) {
      for (int round = 0; round < 300; ++round) {
        std::string text = RandomBytes(rng, 20);
        // Even rounds turn each byte into a digit. The unsigned cast matters where char is signed:
        // byte 233 gives 233 % 10 = 3 and so '3', while as -23 it would leave -3 and give '-'.
        if (round % 2 == 0)
          for (char& c : text) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
        // Every third round is cut to at most 12 characters, so every sixth is a short text of
        // digits alone, near the fixed lengths of the UPC/EAN rows. The min keeps resize from
        // padding shorter texts with zero bytes.
        if (round % 3 == 0) text.resize(std::min<std::size_t>(text.size(), 12));
        SCOPED_TRACE(::testing::PrintToString(text));
        const EncodeResult r = kavrel::Encode(row, text, options);
        // The bound depends on the length alone and is checked before the refusal test, so it
        // covers refused texts too. It must have a value for every length up to 20, as it is
        // dereferenced unchecked.
        EXPECT_LE(r.glyphs.size(), *row.max_glyphs(text.size()));
        if (!r.ok()) {
          EXPECT_EQ(r.glyphs, "");
          EXPECT_TRUE(r.notices.empty());
          continue;
        }
        bool triples = false;
        // Gathered over the whole list, since the error triple may stand beside other notices.
        for (const Notice& n : r.notices) triples |= n.kind == NoticeKind::kErrorTriple;
        if (row.two_dimensional()) {
          // The lines of "Kavrel Matrix", the symbol inside its quiet zone.
          const std::optional<kavrel::Matrix> m = kavrel::MatrixFromGlyphs(r.glyphs);
          // Fatal, as the matrix is dereferenced on the next line.
          ASSERT_TRUE(m) << r.glyphs;
          // The width takes in the margin on both sides, so with a left margin of 2 it must be at
          // least 2 x 2 + 8 = 12.
          EXPECT_GE(m->width(), 2u * static_cast<unsigned>(row.quiet.left) + 8);
        } else if (!triples) {
          EXPECT_TRUE(kavrel::DrawPattern(row.symbology, r.glyphs).ok()) << r.glyphs;
        }
      }
    }
  }
}

// What the encoders say: a row per case, with the glyphs and notices expected.
TEST(Symbologies, RefusalsAndNotices) {
  struct Case {
    const char* name;
    Symbology symbology;
    // A std::string and not a C string, so that a text can hold zero bytes: "A\0"s has two
    // characters.
    std::string text;
    EncodeOptions options = {};
    std::string glyphs;
    // In the order the encoder gives them, as they are compared index by index.
    std::vector<Notice> notices = {};
    // Left empty, it means that the text must be accepted.
    std::string refusal = {};  // a part of the reason
  };
  // The position is that of the first character left out, counted from 0. The count takes in every
  // one, but the characters are named once each: "x-x" gives position 0, count 3 and "x-".
  const auto left_out = [](std::size_t at, std::size_t count, std::string chars) {
    return Notice{.kind = NoticeKind::kLeftOut, .position = at, .count = count, .characters = std::move(chars)};
  };
  // The encoder still draws its frame in these cases, such as "*0*" for POSTNET and "**" for Code
  // 39, so this is a notice and no refusal.
  const Notice no_data{.kind = NoticeKind::kNoData};
  // Where a row's glyphs come from a call such as kavrel::UpcE, it checks that the table draws
  // what that function draws; literals pin the glyphs themselves. POSTNET's last digit brings the
  // sum to a multiple of 10: 1+2+3+4+5 = 15 takes a 5. UPC-E 120453 and 120450 both stand for
  // 01200000045, hence the notice. Literals are split after \0 where a digit follows, since "\05"
  // would be read as a single octal escape.
  const Case cases[] = {
      {.name = "POSTNET as it stands", .symbology = Symbology::kPostNet, .text = "12345", .glyphs = "*123455*"},
      {.name = "POSTNET hyphen left out",
       .symbology = Symbology::kPostNet,
       .text = "12345-6789",
       .glyphs = "*1234567895*",
       .notices = {left_out(5, 1, "-")}},
      {.name = "POSTNET without digits",
       .symbology = Symbology::kPostNet,
       .text = "x-x",
       .glyphs = "*0*",
       .notices = {left_out(0, 3, "x-"), no_data}},
      {.name = "POSTNET empty", .symbology = Symbology::kPostNet, .text = "", .glyphs = "*0*", .notices = {no_data}},
      {.name = "Codabar lower case left out",
       .symbology = Symbology::kCodabar,
       .text = "1a2\xE9",
       .glyphs = "A12:B",
       .notices = {left_out(1, 2, "a\xE9")}},
      {.name = "Codabar start/stop letters inside the data",
       .symbology = Symbology::kCodabar,
       .text = "4A0B1A",
       .glyphs = kavrel::Codabar("4A0B1A"),
       .notices = {{.kind = NoticeKind::kStopInData, .position = 1, .count = 3, .characters = "AB"}}},
      // Drawn as the export draws it, with the canonical form named: 910706
      // stands for UPC-A 09107000006, which compresses to 910764.
      {.name = "UPC-E not zero-suppressed",
       .symbology = Symbology::kUpcE,
       .text = "910706",
       .glyphs = kavrel::UpcE("910706"),
       .notices = {{.kind = NoticeKind::kNotZeroSuppressed, .position = 0, .count = 6, .characters = "910764"}}},
      {.name = "UPC-E rule 3 where rule 0-2 fits",
       .symbology = Symbology::kUpcE,
       .text = "120453",
       .glyphs = kavrel::UpcE("120453"),
       .notices = {{.kind = NoticeKind::kNotZeroSuppressed, .position = 0, .count = 6, .characters = "120450"}}},
      {.name = "UPC-E canonical", .symbology = Symbology::kUpcE, .text = "910764", .glyphs = kavrel::UpcE("910764")},
      {.name = "Code 39 native leaves out lower case",
       .symbology = Symbology::kCode39,
       .text = "AbcA",
       .glyphs = "*AA*",
       .notices = {left_out(1, 2, "bc")}},
      {.name = "Code 39 nothing native",
       .symbology = Symbology::kCode39,
       .text = "abc",
       .glyphs = "**",
       .notices = {left_out(0, 3, "abc"), no_data}},
      {.name = "Code 39 full ASCII leaves out byte 233",
       .symbology = Symbology::kCode39,
       .text = "a\xE9",
       .options = {.full_ascii = true},
       .glyphs = "*+A*",
       .notices = {left_out(1, 1, "\xE9")}},
      {.name = "Code 39 full ASCII draws a zero byte",
       .symbology = Symbology::kCode39,
       .text = "\0"s,
       .options = {.full_ascii = true},
       .glyphs = "*%U*"},
      {.name = "Code 39 check without full ASCII",
       .symbology = Symbology::kCode39,
       .text = "AB",
       .options = {.check = true},
       .glyphs = "",
       .refusal = "full ASCII"},
      {.name = "I2of5 check by default", .symbology = Symbology::kInter25, .text = "1234567", .glyphs = "a3D5R4Q!_b"},
      {.name = "I2of5 cut short",
       .symbology = Symbology::kInter25,
       .text = "12a4",
       .options = {.check = false},
       .glyphs = "a3D",
       .notices = {{.kind = NoticeKind::kCutShort, .position = 2, .count = 2, .characters = "a"}}},
      {.name = "I2of5 cut short, the check shifts the pairs",
       .symbology = Symbology::kInter25,
       .text = "12a4",
       .glyphs = "a*J",
       .notices = {{.kind = NoticeKind::kCutShort, .position = 2, .count = 3, .characters = "a"}}},
      {.name = "I2of5 no digit drawn",
       .symbology = Symbology::kInter25,
       .text = "ABCD",
       .glyphs = "a",
       .notices = {{.kind = NoticeKind::kCutShort, .position = 0, .count = 4, .characters = "A"}, no_data}},
      {.name = "UPC-A with a letter",
       .symbology = Symbology::kUpcA,
       .text = "1234567890X",
       .glyphs = kavrel::UpcA("1234567890X"),
       .notices = {{.kind = NoticeKind::kNotDigits, .position = 10, .count = 1, .characters = "X"}}},
      {.name = "UPC-A of the wrong length",
       .symbology = Symbology::kUpcA,
       .text = "123",
       .glyphs = "",
       .refusal = "UPC-A takes 11 characters (got 3)"},
      {.name = "EAN-13 first character no digit",
       .symbology = Symbology::kEan13,
       .text = "X23456789012",
       .glyphs = "",
       .refusal = "the first a digit"},
      {.name = "EAN-8 as it stands", .symbology = Symbology::kEan8, .text = "9638507", .glyphs = ".9638/?:A>."},
      {.name = "Code 128 as it stands",
       .symbology = Symbology::kCode128,
       .text = "ABC",
       .glyphs = kavrel::Code128("ABC")},
      {.name = "Code 128 empty",
       .symbology = Symbology::kCode128,
       .text = "",
       .glyphs = kavrel::Code128(""),
       .notices = {no_data}},
      {.name = "Code 128 plan without start",
       .symbology = Symbology::kCode128,
       .text = "/ABC",
       .glyphs = kavrel::Code128("/ABC"),
       .notices = {{.kind = NoticeKind::kNoStart}}},
      {.name = "Code 128 plan with an error triple",
       .symbology = Symbology::kCode128,
       .text = "/h\xE9",
       .glyphs = kavrel::Code128("/h\xE9"),
       .notices = {{.kind = NoticeKind::kErrorTriple, .position = 3, .count = 1, .characters = "b"}}},
      {.name = "Code 128 plan of controls only",
       .symbology = Symbology::kCode128,
       .text = "/h/c",
       .glyphs = kavrel::Code128("/h/c"),
       .notices = {no_data}},
      {.name = "Code 128 zero byte",
       .symbology = Symbology::kCode128,
       .text = "A\0"s,
       .glyphs = "",
       .refusal = "zero byte"},
      // A zero byte is a character the other symbologies cannot draw.
      {.name = "POSTNET zero byte left out",
       .symbology = Symbology::kPostNet,
       .text = "4\0"
               "5"s,
       .glyphs = "*451*",
       .notices = {left_out(1, 1, "\0"s)}},
      {.name = "Codabar zero byte left out",
       .symbology = Symbology::kCodabar,
       .text = "\0"
               "1"s,
       .glyphs = kavrel::Codabar("1"),
       .notices = {left_out(0, 1, "\0"s)}},
      {.name = "I2of5 zero byte ends the encoding",
       .symbology = Symbology::kInter25,
       .text = "12\0"
               "4"s,
       .options = {.check = false},
       .glyphs = "a3D",
       .notices = {{.kind = NoticeKind::kCutShort, .position = 2, .count = 2, .characters = "\0"s}}},
      {.name = "UPC-E zero byte keeps its place",
       .symbology = Symbology::kUpcE,
       .text = "42\0"
               "261"s,
       .glyphs = kavrel::UpcE("42\0"
                              "261"s),
       .notices = {{.kind = NoticeKind::kNotDigits, .position = 2, .count = 1, .characters = "\0"s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodeResult r = kavrel::Encode(c.symbology, c.text, c.options);
    EXPECT_EQ(r.glyphs, c.glyphs);
    EXPECT_EQ(r.ok(), c.refusal.empty());
    // Without this guard an accepted row would search for an empty piece, which find always
    // reports at 0, and the check would say nothing.
    if (!c.refusal.empty()) {
      EXPECT_NE(r.refusal.find(c.refusal), std::string::npos) << r.refusal;
    }
    // Fatal, because the loop indexes both lists by the expected size. A wrong count therefore
    // ends the test and the later cases do not run. For refused rows it also demands that no
    // notice comes with the refusal.
    ASSERT_EQ(r.notices.size(), c.notices.size());
    for (std::size_t i = 0; i < c.notices.size(); ++i) {
      EXPECT_EQ(r.notices[i], c.notices[i]) << kavrel::Describe(r.notices[i]);
      // Each kind of notice in the table must also have words for the user.
      EXPECT_FALSE(kavrel::Describe(r.notices[i]).empty());
    }
  }
}

}  // namespace
