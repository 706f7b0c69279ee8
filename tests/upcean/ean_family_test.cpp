// SPDX-License-Identifier: Apache-2.0
// Full codes checked, UPC-E compression, the add-ons and ISBN/ISSN: tables of
// cases, and zint (an independent encoder) compared module by module.
#include "kavrel/ean_family.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kavrel/upcean.hpp"
#include "peers/zint.hpp"
#include "support/texts.hpp"
#include "pattern/font_modules.hpp"
#include "support/texts.hpp"

namespace {

using kavrel::EncodeResult;
using kavrel::Symbology;
using kavrel::peers::ZintModuleString;
using kavrel::testing::FontModules;

// The GS1 check digit, written apart from the library: weights 3 and 1 from
// the right, the digit that makes the sum a multiple of 10.
char Gs1Check(std::string_view digits) {
  int sum = 0;
  bool three = true;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, three = !three) sum += (*it - '0') * (three ? 3 : 1);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

using kavrel::testing::RandomDigits;

// A row: what a function gives for a text. Accepted rows name the glyph
// string, refused ones a piece of the reason and the right check character.
struct Case {
  const char* name;
  EncodeResult (*encode)(std::string_view);
  std::string_view text;
  std::string glyphs = {};
  std::string digits = {};
  std::string_view refusal = {};  // a piece of the reason; empty: accepted
  char right_check = 0;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const EncodeResult r = c.encode(c.text);
  if (c.refusal.empty()) {
    EXPECT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.glyphs, c.glyphs);
    if (!c.digits.empty()) {
      EXPECT_EQ(r.digits, c.digits);
    }
  } else {
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.glyphs, "");
    EXPECT_NE(r.refusal.find(c.refusal), std::string::npos) << r.refusal;
    EXPECT_EQ(r.right_check, c.right_check);
  }
}

TEST(FullCodes, TableOfCases) {
  const Case cases[] = {
      {.name = "EAN-13 full, right check",
       .encode = kavrel::CheckedEan13,
       .text = "4006381333931",
       .glyphs = ".0D63LE/===C=;.",
       .digits = "4006381333931"},
      {.name = "EAN-13 full, wrong check names 1",
       .encode = kavrel::CheckedEan13,
       .text = "4006381333932",
       .refusal = "check digit of 400638133393 is 1",
       .right_check = '1'},
      {.name = "EAN-13 short computes the check",
       .encode = kavrel::CheckedEan13,
       .text = "400638133393",
       .glyphs = ".0D63LE/===C=;.",
       .digits = "4006381333931"},
      {.name = "EAN-13 short keeps the export's rule for a non-digit",
       .encode = kavrel::CheckedEan13,
       .text = "4006A8133393",
       .glyphs = ".0D6LE/===C=A."},
      {.name = "EAN-13 short led by a letter",
       .encode = kavrel::CheckedEan13,
       .text = "A00638133393",
       .refusal = "a digit first"},
      {.name = "EAN-13 full with a letter",
       .encode = kavrel::CheckedEan13,
       .text = "40063813339A3",
       .refusal = "'A' at character 12"},
      {.name = "EAN-13 14 digits",
       .encode = kavrel::CheckedEan13,
       .text = "40063813339312",
       .refusal = "needs 12 digits, or 13"},
      {.name = "UPC-A full", .encode = kavrel::CheckedUpcA, .text = "036000291452", .glyphs = ".036000/<C;>?<."},
      {.name = "UPC-A full, wrong check names 2",
       .encode = kavrel::CheckedUpcA,
       .text = "036000291450",
       .refusal = "is 2",
       .right_check = '2'},
      {.name = "UPC-A 10 digits", .encode = kavrel::CheckedUpcA, .text = "0360002914", .refusal = "(got 10"},
      {.name = "EAN-8 full", .encode = kavrel::CheckedEan8, .text = "96385074", .glyphs = ".9638/?:A>."},
      {.name = "EAN-8 full, wrong check names 4",
       .encode = kavrel::CheckedEan8,
       .text = "96385070",
       .refusal = "is 4",
       .right_check = '4'},
      {.name = "EAN-8 full with a zero byte",
       .encode = kavrel::CheckedEan8,
       .text = std::string_view("9638\0"
                                "074",
                                8),
       .refusal = "byte 0 at character 5"},
  };
  for (const Case& c : cases) Check(c);
}

