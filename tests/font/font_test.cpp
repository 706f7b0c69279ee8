// SPDX-License-Identifier: Apache-2.0
// The font files as FreeType reads them: tables, metrics, names, the cmap
// against the glyph patterns, and every outline against what its glyph draws.
#include <gtest/gtest.h>

#include "font/freetype.hpp"  // first: ft2build.h names the headers below
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_IDS_H

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include "font/truetype.hpp"
#include "kavrel/font.hpp"
#include "kavrel/symbology.hpp"

namespace {

using kavrel::DrawGlyph;
using kavrel::Symbology;
using kavrel::font::BuildFont;
using kavrel::font::Families;
using kavrel::font::Family;
using kavrel::font::FontOptions;
using kavrel::font_test::FreeTypeFace;

// A contour of the outline as FreeType reads it: its bounding box, and
// whether it is a rectangle of four on-curve points drawn clockwise (ink)
// or anticlockwise (a hole).
struct ReadContour {
  FT_Pos x0, y0, x1, y1;
  bool rectangle;
  bool clockwise;
};

std::vector<ReadContour> Contours(const FT_Outline& o) {
  std::vector<ReadContour> out;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    ReadContour r{o.points[first].x, o.points[first].y, o.points[first].x, o.points[first].y, last - first == 3, false};
    long area2 = 0;  // twice the signed area: negative for clockwise
    for (int i = first; i <= last; ++i) {
      const FT_Vector& p = o.points[i];
      const FT_Vector& q = o.points[i == last ? first : i + 1];
      r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y), r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
      r.rectangle = r.rectangle && (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON) && (p.x == q.x || p.y == q.y);
      area2 += p.x * q.y - q.x * p.y;
    }
    r.clockwise = area2 < 0;
    out.push_back(r);
    first = last + 1;
  }
  return out;
}

// Loads a glyph in font units, unscaled and unhinted.
FT_GlyphSlot LoadUnscaled(const FreeTypeFace& face, FT_UInt index) {
  EXPECT_EQ(FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
  return face->glyph;
}

// Every code point the font maps to a glyph, under the charmap selected.
std::map<FT_ULong, FT_UInt> MappedCodes(const FreeTypeFace& face) {
  std::map<FT_ULong, FT_UInt> out;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face.get(), &index); index != 0;
       code = FT_Get_Next_Char(face.get(), code, &index))
    out[code] = index;
  return out;
}

// What one glyph of `family` draws, as its module string ('1' bar, 'h' half
// bar, 'a', 'd', 't' ascender, descender, tracker, '0' space), read from an outline by looking at the middle of each
// module's cell: a bar module is bar_units wide, a space module space_units.
// Also checks that the ink lies exactly on the cells.
std::string ModulesOfOutline(const Family& family, const std::vector<ReadContour>& contours,
                             const std::string& expected_shape, FT_Pos advance) {
  std::string out;
  FT_Pos x = 0, ink_width = 0, cells_ink = 0;
  for (const ReadContour& c : contours) ink_width += c.x1 - c.x0;
  for (char m : expected_shape) {
    const FT_Pos w = m == '0' ? family.space_units : family.bar_units;
    const FT_Pos mid = x + w / 2;
    char seen = '0';
    for (const ReadContour& c : contours) {
      if (!(c.x0 <= mid && mid < c.x1)) continue;
      const FT_Pos top = family.height_units, half = family.half_units;
      if (family.tracker_units == 0) {
        seen = c.y1 - c.y0 == top ? '1' : c.y1 - c.y0 == half ? 'h' : '?';
      } else {
        // Four states round the tracker in the middle of the em.
        const FT_Pos ext = (top - family.tracker_units) / 2;
        seen = c.y0 == 0 && c.y1 == top            ? '1'
               : c.y0 == top - half && c.y1 == top ? 'a'
               : c.y0 == 0 && c.y1 == half         ? 'd'
               : c.y0 == ext && c.y1 == top - ext  ? 't'
                                                   : '?';
      }
    }
    if (seen != '0') cells_ink += w;
    out += seen;
    x += w;
  }
  EXPECT_EQ(x, advance) << "the advance is the glyph's cells";
  EXPECT_EQ(ink_width, cells_ink) << "the bars fill their cells and nothing else";
  return out;
}

std::set<std::uint32_t> ExpectedCodes(const Family& family) {
  std::set<std::uint32_t> codes = {0x20, 0xA0};
  for (int b = 0; b < 256; ++b) {
    if (!DrawGlyph(family.draws, static_cast<unsigned char>(b))) continue;
    codes.insert(kavrel::font::CodePointOfByte(static_cast<unsigned char>(b)));
    codes.insert(static_cast<std::uint32_t>(b));
  }
  if (codes.count('\'')) codes.insert({0x2018, 0x2019});
  if (codes.count('"')) codes.insert({0x201C, 0x201D});
  return codes;
}

