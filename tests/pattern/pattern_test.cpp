// SPDX-License-Identifier: Apache-2.0
// Patterns: what each glyph and each glyph string draws, checked for
// structure, for errors, and element by element against zint, an independent
// encoder.
#include <gtest/gtest.h>

#include <stdexcept>
#include <optional>
#include <string>

#include "kavrel/pattern.hpp"
#include "kavrel/symbology.hpp"
#include "peers/zint.hpp"

namespace {

using kavrel::DrawGlyph;
using kavrel::DrawPattern;
using kavrel::Ink;
using kavrel::Pattern;
using kavrel::PatternResult;
using kavrel::Symbology;

Pattern Draw(Symbology s, std::string_view glyphs, int wide = 3) {
  const PatternResult r = DrawPattern(s, glyphs, {.wide = wide});
  EXPECT_TRUE(r.ok()) << "glyph " << int(r.error ? r.error->glyph : 0) << " at " << (r.error ? r.error->position : 0);
  return r.pattern;
}

std::size_t CountInk(const Pattern& p, Ink ink) {
  std::size_t n = 0;
  for (const auto& e : p.elements) n += e.ink == ink;
  return n;
}

// Sizes that each symbology's structure fixes: Code 128 symbols are 11
// modules and the stop 13; an EAN-13 or UPC-A symbol is 95 modules, EAN-8 67,
// UPC-E 51; a Code 39 character is 13 modules at wide 2 (3 wide of 9, one gap).
TEST(Pattern, StructuralSizes) {
  struct Case {
    const char* name;
    Symbology symbology;
    std::string glyphs;
    int wide;
    std::size_t modules, bars;
  };
  const Case cases[] = {
      {.name = "Code 128 ABC",
       .symbology = Symbology::kCode128,
       .glyphs = "%\"$!#'#!'##%f%f')!1",
       .wide = 3,
       .modules = 11 * 5 + 13,
       .bars = 3 * 5 + 4},
      {.name = "Code 128 A1234",
       .symbology = Symbology::kCode128,
       .glyphs = "%\"$!#'!)-!f*#!'!-#')!1",
       .wide = 3,
       .modules = 11 * 6 + 13,
       .bars = 3 * 6 + 4},
      {.name = "EAN-13",
       .symbology = Symbology::kEan13,
       .glyphs = ".0D63LE/===C=;.",
       .wide = 3,
       .modules = 95,
       .bars = 30},
      {.name = "UPC-A",
       .symbology = Symbology::kUpcA,
       .glyphs = ".036000/<C;>?<.",
       .wide = 3,
       .modules = 95,
       .bars = 30},
      {.name = "EAN-8", .symbology = Symbology::kEan8, .glyphs = ".9638/?:A>.", .wide = 3, .modules = 67, .bars = 22},
      {.name = "UPC-E", .symbology = Symbology::kUpcE, .glyphs = ".H2IF61-", .wide = 3, .modules = 51, .bars = 17},
      {.name = "Code 39 at wide 2",
       .symbology = Symbology::kCode39,
       .glyphs = "*CODE39*",
       .wide = 2,
       .modules = 8 * 13 - 1,
       .bars = 8 * 5},
      {.name = "Code 39 at wide 3",
       .symbology = Symbology::kCode39,
       .glyphs = "*,*",
       .wide = 3,
       .modules = 3 * 16 - 1,
       .bars = 3 * 5},
      {.name = "Interleaved 2 of 5",
       .symbology = Symbology::kInter25,
       .glyphs = "a3D5R4Q!_b",
       .wide = 3,
       .modules = 4 + 4 * 2 * (2 * 3 + 3) + 5,
       .bars = 2 + 4 * 5 + 2},
      {.name = "Codabar",
       .symbology = Symbology::kCodabar,
       .glyphs = "A1239B",
       .wide = 2,
       .modules = 10 + 4 * 9 + 10 + 5,
       .bars = 6 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pattern p = Draw(c.symbology, c.glyphs, c.wide);
    EXPECT_EQ(p.modules(), c.modules);
    EXPECT_EQ(CountInk(p, Ink::kBar), c.bars);
    ASSERT_FALSE(p.elements.empty());
    EXPECT_EQ(p.elements.front().ink, Ink::kBar);
    EXPECT_EQ(p.elements.back().ink, Ink::kBar);
    for (std::size_t i = 1; i < p.elements.size(); ++i) EXPECT_NE(p.elements[i].ink, p.elements[i - 1].ink);
  }
}

// POSTNET: five bars per digit, two of them full; one full bar per frame.
TEST(Pattern, PostNetBars) {
  const Pattern p = Draw(Symbology::kPostNet, "*123455*");
  EXPECT_EQ(CountInk(p, Ink::kBar), 2 + 2 * 6u);
  EXPECT_EQ(CountInk(p, Ink::kHalfBar), 3 * 6u);
  EXPECT_EQ(p.modules(), 2 * (2 + 5 * 6u) - 1);
  // Digit 1 is 00011: half, half, half, full, full.
  EXPECT_EQ(p.ToModuleString().substr(0, 12), "10h0h0h01010");
}

// A glyph that the font does not draw is an error at its position, never a gap.
TEST(Pattern, UnknownGlyphs) {
  struct Case {
    const char* name;
    Symbology symbology;
    std::string glyphs;
    std::size_t position;
  };
  const Case cases[] = {
      {"Code 128 error triple", Symbology::kCode128, "%\"$?b?#')!1", 3},
      {"Code 128 code 38 (bar 2 space 2 is f)", Symbology::kCode128, "%&", 1},
      {"Code 128 bar 3 space 4", Symbology::kCode128, ",", 0},
      {"Code 128 bar 4 space 4", Symbology::kCode128, "!0", 1},
      {"Code 128 byte 200", Symbology::kCode128, "!\xC8", 1},
      {"I2of5 first glyph of three wide bars", Symbology::kInter25, "a6", 1},
      {"I2of5 code 56", Symbology::kInter25, "a8", 1},
      {"I2of5 code 62", Symbology::kInter25, "a>", 1},
      {"I2of5 code 64", Symbology::kInter25, "a@", 1},
      {"I2of5 second glyph code 86", Symbology::kInter25, "a3V", 2},
      {"I2of5 code 96", Symbology::kInter25, "a3`", 2},
      {"I2of5 below the pairs", Symbology::kInter25, "a ", 1},
      {"I2of5 c", Symbology::kInter25, "a3Dc", 3},
      {"Code 39 lower case", Symbology::kCode39, "*Aa*", 2},
      {"Code 39 #", Symbology::kCode39, "#", 0},
      {"Codabar E", Symbology::kCodabar, "A12E", 3},
      {"Codabar lower case", Symbology::kCodabar, "a", 0},
      {"UPC/EAN P, above the add-on delineator", Symbology::kEan13, ".0P", 2},
      {"UPC/EAN plus, below the add-on gap", Symbology::kUpcA, "+", 0},
      {"POSTNET letter", Symbology::kPostNet, "*1a*", 2},
      {"POSTNET zero byte", Symbology::kPostNet, std::string("*1\0*", 4), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PatternResult r = DrawPattern(c.symbology, c.glyphs);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->position, c.position);
    EXPECT_EQ(r.error->glyph, static_cast<unsigned char>(c.glyphs[c.position]));
    EXPECT_TRUE(r.pattern.elements.empty());
  }
}

TEST(Pattern, EmptyAndWide) {
  EXPECT_TRUE(DrawPattern(Symbology::kCode39, "").ok());
  EXPECT_EQ(DrawPattern(Symbology::kCode39, "").pattern.modules(), 0u);
  EXPECT_THROW(DrawPattern(Symbology::kCode39, "*", {.wide = 1}), std::invalid_argument);
  EXPECT_THROW(DrawPattern(Symbology::kCodabar, "A", {.wide = 4}), std::invalid_argument);
  // The wide option changes only the symbologies with wide elements.
  EXPECT_EQ(Draw(Symbology::kCode128, "%\"$", 2), Draw(Symbology::kCode128, "%\"$", 3));
  EXPECT_EQ(Draw(Symbology::kInter25, "a#Ob", 2).modules() + 5, Draw(Symbology::kInter25, "a#Ob", 3).modules());
}

// One glyph keeps the spaces at its ends: the leading space of a UPC/EAN
// digit, the gap after a Code 39 or Codabar character, the space after each
// POSTNET bar; an Interleaved 2 of 5 second glyph starts and ends with one.
TEST(Pattern, OneGlyphKeepsItsEndSpaces) {
  struct Case {
    const char* name;
    Symbology symbology;
    unsigned char glyph;
    int wide;
    std::string modules;
  };
  const Case cases[] = {
      {.name = "UPC/EAN set A 0", .symbology = Symbology::kEan13, .glyph = '0', .wide = 3, .modules = "0001101"},
      {.name = "UPC/EAN set C 0", .symbology = Symbology::kUpcA, .glyph = ':', .wide = 3, .modules = "1110010"},
      {.name = "UPC/EAN set B 0", .symbology = Symbology::kEan8, .glyph = 'D', .wide = 3, .modules = "0100111"},
      {.name = "UPC/EAN centre guard", .symbology = Symbology::kUpcE, .glyph = '/', .wide = 3, .modules = "01010"},
      {.name = "UPC-E end guard", .symbology = Symbology::kUpcE, .glyph = '-', .wide = 3, .modules = "010101"},
      {.name = "add-on gap, all space",
       .symbology = Symbology::kEan13,
       .glyph = ',',
       .wide = 3,
       .modules = "000000000"},
      {.name = "Code 39 start at wide 2",
       .symbology = Symbology::kCode39,
       .glyph = '*',
       .wide = 2,
       .modules = "1001011011010"},
      {.name = "Codabar A at wide 3",
       .symbology = Symbology::kCodabar,
       .glyph = 'A',
       .wide = 3,
       .modules = "10111000100010"},
      {.name = "POSTNET frame", .symbology = Symbology::kPostNet, .glyph = '*', .wide = 3, .modules = "10"},
      {.name = "POSTNET 1", .symbology = Symbology::kPostNet, .glyph = '1', .wide = 3, .modules = "h0h0h01010"},
      {.name = "I2of5 second glyph, all narrow",
       .symbology = Symbology::kInter25,
       .glyph = 'A',
       .wide = 3,
       .modules = "01010"},
      {.name = "I2of5 stop at wide 2", .symbology = Symbology::kInter25, .glyph = 'b', .wide = 2, .modules = "1101"},
      {.name = "Code 128 bar 2 space 2", .symbology = Symbology::kCode128, .glyph = 'f', .wide = 3, .modules = "1100"},
      {.name = "Code 128 final bar", .symbology = Symbology::kCode128, .glyph = '1', .wide = 3, .modules = "11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Pattern> p = DrawGlyph(c.symbology, c.glyph, c.wide);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->ToModuleString(), c.modules);
  }
  EXPECT_FALSE(DrawGlyph(Symbology::kEan13, 'P').has_value());
  EXPECT_THROW(DrawGlyph(Symbology::kCode39, '*', 4), std::invalid_argument);
}

// Every font's glyph vocabulary, and DrawPattern as the glyphs' patterns
// joined without the end spaces: the string of all drawable glyphs of each
// font draws what its glyphs draw one by one.
TEST(Pattern, GlyphStringIsItsGlyphsJoined) {
  // How many of the 256 codes each font draws. UPC/EAN: three guards, thirty
  // digits and the add-on's gap, guard and delineator.
  const struct {
    std::string_view row;
    std::size_t glyphs;
  } counts[] = {{"code39", 44}, {"code128", 15}, {"i2of5", 58}, {"postnet", 11}, {"codabar", 20},
                {"upca", 36},   {"upce", 36},    {"ean13", 36}, {"ean8", 36}};
  for (const kavrel::SymbologyRow& row : kavrel::Symbologies()) {
    if (row.two_dimensional()) {
      // A matrix has no pattern: asking for one is an error, never a picture of nothing.
      EXPECT_THROW(DrawGlyph(row.symbology, 'A'), std::invalid_argument);
      continue;
    }
    for (int wide = 2; wide <= 3; ++wide) {
      SCOPED_TRACE(::testing::Message() << row.name << " wide " << wide);
      std::string all;
      std::string joined;
      for (int g = 0; g < 256; ++g) {
        const std::optional<Pattern> p = DrawGlyph(row.symbology, static_cast<unsigned char>(g), wide);
        EXPECT_EQ(p.has_value(), DrawPattern(row.symbology, std::string(1, static_cast<char>(g)), {wide}).ok()) << g;
        if (!p) continue;
        EXPECT_FALSE(p->elements.empty()) << g;
        all.push_back(static_cast<char>(g));
        joined += p->ToModuleString();
      }
      for (const auto& c : counts) {
        if (c.row == row.name) {
          EXPECT_EQ(all.size(), c.glyphs);
        }
      }
      ASSERT_FALSE(all.empty());
      const std::size_t first = joined.find_first_not_of('0');
      const std::size_t last = joined.find_last_not_of('0');
      EXPECT_EQ(Draw(row.symbology, all, wide).ToModuleString(), joined.substr(first, last - first + 1));
    }
  }
}

// Our glyph strings and zint's symbols of the same data, element by element.
TEST(Pattern, MatchesZint) {
  struct Case {
    const char* name;
    Symbology symbology;
    std::string glyphs;
    int wide;
    std::string zint_args;
  };
  const Case cases[] = {
      // Code 39: zint draws wide elements of 2 modules.
      {"Code 39 CODE39", Symbology::kCode39, "*CODE39*", 2, "-b CODE39 -d CODE39"},
      {"Code 39 with check", Symbology::kCode39, "*CODE39W*", 2, "-b CODE39 --vers=1 -d CODE39"},
      {"Code 39 every native glyph", Symbology::kCode39, "*0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,$/+%*", 2,
       "-b CODE39 -d '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%'"},
      {"Code 39 full ASCII", Symbology::kCode39, "*+A/D+B*", 2, "-b EXCODE39 -d 'a$b'"},
      // Code 128: the symbols our planner and zint's choose alike.
      {"Code 128 ABC", Symbology::kCode128, "%\"$!#'#!'##%f%f')!1", 3, "-b CODE128 -d ABC"},
      {"Code 128 123456", Symbology::kCode128, "%\"*!f*#!'+!%#%)')!1", 3, "-b CODE128 -d 123456"},
      {"Code 128 A1234", Symbology::kCode128, "%\"$!#'!)-!f*#!'!-#')!1", 3, "-b CODE128 -d A1234"},
      {"Code 128 abc", Symbology::kCode128, "%\"$\"!(\"$%$!f%-%')!1", 3, "-b CODE128 -d abc"},
      {"Code 128 A tab B", Symbology::kCode128, "%$\"!#'$%\"#!'(\"!')!1", 3, "-b CODE128 --esc -d 'A\\tB'"},
      // Interleaved 2 of 5: zint draws wide elements of 3 modules.
      {"I2of5 12345670", Symbology::kInter25, "a3D5R4Q!_b", 3, "-b C25INTER -d 12345670"},
      {"I2of5 01234567", Symbology::kInter25, "a*J/C*S&Fb", 3, "-b C25INTER -d 01234567"},
      // Every pair glyph, in three symbols (zint takes 90 digits at most).
      {"I2of5 pairs 00 to 39", Symbology::kInter25,
       "a\"]*J$J,I\"Z*Y$Y\"N*M$M1W9D3D;C1T9S3S1H9G3G%W-D'D/C%T-S'S%H-G'G5U=B7B?A5R=Q7Q5F=E7Eb", 3,
       "-b C25INTER -d 00010203040506070809101112131415161718192021222324252627282930313233343536373839"},
      {"I2of5 pairs 40 to 79", Symbology::kInter25,
       "a\"W*D$D,C\"T*S$S\"H*G$G2U:B4B<A2R:Q4Q2F:E4E&U.B(B0A&R.Q(Q&F.E(E!_)L#L+K!\\)[#[!P)O#Ob", 3,
       "-b C25INTER -d 40414243444546474849505152535455565758596061626364656667686970717273747576777879"},
      {"I2of5 pairs 80 to 99", Symbology::kInter25, "a1]9J3J;I1Z9Y3Y1N9M3M%]-J'J/I%Z-Y'Y%N-M'Mb", 3,
       "-b C25INTER -d 8081828384858687888990919293949596979899"},
      {"Codabar A1239B", Symbology::kCodabar, "A1239B", 2, "-b CODABAR -d A1239B"},
      {"Codabar every glyph", Symbology::kCodabar, "A0123456789-$:/.+B", 2, "-b CODABAR -d 'A0123456789-$:/.+B'"},
      {"Codabar C and D", Symbology::kCodabar, "C12D", 2, "-b CODABAR -d C12D"},
      {"UPC-A", Symbology::kUpcA, ".036000/<C;>?<.", 3, "-b UPCA --notext -d 03600029145"},
      {"UPC-A digits", Symbology::kUpcA, ".123456/ABC:;<.", 3, "-b UPCA --notext -d 12345678901"},
      {"EAN-13", Symbology::kEan13, ".0D63LE/===C=;.", 3, "-b EANX --notext -d 400638133393"},
      {"EAN-13 even parity", Symbology::kEan13, ".9DE23H/;<=>?A.", 3, "-b EANX --notext -d 590123412345"},
      {"EAN-8", Symbology::kEan8, ".9638/?:A>.", 3, "-b EANX --notext -d 9638507"},
      {"UPC-E", Symbology::kUpcE, ".H2IF61-", 3, "-b UPCE --notext -d 425261"},
      {"UPC-E 999999", Symbology::kUpcE, ".MM99M9-", 3, "-b UPCE --notext -d 999999"},
      {"POSTNET", Symbology::kPostNet, "*123455*", 3, "-b POSTNET -d 12345"},
      {"POSTNET every digit", Symbology::kPostNet, "*12345678905*", 3, "-b POSTNET -d 1234567890"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Draw(c.symbology, c.glyphs, c.wide).ToModuleString(), kavrel::peers::ZintModuleString(c.zint_args));
  }
}

}  // namespace