// Every wrong last digit of a full code is refused naming the right one, and
// the right one draws what the short code draws.
TEST(FullCodes, EveryWrongCheckDigitIsRefused) {
  struct Code {
    const char* name;
    EncodeResult (*checked)(std::string_view);
    std::string (*plain)(std::string_view);
    std::size_t length;
  };
  const Code codes[] = {{"UPC-A", kavrel::CheckedUpcA, kavrel::UpcA, 11},
                        {"EAN-13", kavrel::CheckedEan13, kavrel::Ean13, 12},
                        {"EAN-8", kavrel::CheckedEan8, kavrel::Ean8, 7}};
  std::mt19937 rng(14);
  for (const Code& code : codes) {
    SCOPED_TRACE(code.name);
    for (int i = 0; i < 200; ++i) {
      const std::string body = RandomDigits(rng, code.length);
      const char right = Gs1Check(body);
      for (char d = '0'; d <= '9'; ++d) {
        const EncodeResult r = code.checked(body + d);
        if (d == right) {
          EXPECT_EQ(r.glyphs, code.plain(body)) << body << d;
        } else {
          EXPECT_FALSE(r.ok()) << body << d;
          EXPECT_EQ(r.right_check, right) << body << d;
        }
      }
    }
  }
}

TEST(UpcECompression, TableOfCases) {
  const std::string upce_425261 = kavrel::UpcE("425261");
  const Case cases[] = {
      {.name = "rule 0-2",
       .encode = kavrel::CheckedUpcE,
       .text = "04210000526",
       .glyphs = upce_425261,
       .digits = "04252614"},
      {.name = "rule 0-2 with its check digit",
       .encode = kavrel::CheckedUpcE,
       .text = "042100005264",
       .glyphs = upce_425261},
      {.name = "wrong check digit names 4",
       .encode = kavrel::CheckedUpcE,
       .text = "042100005263",
       .refusal = "is 4",
       .right_check = '4'},
      {.name = "rule 3", .encode = kavrel::CheckedUpcE, .text = "01230000045", .glyphs = ".EF3H53-"},
      {.name = "rule 4", .encode = kavrel::CheckedUpcE, .text = "01234000005", .glyphs = ".EF345H-"},
      {.name = "rule 5-9", .encode = kavrel::CheckedUpcE, .text = "01234500006", .glyphs = ".E23HI6-"},
      {.name = "last digit 4 after four zeros fits no rule",
       .encode = kavrel::CheckedUpcE,
       .text = "01234500004",
       .refusal = "cannot compress"},
      {.name = "zeros out of place",
       .encode = kavrel::CheckedUpcE,
       .text = "01234500106",
       .refusal = "cannot compress"},
      {.name = "number system 1", .encode = kavrel::CheckedUpcE, .text = "14210000526", .refusal = "number system 0"},
      {.name = "six digits as the export takes them",
       .encode = kavrel::CheckedUpcE,
       .text = "425261",
       .glyphs = upce_425261,
       .digits = "04252614"},
      {.name = "seven digits", .encode = kavrel::CheckedUpcE, .text = "0425261", .refusal = "(got 7"},
      {.name = "a letter", .encode = kavrel::CheckedUpcE, .text = "0421000052A", .refusal = "'A' at character 11"},
  };
  for (const Case& c : cases) Check(c);
}

// Every UPC-E number: its UPC-A expansion compresses to a UPC-E number that
// stands for the same UPC-A number, which CheckedUpcE's notice names. And an 11-digit number compresses
// exactly when some UPC-E number stands for it: numbers one digit away from
// an expansion are compressed or refused by that rule alone.
TEST(UpcECompression, ExactlyTheExpansionsCompress) {
  std::vector<std::uint64_t> expansions;
  expansions.reserve(1000000);
  char six[7];
  for (int x = 0; x < 1000000; ++x) {
    std::snprintf(six, sizeof six, "%06d", x);
    const std::string a = kavrel::testing::UpcEToUpcA(six);
    const std::string c = kavrel::CompressUpcA(a);
    ASSERT_EQ(c.size(), 6u) << six;
    ASSERT_EQ(kavrel::testing::UpcEToUpcA(c), a) << six;
    // The six digits draw as they are, with a notice when they are not the
    // number's own form, naming it.
    if (x % 7 == 0) {
      const EncodeResult r = kavrel::CheckedUpcE(six);
      ASSERT_EQ(r.glyphs, kavrel::UpcE(six)) << six;
      if (c == six) {
        ASSERT_TRUE(r.notices.empty()) << six;
      } else {
        ASSERT_EQ(r.notices.size(), 1u) << six;
        ASSERT_EQ(r.notices[0].characters, c) << six;
      }
    }
    expansions.push_back(std::stoull(a));
  }
  std::sort(expansions.begin(), expansions.end());
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> place(0, 10), digit(0, 9);
  for (int i = 0; i < 20000; ++i) {
    char a[12];
    std::snprintf(a, sizeof a, "%011llu", static_cast<unsigned long long>(expansions[rng() % expansions.size()]));
    a[place(rng)] = static_cast<char>('0' + digit(rng));
    const bool expected = std::binary_search(expansions.begin(), expansions.end(), std::stoull(a));
    const std::string c = kavrel::CompressUpcA(a);
    EXPECT_EQ(!c.empty(), expected) << a;
    if (!c.empty()) {
      EXPECT_EQ(kavrel::testing::UpcEToUpcA(c), a);
    }
  }
}