TEST(FontFile, TablesAndMetrics) {
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.name);
    const FreeTypeFace face(BuildFont(f));
    EXPECT_TRUE(FT_IS_SFNT(face.get()));
    EXPECT_TRUE(FT_IS_SCALABLE(face.get()));
    EXPECT_FALSE(FT_HAS_KERNING(face.get()));
    EXPECT_EQ(face->num_glyphs, static_cast<FT_Long>(kavrel::font::FontGlyphs(f).size()));
    EXPECT_EQ(face->units_per_EM, 2000);
    EXPECT_EQ(FT_Get_FSType_Flags(face.get()), 0) << "installable embedding";
    EXPECT_STREQ(face->family_name, std::string(f.name).c_str());
    EXPECT_STREQ(face->style_name, "Regular");

    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HHEA));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_MAXP));
    ASSERT_NE(hhea, nullptr);
    ASSERT_NE(os2, nullptr);
    ASSERT_NE(maxp, nullptr);
    // The top of the bars (of the bearer bars above them), everywhere GDI,
    // HarfBuzz and PDF writers look.
    const int top = f.height_units + 2 * f.bearer_modules * f.bar_units;
    // A text family's line box reaches below the baseline, to the whole
    // module under its human-readable line; the others' stop at it.
    const int depth = kavrel::font::DescenderUnits(f);
    EXPECT_EQ(depth > 0, f.human_readable);
    EXPECT_EQ(depth % f.bar_units, 0);
    EXPECT_EQ(hhea->Ascender, top);
    EXPECT_EQ(hhea->Descender, -depth);
    EXPECT_EQ(hhea->Line_Gap, 0);
    EXPECT_EQ(os2->version, 4);
    EXPECT_EQ(os2->sTypoAscender, top);
    EXPECT_EQ(os2->sTypoDescender, -depth);
    EXPECT_EQ(os2->sTypoLineGap, 0);
    EXPECT_EQ(os2->usWinAscent, top);
    EXPECT_EQ(os2->usWinDescent, depth);
    EXPECT_EQ(os2->fsSelection & 0x40, 0x40) << "regular";
    EXPECT_EQ(os2->ulCodePageRange1 & 1u, 1u) << "Latin 1";
    EXPECT_EQ(os2->ulUnicodeRange1 & 3u, 3u) << "Basic Latin and Latin-1 (the no-break space)";
    const bool quotes = FT_Get_Char_Index(face.get(), 0x2019) != 0;
    EXPECT_EQ((os2->ulUnicodeRange1 >> 31) & 1u, quotes ? 1u : 0u) << "General Punctuation: the curly quotes";
    EXPECT_EQ(maxp->version, 0x10000);
    EXPECT_EQ(maxp->maxSizeOfInstructions, 0) << "no hinting";
    // Every outline inside the line box: GDI clips what is outside (the print
    // matrix font's bleed reaches into the next line on purpose).
    EXPECT_GE(face->bbox.yMin, f.human_readable ? -depth : -f.bleed_units);
    EXPECT_LT(face->bbox.yMin, f.human_readable ? -depth + f.bar_units : 1);
    EXPECT_LE(face->bbox.yMax, top);
  }
}

// The geometry that makes printing exact, worked out from the font units:
// 2000 units to the em, so at S points a unit is S / 2000 points.
TEST(FontGeometry, ModulesAndPostNetToTheirStandards) {
  constexpr double kMmPerPoint = 25.4 / 72;
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.name);
    if (f.matrix) continue;  // matrix_font_test.cpp
    if (f.human_readable) {
      // A text family has its plain family's geometry, at every size.
      const Family& plain = *kavrel::font::FindFamily(kavrel::RowOf(f.draws).name);
      EXPECT_FALSE(plain.human_readable);
      EXPECT_EQ(std::tuple(f.bar_units, f.space_units, f.height_units, f.quiet_units, f.nominal_module_mm),
                std::tuple(plain.bar_units, plain.space_units, plain.height_units, plain.quiet_units,
                           plain.nominal_module_mm));
      continue;
    }
    if (f.key == "postnet") {
      // At 12 pt the em is 1/6 inch.
      const double inch_per_unit = 1.0 / 6 / 2000;
      EXPECT_NEAR(f.bar_units * inch_per_unit, 0.020, 0.005) << "bar width";
      EXPECT_NEAR(1 / ((f.bar_units + f.space_units) * inch_per_unit), 22, 2) << "bars to the inch";
      EXPECT_NEAR(f.height_units * inch_per_unit, 0.125, 0.010) << "full bars";
      EXPECT_NEAR(f.half_units * inch_per_unit, 0.050, 0.010) << "half bars";
      EXPECT_GE(f.quiet_units * inch_per_unit, 0.125) << "quiet zone";
    } else if (f.key == "imb") {
      // The em is the full bar: 0.145 inch at 10.44 pt; 10.5 pt is the default.
      const double inch_per_unit = 10.5 / 72 / 2000;
      EXPECT_EQ(f.bar_units + f.space_units, 627);
      EXPECT_EQ(f.bar_units, 276);
      EXPECT_EQ(f.tracker_units, 662);
      EXPECT_EQ(f.height_units, 2000);
      EXPECT_EQ(f.half_units, (2000 + 662) / 2) << "from the tracker's bottom to the top";
      EXPECT_NEAR(1 / ((f.bar_units + f.space_units) * inch_per_unit), 22, 0.5) << "bars to the inch";
      EXPECT_NEAR(f.bar_units * inch_per_unit, 0.020, 0.001) << "bar width";
      EXPECT_NEAR(f.height_units * inch_per_unit, 0.145, 0.002) << "full bars";
      EXPECT_NEAR(f.tracker_units * inch_per_unit, 0.048, 0.001) << "trackers";
      EXPECT_GE(f.quiet_units * 0.145 / 2000, 0.125 - 1e-9) << "quiet zone at the nominal size";
    } else if (f.key == "eanupc") {
      EXPECT_EQ(f.bar_units, 32);
      EXPECT_EQ(f.space_units, 32);
      EXPECT_NEAR(60.0 * 32 / 2000 * kMmPerPoint / 0.33, 1.03, 0.005) << "60 pt is 103 % of 0.33 mm";
      EXPECT_EQ(f.half_units, 0);
    } else {
      EXPECT_EQ(f.bar_units, 40);
      EXPECT_EQ(f.space_units, 40);
      EXPECT_EQ(f.height_units + 2 * f.bearer_modules * f.bar_units, 2000)
          << "the font size is the bar height (with the bearer bars, where the font has them)";
      EXPECT_NEAR(36.0 * 40 / 2000 * kMmPerPoint, 0.254, 1e-9) << "36 pt: a module of 0.254 mm";
      EXPECT_EQ(f.quiet_units, 10 * 40);
      EXPECT_EQ(f.half_units, 0);
    }
  }
}