TEST(AddOns, TableOfCases) {
  const Case cases[] = {
      // EAN-2: value modulo 4 gives the sets, A ("0".."9") or B ("D".."M").
      {.name = "EAN-2 00: AA", .encode = kavrel::Ean2, .text = "00", .glyphs = ",N0O0"},
      {.name = "EAN-2 13: AB", .encode = kavrel::Ean2, .text = "13", .glyphs = ",N1OG"},
      {.name = "EAN-2 34: BA", .encode = kavrel::Ean2, .text = "34", .glyphs = ",NGO4"},
      {.name = "EAN-2 99: BB", .encode = kavrel::Ean2, .text = "99", .glyphs = ",NMOM"},
      // EAN-5: 3 x (d1 + d3 + d5) + 9 x (d2 + d4) modulo 10 chooses the sets.
      {.name = "EAN-5 00000: checksum 0, BBAAA", .encode = kavrel::Ean5, .text = "00000", .glyphs = ",NDODO0O0O0"},
      {.name = "EAN-5 51999: checksum 9, AABAB", .encode = kavrel::Ean5, .text = "51999", .glyphs = ",N5O1OMO9OM"},
      {.name = "EAN-5 52495: checksum 1, BABAA", .encode = kavrel::Ean5, .text = "52495", .glyphs = ",NIO2OHO9O5"},
      {.name = "EAN-2 one digit", .encode = kavrel::Ean2, .text = "1", .refusal = "needs 2 digits"},
      {.name = "EAN-5 a letter", .encode = kavrel::Ean5, .text = "5199X", .refusal = "'X' at character 5"},
      {.name = "EAN-5 a byte 0xB9", .encode = kavrel::Ean5, .text = "5199\xB9", .refusal = "byte 185 at character 5"},
      {.name = "add-on of 2", .encode = kavrel::AddOn, .text = "12", .glyphs = ",N1O2"},
      {.name = "add-on of 3", .encode = kavrel::AddOn, .text = "123", .refusal = "2 digits (EAN-2) or 5"},
  };
  for (const Case& c : cases) Check(c);
}

// The main symbol and its add-on, module by module against zint, which puts
// the add-on after a gap of 9 modules when asked (the gap of the add-on glyph).
TEST(AddOns, EveryEan2AndSomeEan5AsZintDrawsThem) {
  struct Main {
    Symbology symbology;
    int zint_barcode;
    std::string data;
    std::string glyphs;
  };
  const Main mains[] = {
      {Symbology::kEan13, 13, "978020137962", kavrel::Ean13("978020137962")},
      {Symbology::kUpcA, 34, "03600029145", kavrel::UpcA("03600029145")},
      {Symbology::kUpcE, 37, "425261", kavrel::UpcE("425261")},
  };
  std::vector<std::string> addons = {"51999", "52495", "00000", "90000"};
  for (int v = 0; v < 100; ++v) addons.push_back({static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)});
  std::mt19937 rng(5);
  for (int i = 0; i < 20; ++i) addons.push_back(RandomDigits(rng, 5));
  for (const Main& m : mains) {
    for (const std::string& addon : addons) {
      // Every EAN-2 after EAN-13; the EAN-5 ones and a few EAN-2 after all three.
      if (m.symbology != Symbology::kEan13 && addon.size() == 2 && addon[1] != '7') continue;
      SCOPED_TRACE(m.data + "+" + addon);
      const EncodeResult a = kavrel::AddOn(addon);
      ASSERT_TRUE(a.ok());
      EXPECT_EQ(FontModules(m.symbology, m.glyphs + a.glyphs),
                ZintModuleString("--barcode=" + std::to_string(m.zint_barcode) + " --notext --addongap=9 -d " + m.data +
                                 "+" + addon));
    }
  }
}

TEST(BookCodes, TableOfCases) {
  const std::string isbn_9780804429573 = kavrel::Ean13("978080442957");
  const Case cases[] = {
      {.name = "ISBN-10 with X and hyphens",
       .encode = kavrel::Isbn,
       .text = "0-8044-2957-X",
       .glyphs = isbn_9780804429573,
       .digits = "9780804429573"},
      {.name = "ISBN-10 lower-case x and spaces",
       .encode = kavrel::Isbn,
       .text = "0 8044 2957 x",
       .glyphs = isbn_9780804429573},
      {.name = "ISBN-13 with hyphens",
       .encode = kavrel::Isbn,
       .text = "978-0-8044-2957-3",
       .glyphs = isbn_9780804429573},
      {.name = "ISBN-10 wrong check names X",
       .encode = kavrel::Isbn,
       .text = "0-8044-2957-5",
       .refusal = "check character of ISBN-10 080442957 is X",
       .right_check = 'X'},
      {.name = "ISBN-10 check 0",
       .encode = kavrel::Isbn,
       .text = "0-306-40615-2",
       .glyphs = kavrel::Ean13("978030640615"),
       .digits = "9780306406157"},
      {.name = "ISBN-13 979",
       .encode = kavrel::Isbn,
       .text = "979-10-90636-07-1",
       .glyphs = kavrel::Ean13("979109063607"),
       .digits = "9791090636071"},
      {.name = "ISBN-13 wrong check",
       .encode = kavrel::Isbn,
       .text = "9780306406158",
       .refusal = "is 7",
       .right_check = '7'},
      {.name = "ISBN-13 of prefix 977", .encode = kavrel::Isbn, .text = "9770317847001", .refusal = "978 or 979"},
      {.name = "X inside an ISBN-10", .encode = kavrel::Isbn, .text = "08044X9575", .refusal = "only as its check"},
      {.name = "X in an ISBN-13", .encode = kavrel::Isbn, .text = "978080442957X", .refusal = "digits only"},
      {.name = "nine digits", .encode = kavrel::Isbn, .text = "0-8044-2957", .refusal = "(got 9)"},
      {.name = "a long text is refused without being copied",
       .encode = kavrel::Isbn,
       .text = "97808044295739780804429573",
       .refusal = "more than 13"},
      {.name = "a slash", .encode = kavrel::Isbn, .text = "0/8044/2957/X", .refusal = "'/' at character 2"},
      {.name = "ISSN",
       .encode = [](std::string_view t) { return kavrel::Issn(t); },
       .text = "0317-8471",
       .glyphs = kavrel::Ean13("977031784700"),
       .digits = "9770317847001"},
      {.name = "ISSN with X",
       .encode = [](std::string_view t) { return kavrel::Issn(t); },
       .text = "2434-561X",
       .digits = "9772434561006"},
      {.name = "ISSN issue variant 07",
       .encode = [](std::string_view t) { return kavrel::Issn(t, "07"); },
       .text = "03178471",
       .glyphs = kavrel::Ean13("977031784707"),
       .digits = "9770317847070"},
      {.name = "ISSN wrong check names 1",
       .encode = [](std::string_view t) { return kavrel::Issn(t); },
       .text = "0317-8472",
       .refusal = "is 1",
       .right_check = '1'},
      {.name = "ISSN variant of one digit",
       .encode = [](std::string_view t) { return kavrel::Issn(t, "7"); },
       .text = "0317-8471",
       .refusal = "2 digits"},
  };
  for (const Case& c : cases) {
    if (c.glyphs.empty() && c.refusal.empty()) {
      // Rows that name only the digits: the glyphs are the EAN-13 of them.
      Case full = c;
      full.glyphs = kavrel::Ean13(std::string_view(c.digits).substr(0, 12));
      Check(full);
    } else {
      Check(c);
    }
  }
}

// ISBN-10 and ISBN-13 against zint's ISBN symbology, module by module; and
// what zint refuses for a wrong check digit is refused here too.
TEST(BookCodes, AsZintDrawsThem) {
  std::mt19937 rng(69);
  std::vector<std::string> isbns = {"080442957X", "9780804429573", "0306406152", "9791090636071"};
  for (int i = 0; i < 15; ++i) {
    // A valid ISBN-10: nine digits and the mod-11 check.
    const std::string nine = RandomDigits(rng, 9);
    int sum = 0;
    for (int k = 0; k < 9; ++k) sum += (nine[static_cast<std::size_t>(k)] - '0') * (10 - k);
    const int check = (11 - sum % 11) % 11;
    isbns.push_back(nine + (check == 10 ? 'X' : static_cast<char>('0' + check)));
    const std::string twelve = (i % 2 ? "978" : "979") + RandomDigits(rng, 9);
    isbns.push_back(twelve + Gs1Check(twelve));
  }
  for (const std::string& isbn : isbns) {
    SCOPED_TRACE(isbn);
    const EncodeResult r = kavrel::Isbn(isbn);
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(FontModules(Symbology::kEan13, r.glyphs), ZintModuleString("--barcode=69 --notext -d " + isbn));
    // The same number with its last character one off: both refuse it.
    std::string wrong = isbn;
    wrong.back() = wrong.back() == 'X'   ? '0'
                   : wrong.back() == '9' ? (wrong.size() == 10 ? 'X' : '0')
                                         : wrong.back() + 1;
    EXPECT_FALSE(kavrel::Isbn(wrong).ok()) << wrong;
    EXPECT_EQ(kavrel::peers::ZintDump("--barcode=69 -d " + wrong), std::nullopt) << wrong;
  }
}

}  // namespace