// The space glyph is the widest quiet zone of the symbologies set in the
// font (POSTNET's is the USPS 1/8 inch, checked above).
TEST(FontGeometry, SpaceIsTheWidestQuietZoneOfItsSymbologies) {
  for (const Family& f : Families()) {
    if (f.half_units != 0 || f.matrix) continue;
    SCOPED_TRACE(f.name);
    int widest = 0;
    for (const kavrel::SymbologyRow& row : kavrel::Symbologies())
      if (row.draw == kavrel::RowOf(f.draws).draw) widest = std::max({widest, row.quiet.left, row.quiet.right});
    EXPECT_EQ(f.quiet_units, widest * f.bar_units);
    // An encoder's name finds the plain family of its glyphs.
    if (!f.human_readable) EXPECT_EQ(kavrel::font::FindFamily(kavrel::RowOf(f.draws).name), &f);
  }
}

TEST(FontFile, NameRecords) {
  std::set<std::string> unique_ids;
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.name);
    const FreeTypeFace face(BuildFont(f));
    std::map<FT_UShort, std::string> names;
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face.get()); ++i) {
      FT_SfntName n;
      ASSERT_EQ(FT_Get_Sfnt_Name(face.get(), i, &n), 0);
      EXPECT_EQ(n.platform_id, TT_PLATFORM_MICROSOFT);
      EXPECT_EQ(n.encoding_id, TT_MS_ID_UNICODE_CS);
      EXPECT_EQ(n.language_id, TT_MS_LANGID_ENGLISH_UNITED_STATES);
      std::string text;  // UTF-16BE, ASCII here
      for (FT_UInt k = 0; k + 1 < n.string_len; k += 2) {
        EXPECT_EQ(n.string[k], 0);
        text += static_cast<char>(n.string[k + 1]);
      }
      names[n.name_id] = text;
    }
    EXPECT_EQ(names[TT_NAME_ID_FONT_FAMILY], f.name);
    EXPECT_EQ(names[TT_NAME_ID_FONT_SUBFAMILY], "Regular");
    EXPECT_EQ(names[TT_NAME_ID_FULL_NAME], f.name);
    EXPECT_EQ(names[TT_NAME_ID_VERSION_STRING].rfind("Version ", 0), 0u) << names[TT_NAME_ID_VERSION_STRING];
    EXPECT_NE(names[TT_NAME_ID_VERSION_STRING].find(KAVREL_PROJECT_VERSION), std::string::npos);
    const std::string& ps = names[TT_NAME_ID_PS_NAME];
    EXPECT_EQ(ps.find(' '), std::string::npos) << ps;
    EXPECT_STREQ(FT_Get_Postscript_Name(face.get()), ps.c_str());
    EXPECT_EQ(names[TT_NAME_ID_COPYRIGHT].rfind("Copyright 2026 The Kavrel Authors.", 0), 0u)
        << names[TT_NAME_ID_COPYRIGHT];
    // The fonts are under the SIL Open Font License 1.1, as LICENSE-fonts says.
    EXPECT_EQ(names[TT_NAME_ID_LICENSE],
              "This Font Software is licensed under the SIL Open Font License, Version 1.1. This license is "
              "available with a FAQ at: https://openfontlicense.org");
    EXPECT_EQ(names[TT_NAME_ID_LICENSE_URL], "https://openfontlicense.org");
    EXPECT_FALSE(names[TT_NAME_ID_DESCRIPTION].empty());
    EXPECT_TRUE(unique_ids.insert(names[TT_NAME_ID_UNIQUE_ID]).second) << "unique ID shared by two families";
  }
}

// Under both charmaps, exactly the bytes that have a glyph pattern map to a
// glyph (and the spaces and curly quotes), and each such glyph's outline
// draws that pattern, the spaces at its ends included.
TEST(FontFile, EveryMappedGlyphDrawsItsPattern) {
  for (const Family& f : Families()) {
    if (f.matrix || f.human_readable) continue;  // matrix_font_test.cpp, text_font_test.cpp
    SCOPED_TRACE(f.name);
    const FreeTypeFace face(BuildFont(f));
    ASSERT_EQ(face->num_charmaps, 2);
    std::map<FT_ULong, FT_UInt> first;
    for (int cm = 0; cm < face->num_charmaps; ++cm) {
      const FT_CharMap map = face->charmaps[cm];
      EXPECT_TRUE((map->platform_id == 0 && map->encoding_id == 3) || (map->platform_id == 3 && map->encoding_id == 1));
      ASSERT_EQ(FT_Set_Charmap(face.get(), map), 0);
      const std::map<FT_ULong, FT_UInt> mapped = MappedCodes(face);
      if (cm == 0) first = mapped;
      EXPECT_EQ(mapped, first) << "the two charmaps differ";
    }
    const std::set<std::uint32_t> expected = ExpectedCodes(f);
    std::set<std::uint32_t> mapped;
    for (const auto& [code, index] : first) mapped.insert(static_cast<std::uint32_t>(code));
    EXPECT_EQ(mapped, expected);

    for (int b = 0; b < 256; ++b) {
      const std::optional<kavrel::Pattern> pattern = DrawGlyph(f.draws, static_cast<unsigned char>(b));
      if (!pattern) continue;
      SCOPED_TRACE(b);
      const std::string shape = pattern->ToModuleString();
      for (std::uint32_t code :
           {kavrel::font::CodePointOfByte(static_cast<unsigned char>(b)), static_cast<std::uint32_t>(b)}) {
        const FT_GlyphSlot slot = LoadUnscaled(face, FT_Get_Char_Index(face.get(), code));
        std::vector<ReadContour> contours = Contours(slot->outline);
        const FT_Pos bearer = f.bearer_modules * f.bar_units;
        if (bearer > 0) {
          // The bearer bars, first and last: the glyph's whole advance wide.
          ASSERT_GE(contours.size(), 2u);
          const ReadContour below = contours.front(), above = contours.back();
          EXPECT_TRUE(below.x0 == 0 && below.x1 == slot->metrics.horiAdvance && below.y0 == 0 && below.y1 == bearer);
          EXPECT_TRUE(above.x0 == 0 && above.x1 == slot->metrics.horiAdvance &&
                      above.y1 == 2 * bearer + f.height_units && above.y0 == bearer + f.height_units);
          contours.erase(contours.begin());
          contours.pop_back();
        }
        for (const ReadContour& c : contours) {
          EXPECT_TRUE(c.rectangle && c.clockwise) << "every bar is a filled rectangle";
          if (f.tracker_units == 0)
            EXPECT_EQ(c.y0, bearer) << "bars stand on the baseline (on the bearer bar below them)";
        }
        EXPECT_EQ(ModulesOfOutline(f, contours, shape, slot->metrics.horiAdvance), shape);
      }
    }
    // Curly quotes draw what the straight ones draw.
    for (auto [curly, straight] : {std::pair{0x2018, '\''}, {0x2019, '\''}, {0x201C, '"'}, {0x201D, '"'}}) {
      if (!expected.count(static_cast<std::uint32_t>(straight))) continue;
      EXPECT_EQ(FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(curly)),
                FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(straight)));
    }
  }
}

TEST(FontFile, SpacesAreQuietZonesAndMissingGlyphsAHollowBox) {
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.name);
    const FreeTypeFace face(BuildFont(f));
    for (FT_ULong space : {0x20ul, 0xA0ul}) {
      const FT_GlyphSlot slot = LoadUnscaled(face, FT_Get_Char_Index(face.get(), space));
      EXPECT_EQ(slot->outline.n_contours, f.bearer_modules > 0 ? 2 : 0) << "blank, but for the bearer bars";
      EXPECT_EQ(slot->metrics.horiAdvance, f.quiet_units);
    }
    // A character no font draws falls on the missing glyph: a box with a hole.
    EXPECT_EQ(FT_Get_Char_Index(face.get(), 0x263A), 0u);
    const FT_GlyphSlot slot = LoadUnscaled(face, 0);
    const std::vector<ReadContour> box = Contours(slot->outline);
    ASSERT_EQ(box.size(), 2u);
    EXPECT_TRUE(box[0].rectangle && box[0].clockwise);
    EXPECT_TRUE(box[1].rectangle && !box[1].clockwise);
    EXPECT_TRUE(box[0].x0 < box[1].x0 && box[1].x1 < box[0].x1 && box[0].y0 < box[1].y0 && box[1].y1 < box[0].y1);
    EXPECT_GT(slot->metrics.horiAdvance, 0);
  }
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontFile, SameBytesEveryTimeAndAsTheBuildWroteThem) {
  for (const Family& f : Families()) {
    SCOPED_TRACE(f.name);
    const std::vector<std::uint8_t> bytes = BuildFont(f);
    EXPECT_EQ(BuildFont(f), bytes);
    EXPECT_EQ(ReadFile(std::filesystem::path(KAVREL_FONT_DIR) / f.file), bytes);
    if (!f.matrix) {
      EXPECT_NE(BuildFont(f, {.reduce_percent = 10}), bytes);
    }
  }
}

// Every height the options take, at every reduction, makes a font that
// FreeType opens and draws: bars one or two modules tall once left the
// missing glyph's box with a hole of no area, and no font at all.
TEST(FontOptions, EveryHeightAndReductionMakesAFont) {
  for (const Family& f : Families()) {
    for (const int height : {0, 1, 2, 3, 500}) {
      if (height != 0 && f.half_units != 0) continue;  // POSTNET's heights are fixed
      for (int reduce = 0; reduce <= 30; ++reduce) {
        if (f.matrix && (height != 0 || reduce != 0)) continue;  // square modules
        SCOPED_TRACE(std::string(f.key) + " height " + std::to_string(height) + " reduce " + std::to_string(reduce));
        std::vector<std::uint8_t> bytes;
        ASSERT_NO_THROW(bytes = BuildFont(f, {.reduce_percent = reduce, .height_modules = height}));
        const FreeTypeFace face(std::move(bytes));
        for (FT_Long g = 0; g < face->num_glyphs; ++g) {
          ASSERT_EQ(FT_Load_Glyph(face.get(), static_cast<FT_UInt>(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
          for (const ReadContour& c : Contours(face->glyph->outline)) ASSERT_TRUE(c.x0 < c.x1 && c.y0 < c.y1);
        }
        // The missing glyph stays a box with a hole inside it.
        const std::vector<ReadContour> box = Contours(LoadUnscaled(face, 0)->outline);
        ASSERT_EQ(box.size(), 2u);
        EXPECT_TRUE(box[0].y0 < box[1].y0 && box[1].y1 < box[0].y1);
      }
    }
  }
}

// Another wide-to-narrow ratio: every wide element of every glyph 2 or 2.5
// modules, narrow ones and the glyph strings as they were, a family of its
// own name. Code 39's "A" is 3 wide and 6 narrow elements and a narrow gap.
TEST(FontOptions, WideToNarrowRatios) {
  const Family& code39 = *kavrel::font::FindFamily("code39");
  for (const auto& [halves, modules, name] :
       {std::tuple{4, 13.0, "Kavrel Code 39 Ratio 2"}, std::tuple{5, 14.5, "Kavrel Code 39 Ratio 2.5"},
        std::tuple{6, 16.0, "Kavrel Code 39"}}) {
    SCOPED_TRACE(name);
    const FontOptions o{.wide_halves = halves};
    for (const kavrel::font::FontGlyph& g : kavrel::font::FontGlyphs(code39, o)) {
      if (g.codes.empty() || g.codes[0] != 'A') continue;
      EXPECT_EQ(g.advance, modules * code39.bar_units);
      for (const kavrel::font::Rectangle& r : g.bars) {
        const int w = r.x1 - r.x0;
        EXPECT_TRUE(w == code39.bar_units || w == code39.bar_units * halves / 2) << w;
      }
    }
    const FreeTypeFace face(BuildFont(code39, o));
    EXPECT_STREQ(face->family_name, name);
  }
  for (const char* key : {"codabar", "itf", "itf14"})
    EXPECT_NO_THROW(BuildFont(*kavrel::font::FindFamily(key), {.wide_halves = 5})) << key;
  for (const char* key : {"code128", "eanupc", "postnet"})
    EXPECT_THROW(BuildFont(*kavrel::font::FindFamily(key), {.wide_halves = 5}), std::invalid_argument) << key;
  EXPECT_THROW(BuildFont(code39, {.wide_halves = 3}), std::invalid_argument);
}

// A reduced or re-heighted font is a family of its own, its PostScript name
// too: installed beside the plain font, neither is taken for the other.
TEST(FontOptions, VariantsHaveNamesOfTheirOwn) {
  const struct {
    const char* family;
    FontOptions options;
    const char* name;
    const char* postscript;
  } cases[] = {
      {"code128", {}, "Kavrel Code 128", "KavrelCode128-Regular"},
      {"code128", {.reduce_percent = 25}, "Kavrel Code 128 R25", "KavrelCode128R25-Regular"},
      {"itf", {.height_modules = 20}, "Kavrel ITF H20", "KavrelITFH20-Regular"},
      {"code39",
       {.reduce_percent = 5, .height_modules = 30, .wide_halves = 5},
       "Kavrel Code 39 Ratio 2.5 R5 H30",
       "KavrelCode39Ratio2.5R5H30-Regular"},
      {"code128", {.reduce_dots = 1, .dpi = 300}, "Kavrel Code 128 D1 300", "KavrelCode128D1_300-Regular"},
      // Another X-dimension is another font: its dots are another share of a module.
      {"eanupc",
       {.height_modules = 40, .reduce_dots = 2, .dpi = 600, .module_mm = 0.3},
       "Kavrel EAN UPC D2 600 X0.3 H40",
       "KavrelEANUPCD2_600_X0.3H40-Regular"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FreeTypeFace face(BuildFont(*kavrel::font::FindFamily(c.family), c.options));
    EXPECT_EQ(kavrel::font::FamilyName(*kavrel::font::FindFamily(c.family), c.options), c.name);
    EXPECT_STREQ(face->family_name, c.name);
    EXPECT_STREQ(FT_Get_Postscript_Name(face.get()), c.postscript);
  }
}

// Options that printers need: narrower bars for ink spread, exact to 1 % of
// a module in a font of 200 units to the module (the bar keeps its centre,
// the advance stays a whole number of modules), other heights.
TEST(FontOptions, ReductionAndHeight) {
  struct Case {
    const char* name;
    const char* family;
    FontOptions options;
    int units_per_em;
    int reduce_units;  // taken off each bar, in the font's units
    int height_units;
  };
  const Case cases[] = {
      {.name = "none",
       .family = "code128",
       .options = {},
       .units_per_em = 2000,
       .reduce_units = 0,
       .height_units = 2000},
      {.name = "1 %",
       .family = "code39",
       .options = {.reduce_percent = 1},
       .units_per_em = 10000,
       .reduce_units = 2,
       .height_units = 10000},
      {.name = "15 %",
       .family = "code128",
       .options = {.reduce_percent = 15},
       .units_per_em = 10000,
       .reduce_units = 30,
       .height_units = 10000},
      {.name = "EAN/UPC 7 %",
       .family = "eanupc",
       .options = {.reduce_percent = 7},
       .units_per_em = 12500,
       .reduce_units = 14,
       .height_units = 69 * 200},
      {.name = "POSTNET 10 %",
       .family = "postnet",
       .options = {.reduce_percent = 10},
       .units_per_em = 10000,
       .reduce_units = 120,
       .height_units = 7500},
      {.name = "taller",
       .family = "code39",
       .options = {.height_modules = 80},
       .units_per_em = 2000,
       .reduce_units = 0,
       .height_units = 3200},
      {.name = "shorter, reduced",
       .family = "itf",
       .options = {.reduce_percent = 5, .height_modules = 15},
       .units_per_em = 10000,
       .reduce_units = 10,
       .height_units = 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Family& f = *kavrel::font::FindFamily(c.family);
    EXPECT_EQ(kavrel::font::UnitsPerEm(f, c.options), c.units_per_em);
    const FreeTypeFace plain(BuildFont(f));
    const FreeTypeFace face(BuildFont(f, c.options));
    EXPECT_EQ(face->units_per_EM, c.units_per_em);
    EXPECT_EQ(face->ascender, c.height_units);
    // The plain font's units in the reduced font's: an exact scale.
    const auto scaled = [&](FT_Pos v) { return v * c.units_per_em / 2000; };
    for (int b = 0; b < 256; ++b) {
      if (!DrawGlyph(f.draws, static_cast<unsigned char>(b))) continue;
      const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>(b));
      const std::vector<ReadContour> before = Contours(LoadUnscaled(plain, index)->outline);
      const FT_Pos plain_advance = plain->glyph->metrics.horiAdvance;
      const std::vector<ReadContour> after = Contours(LoadUnscaled(face, index)->outline);
      EXPECT_EQ(face->glyph->metrics.horiAdvance, scaled(plain_advance));
      ASSERT_EQ(after.size(), before.size());
      for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x1 - after[i].x0, scaled(before[i].x1 - before[i].x0) - c.reduce_units);
        EXPECT_EQ(after[i].x0 + after[i].x1, scaled(before[i].x0 + before[i].x1)) << "the centre stays";
        const bool half = before[i].y1 == f.half_units && f.half_units != 0;
        if (!half) {
          EXPECT_EQ(after[i].y1, c.height_units);
        }
      }
    }
  }
  // 16-bit units hold bars of 163 modules at 200 units a module; taller
  // bars keep 2000 units to the em, the reduction in steps of 2 units.
  const Family& code128 = *kavrel::font::FindFamily("code128");
  EXPECT_EQ(kavrel::font::UnitsPerEm(code128, {.reduce_percent = 1, .height_modules = 163}), 10000);
  EXPECT_EQ(kavrel::font::UnitsPerEm(code128, {.reduce_percent = 1, .height_modules = 164}), 2000);
  const std::vector<kavrel::font::FontGlyph> tall =
      kavrel::font::FontGlyphs(code128, {.reduce_percent = 6, .height_modules = 400});
  const std::vector<kavrel::font::FontGlyph> plain = kavrel::font::FontGlyphs(code128, {.height_modules = 400});
  EXPECT_EQ(plain.back().bars[0].x1 - plain.back().bars[0].x0 - (tall.back().bars[0].x1 - tall.back().bars[0].x0), 2);
  const Family& postnet = *kavrel::font::FindFamily("postnet");
  EXPECT_THROW(BuildFont(postnet, {.height_modules = 10}), std::invalid_argument);
  const Family& code39 = *kavrel::font::FindFamily("code39");
  for (FontOptions bad : {FontOptions{.reduce_percent = 31}, FontOptions{.reduce_percent = -1},
                          FontOptions{.height_modules = -1}, FontOptions{.height_modules = 501}})
    EXPECT_THROW(BuildFont(code39, bad), std::invalid_argument);
}

// The VBA module names every family, as its constants, and nothing else.
TEST(FontFamilies, TheVbaModuleNamesThem) {
  std::ifstream in(std::filesystem::path(KAVREL_SOURCE_DIR) / "vba" / "Kavrel.bas");
  ASSERT_TRUE(in) << "vba/Kavrel.bas";
  std::set<std::string> constants, families;
  const std::string head = "Public Const KAVREL_FONT_";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) != 0) continue;
    const std::size_t open = line.find('"'), close = line.rfind('"');
    ASSERT_TRUE(open != std::string::npos && close > open) << line;
    constants.insert(line.substr(open + 1, close - open - 1));
  }
  for (const Family& f : Families()) families.insert(std::string(f.name));
  EXPECT_EQ(constants, families);
}

TEST(FontFamilies, FoundByEveryName) {
  struct Case {
    const char* name;
    const char* key;  // nullptr: none
  };
  const Case cases[] = {
      {"code128", "code128"},
      {"Kavrel Code 128", "code128"},
      {"kavrel code 128", "code128"},
      {"KavrelCode128.ttf", "code128"},
      {"KavrelCode128", "code128"},
      {"i2of5", "itf"},
      {"upce", "eanupc"},
      {"EAN13", "eanupc"},
      {"ean8", "eanupc"},
      {"upca", "eanupc"},
      {"Kavrel EAN UPC", "eanupc"},
      {"Kavrel EAN UPC Text", "eanupc-text"},
      {"KavrelCode39Text.ttf", "code39-text"},
      {"code39-text", "code39-text"},
      {"POSTNET", "postnet"},
      {"codabar", "codabar"},
      {"Kavrel Code128", nullptr},
      {"code", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const Family* f = kavrel::font::FindFamily(c.name);
    if (c.key == nullptr) {
      EXPECT_EQ(f, nullptr) << c.name;
    } else {
      ASSERT_NE(f, nullptr) << c.name;
      EXPECT_EQ(f->key, c.key) << c.name;
    }
  }
}

// The sizes of the size table: a module a whole number of dots nearest the
// X-dimension asked.
TEST(FontSize, WholeDotsNearestTheModuleAsked) {
  struct Case {
    const char* family;
    int dpi;
    double module_mm;
    double points;
    int dots;
    bool below, above;
  };
  const Case cases[] = {
      {"code128", 300, 0, 36, 3, false, false},  // 0.254 mm
      {"code128", 600, 0, 36, 6, false, false},
      {"code128", 203, 0, 2 * 72.0 / 203 * 50, 2, false, false},  // 35.47 pt
      {"code128", 300, 0.17, 36, 3, true, false},                 // below 0.19 mm: 3 dots, the fewest above it
      {"code128", 300, 0.19, 36, 3, false, false},                // 2.24 dots: 2 would be below 0.19 mm
      {"code39", 300, 0.17, 24, 2, false, false},                 // no least X-dimension known
      {"eanupc", 300, 0, 60, 4, false, false},                    // 0.33 mm: 3.9 dots
      {"eanupc", 600, 0, 60, 8, false, false},
      {"eanupc", 300, 0.2, 60, 4, true, false},     // below 80 % of 0.33 mm
      {"eanupc", 300, 0.264, 60, 4, false, false},  // 3 dots would be 77 %
      {"eanupc", 300, 0.7, 105, 7, false, true},    // above 200 %: 8 dots would be 205 %
      {"postnet", 300, 0, 12, 6, false, false},     // 0.020 inch bars
      {"postnet", 600, 0, 12, 12, false, false},
      {"itf", 1200, 0.01, 3, 1, false, false},  // never below one dot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.dpi) + " " + std::to_string(c.module_mm));
    const kavrel::font::FontSize s = kavrel::font::SizeFor(*kavrel::font::FindFamily(c.family), c.dpi, c.module_mm);
    EXPECT_NEAR(s.points, c.points, 1e-9);
    EXPECT_EQ(s.dots, c.dots);
    EXPECT_NEAR(s.module_mm, c.dots * 25.4 / c.dpi, 1e-12);
    EXPECT_EQ(s.below_limit, c.below);
    EXPECT_EQ(s.above_limit, c.above);
  }
  const Family& f = *kavrel::font::FindFamily("code128");
  EXPECT_THROW(kavrel::font::SizeFor(f, 49), std::invalid_argument);
  EXPECT_THROW(kavrel::font::SizeFor(f, 300, -1), std::invalid_argument);
  EXPECT_THROW(kavrel::font::SizeFor(f, 300, 11), std::invalid_argument);
}

// LibreOffice's sizes: every advance of the font a whole 0.1 pt at the size
// given, the module nearest the one asked on that step, within the limits,
// not below 1.96 dots where whole dots give 2 nor 2.5 where they give 3.
TEST(FontSize, LibreOfficeSetsEveryAdvanceOnItsGrid) {
  using kavrel::font::Engine;
  struct Case {
    const char* family;
    int dpi;
    double module_mm;
    double points;
  };
  const Case cases[] = {
      {"code128", 300, 0, 35},        // 0.247 mm, 2.92 dots: 36 pt (3 dots) moves glyphs
      {"code128", 203, 0, 35},        // 1.97 dots
      {"code128", 203, 0.19, 35},     // 30 pt would be 1.69 dots
      {"code128", 300, 0.19, 30},     // 0.212 mm, 2.5 dots
      {"code128", 300, 0.17, 30},     // below the least 0.19 mm: the nearest above it
      {"code39", 203, 0.26, 37.5},    // its advances are whole pairs of modules: a step of 2.5 pt
      {"eanupc", 300, 0, 56.25},      // 96 % of 0.33 mm
      {"eanupc", 300, 0.2, 50},       // at least 80 %: 3.33 dots
      {"eanupc", 203, 0.264, 56.25},  // 50 pt would be 2.26 dots
      {"postnet", 300, 0, 12},        // its one size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.dpi) + " " + std::to_string(c.module_mm));
    const Family& f = *kavrel::font::FindFamily(c.family);
    const kavrel::font::FontSize s = kavrel::font::SizeFor(f, c.dpi, c.module_mm, Engine::kLibreOffice);
    EXPECT_NEAR(s.points, c.points, 1e-9);
    EXPECT_NEAR(s.exact_dots, s.module_mm * c.dpi / 25.4, 1e-9);
    if (f.half_units != 0) continue;
    for (const kavrel::font::FontGlyph& g : kavrel::font::FontGlyphs(f)) {
      const double tenths = g.advance * s.points / kavrel::font::kUnitsPerEm * 10;
      EXPECT_NEAR(tenths, std::round(tenths), 1e-9) << g.advance;
    }
  }
}

// The writer refuses what no font file can hold, rather than writing a file
// that engines read differently.
TEST(TrueTypeWriter, RefusesWhatNoFontCanHold) {
  using kavrel::font::Contour;
  using kavrel::font::TrueTypeFont;
  using kavrel::font::TrueTypeGlyph;
  auto font_of = [](std::vector<TrueTypeGlyph> glyphs) {
    TrueTypeFont f;
    f.ascender = 1000;
    f.names.family = "Test";
    f.glyphs = std::move(glyphs);
    return f;
  };
  const TrueTypeGlyph box{.advance = 100, .contours = {Contour{{10, 0, 90, 1000}}}};
  auto with = [&](TrueTypeGlyph g) { return font_of({box, std::move(g)}); };
  struct Case {
    const char* name;
    TrueTypeFont font;
  };
  const Case cases[] = {
      {"no glyph", font_of({})},
      {"a code mapped twice",
       font_of({box, {.advance = 10, .contours = {}, .codes = {65}}, {.advance = 10, .contours = {}, .codes = {65}}})},
      {"the missing glyph mapped", font_of({{.advance = 10, .contours = {}, .codes = {65}}})},
      {"a code beyond the BMP segment", with({.advance = 10, .contours = {}, .codes = {0x1F600}})},
      {"a code of 0xFFFF", with({.advance = 10, .contours = {}, .codes = {0xFFFF}})},
      {"above the line box", with({.advance = 100, .contours = {Contour{{0, 0, 100, 1001}}}, .codes = {65}})},
      {"below the baseline", with({.advance = 100, .contours = {Contour{{0, -1, 100, 10}}}, .codes = {65}})},
      {"beyond its advance", with({.advance = 100, .contours = {Contour{{0, 0, 101, 10}}}, .codes = {65}})},
      {"no area", with({.advance = 100, .contours = {Contour{{5, 0, 5, 10}}}, .codes = {65}})},
  };
  for (const Case& c : cases) EXPECT_THROW(kavrel::font::WriteTrueType(c.font), std::invalid_argument) << c.name;
  // And it writes the smallest font that it accepts.
  EXPECT_NO_THROW(FreeTypeFace(kavrel::font::WriteTrueType(font_of({box}))));
}

}  // namespace

// A text family, read back from its file and its plain family's by FreeType:
// every glyph of the plain family with the same advance and the same bars
// (rectangles), only the EAN/UPC guards reaching 5 modules lower; the glyphs
// that stand for a character carry it below the bars, inside their advance,
// as contours of curves. EAN/UPC Text maps its own sets besides: the leading,
// small and long-barred digits ('!' to '*', 'P' to 'Y', 'a' to '~'), and the
// curly quotes on '"' and '\'' as the plain fonts do.
TEST(TextFont, BarsAreThePlainFamilysAndTheLineHangsBelowThem) {
  int families = 0;
  for (const Family& f : Families()) {
    if (!f.human_readable) continue;
    ++families;
    SCOPED_TRACE(f.name);
    const bool ean = f.draws == kavrel::Symbology::kEan13;
    const Family& plain = *kavrel::font::FindFamily(kavrel::RowOf(f.draws).name);
    const FreeTypeFace text_face(BuildFont(f)), plain_face(BuildFont(plain));
    const std::map<FT_ULong, FT_UInt> plain_codes = MappedCodes(plain_face), text_codes = MappedCodes(text_face);
    int lettered = 0;
    for (const auto& [code, index] : plain_codes) {
      SCOPED_TRACE(code);
      ASSERT_EQ(text_codes.count(code), 1u);
      const std::vector<ReadContour> plain_bars = Contours(LoadUnscaled(plain_face, index)->outline);
      const FT_Pos advance = plain_face->glyph->metrics.horiAdvance;
      const FT_GlyphSlot t = LoadUnscaled(text_face, text_codes.at(code));
      EXPECT_EQ(t->metrics.horiAdvance, advance);
      std::vector<ReadContour> bars, letter;
      for (const ReadContour& c : Contours(t->outline)) (c.rectangle ? bars : letter).push_back(c);
      const bool guard = ean && (code == '.' || code == '/' || code == '-');
      ASSERT_EQ(bars.size(), plain_bars.size());
      for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_TRUE(bars[i].x0 == plain_bars[i].x0 && bars[i].x1 == plain_bars[i].x1 &&
                    bars[i].y1 == plain_bars[i].y1 && bars[i].clockwise);
        EXPECT_EQ(bars[i].y0, guard ? -5 * f.bar_units : plain_bars[i].y0);
      }
      if (!letter.empty()) ++lettered;
      for (const ReadContour& c : letter) {
        EXPECT_LE(c.y1, -f.bar_units) << "a module below the bars at least";
        EXPECT_TRUE(c.x0 >= 0 && c.x1 <= advance);
      }
    }
    // The 30 digit glyphs; Code 39's 43 characters but the space and "*".
    EXPECT_EQ(lettered, ean ? 30 : 42);
    std::set<FT_ULong> own, expected;
    for (const auto& [code, index] : text_codes)
      if (plain_codes.count(code) == 0) own.insert(code);
    if (ean) {
      for (FT_ULong c = '!'; c <= '*'; ++c) expected.insert(c);
      for (FT_ULong c = 'P'; c <= 'Y'; ++c) expected.insert(c);
      for (FT_ULong c = 'a'; c <= '~'; ++c) expected.insert(c);
      expected.insert({0x2018, 0x2019, 0x201C, 0x201D});
    }
    EXPECT_EQ(own, expected);
  }
  EXPECT_EQ(families, 2);
}
