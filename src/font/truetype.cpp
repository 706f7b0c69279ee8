// SPDX-License-Identifier: Apache-2.0
// The TrueType tables of a font of rectangles, and the file that holds them.
#include "font/truetype.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string_view>

namespace kavrel::font {

namespace {

// Big-endian bytes, as every TrueType table stores its numbers.
class Bytes {
 public:
  void U8(std::uint32_t v) { data_.push_back(static_cast<std::uint8_t>(v)); }
  void U16(std::uint32_t v) {
    U8(v >> 8);
    U8(v);
  }
  void I16(std::int32_t v) { U16(static_cast<std::uint32_t>(v) & 0xFFFF); }
  void U32(std::uint32_t v) {
    U16(v >> 16);
    U16(v & 0xFFFF);
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v >> 32));
    U32(static_cast<std::uint32_t>(v));
  }
  void Append(const std::vector<std::uint8_t>& more) { data_.insert(data_.end(), more.begin(), more.end()); }
  void PadTo4() {
    while (data_.size() % 4 != 0) U8(0);
  }
  void PutU32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }
  std::size_t size() const { return data_.size(); }
  std::vector<std::uint8_t>& data() { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// The sum of the table's bytes as big-endian 32-bit words, zero-padded.
std::uint32_t Checksum(const std::vector<std::uint8_t>& data) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    std::uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < data.size() ? data[i + k] : 0u);
    sum += word;
  }
  return sum;
}

// 2026-01-01 00:00 UTC in seconds since 1904-01-01, the epoch of the head
// table: a fixed moment, so that the same font gives the same bytes.
constexpr std::uint64_t kTimestamp = 2082844800ull + 1767225600ull;

struct Box {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

bool HasOutline(const TrueTypeGlyph& g) { return !g.contours.empty() || !g.curves.empty(); }

// The box of every point of a glyph that has an outline.
Box BoundsOf(const TrueTypeGlyph& g) {
  Box b{};
  bool first = true;
  auto add = [&](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    if (first) {
      b = {x0, y0, x1, y1}, first = false;
      return;
    }
    b.x0 = std::min(b.x0, x0);
    b.y0 = std::min(b.y0, y0);
    b.x1 = std::max(b.x1, x1);
    b.y1 = std::max(b.y1, y1);
  };
  for (const Contour& c : g.contours) add(c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1);
  for (const CurveContour& c : g.curves)
    for (const CurvePoint& p : c) add(p.x, p.y, p.x, p.y);
  return b;
}

std::size_t PointCount(const TrueTypeGlyph& g) {
  std::size_t n = 4 * g.contours.size();
  for (const CurveContour& c : g.curves) n += c.size();
  return n;
}

// One glyph of the glyf table: its rectangles as four on-curve points each, a
// filled rectangle clockwise and a hole anticlockwise, then its curve
// contours as they are, every coordinate a difference from the point before
// (0 or 1 byte where it fits).
std::vector<std::uint8_t> GlyphData(const TrueTypeGlyph& g) {
  Bytes out;
  if (!HasOutline(g)) return {};
  const Box b = BoundsOf(g);
  out.I16(static_cast<std::int32_t>(g.contours.size() + g.curves.size()));
  out.I16(b.x0);
  out.I16(b.y0);
  out.I16(b.x1);
  out.I16(b.y1);
  for (std::size_t i = 0; i < g.contours.size(); ++i) out.U16(static_cast<std::uint32_t>(4 * i + 3));
  std::size_t end = 4 * g.contours.size();
  for (const CurveContour& c : g.curves) {
    end += c.size();
    out.U16(static_cast<std::uint32_t>(end - 1));
  }
  out.U16(0);  // no instructions

  struct Point {
    std::int32_t x, y;
    bool on_curve = true;
  };
  std::vector<Point> points;
  for (const Contour& c : g.contours) {
    const Rect& r = c.rect;
    if (!c.hole) {
      points.insert(points.end(), {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}});
    } else {
      points.insert(points.end(), {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}});
    }
  }
  for (const CurveContour& c : g.curves)
    for (const CurvePoint& p : c) points.push_back({p.x, p.y, p.on_curve});
  constexpr std::uint8_t kOnCurve = 0x01, kXShort = 0x02, kYShort = 0x04, kXSame = 0x10, kYSame = 0x20;
  std::vector<std::uint8_t> flags, xs, ys;
  auto coordinate = [](std::int32_t delta, std::uint8_t shortbit, std::uint8_t samebit, std::uint8_t& flag,
                       std::vector<std::uint8_t>& bytes) {
    if (delta == 0) {
      flag |= samebit;
    } else if (delta >= -255 && delta <= 255) {
      flag |= shortbit;
      if (delta > 0) flag |= samebit;
      bytes.push_back(static_cast<std::uint8_t>(delta > 0 ? delta : -delta));
    } else {
      const auto v = static_cast<std::uint16_t>(delta);
      bytes.push_back(static_cast<std::uint8_t>(v >> 8));
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
  };
  Point last{0, 0};
  for (const Point& p : points) {
    std::uint8_t flag = p.on_curve ? kOnCurve : 0;
    coordinate(p.x - last.x, kXShort, kXSame, flag, xs);
    coordinate(p.y - last.y, kYShort, kYSame, flag, ys);
    flags.push_back(flag);
    last = p;
  }
  out.Append(flags);
  out.Append(xs);
  out.Append(ys);
  out.PadTo4();
  return std::move(out.data());
}

// UTF-8 text as UTF-16 big-endian, code points below 0x10000 only.
std::vector<std::uint8_t> Utf16Be(std::string_view text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0;
    std::size_t n = 0;
    if (c < 0x80) {
      cp = c, n = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1Fu, n = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0Fu, n = 3;
    } else {
      throw std::invalid_argument("kavrel: a name holds a character outside the Basic Multilingual Plane");
    }
    if (i + n > text.size()) throw std::invalid_argument("kavrel: a name is not UTF-8");
    for (std::size_t k = 1; k < n; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) throw std::invalid_argument("kavrel: a name is not UTF-8");
      cp = cp << 6 | (cc & 0x3Fu);
    }
    out.push_back(static_cast<std::uint8_t>(cp >> 8));
    out.push_back(static_cast<std::uint8_t>(cp));
    i += n;
  }
  return out;
}

std::vector<std::uint8_t> NameTable(const TrueTypeNames& names) {
  // In the order of their IDs, as the name table wants them.
  const std::array<std::pair<std::uint16_t, const std::string*>, 10> records = {{
      {0, &names.copyright},
      {1, &names.family},
      {2, &names.subfamily},
      {3, &names.unique_id},
      {4, &names.full_name},
      {5, &names.version},
      {6, &names.postscript},
      {10, &names.description},
      {13, &names.licence},
      {14, &names.licence_url},
  }};
  std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> strings;
  for (const auto& [id, text] : records)
    if (!text->empty()) strings.emplace_back(id, Utf16Be(*text));
  Bytes out;
  out.U16(0);  // format
  out.U16(static_cast<std::uint32_t>(strings.size()));
  out.U16(static_cast<std::uint32_t>(6 + 12 * strings.size()));
  std::size_t offset = 0;
  for (const auto& [id, bytes] : strings) {
    out.U16(3);       // Windows
    out.U16(1);       // Unicode BMP
    out.U16(0x0409);  // English (United States)
    out.U16(id);
    out.U16(static_cast<std::uint32_t>(bytes.size()));
    out.U16(static_cast<std::uint32_t>(offset));
    offset += bytes.size();
  }
  if (offset > 0xFFFF) throw std::invalid_argument("kavrel: the names are too long");
  for (const auto& s : strings) out.Append(s.second);
  return std::move(out.data());
}

// cmap format 4: one segment for each run of consecutive codes whose glyphs
// are consecutive too, then the closing segment at 0xFFFF.
std::vector<std::uint8_t> CmapTable(const std::map<std::uint32_t, std::uint16_t>& codes) {
  struct Segment {
    std::uint32_t start, end;
    std::uint16_t delta;
  };
  std::vector<Segment> segments;
  for (const auto& [code, glyph] : codes) {
    const auto delta = static_cast<std::uint16_t>((glyph - code) & 0xFFFF);
    if (!segments.empty() && segments.back().end + 1 == code && segments.back().delta == delta) {
      segments.back().end = code;
    } else {
      segments.push_back({code, code, delta});
    }
  }
  segments.push_back({0xFFFF, 0xFFFF, 1});
  const auto count = static_cast<std::uint32_t>(segments.size());
  std::uint32_t search = 1, selector = 0;
  while (search * 2 <= count) search *= 2, ++selector;

  Bytes sub;
  sub.U16(4);
  sub.U16(16 + 8 * count);  // the subtable's length
  sub.U16(0);               // language
  sub.U16(2 * count);
  sub.U16(2 * search);
  sub.U16(selector);
  sub.U16(2 * count - 2 * search);
  for (const Segment& s : segments) sub.U16(s.end);
  sub.U16(0);
  for (const Segment& s : segments) sub.U16(s.start);
  for (const Segment& s : segments) sub.U16(s.delta);
  for (std::size_t i = 0; i < segments.size(); ++i) sub.U16(0);  // idRangeOffset: glyph = code + delta
  if (sub.size() > 0xFFFF) throw std::invalid_argument("kavrel: too many cmap segments");

  Bytes out;
  out.U16(0);  // version
  out.U16(2);
  out.U16(0), out.U16(3), out.U32(20);  // Unicode, BMP
  out.U16(3), out.U16(1), out.U32(20);  // Windows, Unicode BMP: the same subtable
  out.Append(sub.data());
  return std::move(out.data());
}

// The OS/2 Unicode-range bits of the blocks a font might map.
struct UnicodeBlock {
  int bit;
  std::uint32_t first, last;
};
constexpr std::array<UnicodeBlock, 8> kUnicodeBlocks = {{
    {0, 0x0000, 0x007F},   // Basic Latin
    {1, 0x0080, 0x00FF},   // Latin-1 Supplement
    {2, 0x0100, 0x017F},   // Latin Extended-A
    {3, 0x0180, 0x024F},   // Latin Extended-B
    {5, 0x02B0, 0x02FF},   // Spacing Modifier Letters
    {31, 0x2000, 0x206F},  // General Punctuation
    {33, 0x20A0, 0x20CF},  // Currency Symbols
    {35, 0x2100, 0x214F},  // Letterlike Symbols
}};

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

bool Fits16(std::int32_t v) { return v >= -32768 && v <= 32767; }

}  // namespace

std::vector<std::uint8_t> WriteTrueType(const TrueTypeFont& font) {
  const std::size_t n = font.glyphs.size();
  Check(n >= 1 && n <= 0xFFFF, "kavrel: a font holds 1 to 65535 glyphs");
  Check(font.units_per_em >= 16 && font.units_per_em <= 16384, "kavrel: units per em are 16 to 16384");
  Check(font.ascender > 0, "kavrel: the ascender is above the baseline");
  Check(font.overhang >= 0 && font.overhang < font.units_per_em, "kavrel: the overhang is less than an em");
  Check(font.descender <= 0 && font.descender > -font.units_per_em, "kavrel: the descender is less than an em down");
  const std::int32_t bottom = std::min<std::int32_t>(-font.overhang, font.descender);

  std::map<std::uint32_t, std::uint16_t> codes;
  for (std::size_t i = 0; i < n; ++i) {
    const TrueTypeGlyph& g = font.glyphs[i];
    Check(i > 0 || g.codes.empty(), "kavrel: the missing glyph maps no code");
    for (std::uint32_t code : g.codes) {
      Check(code < 0xFFFF, "kavrel: a code point beyond the cmap's range");
      Check(codes.emplace(code, static_cast<std::uint16_t>(i)).second, "kavrel: a code point mapped twice");
    }
    for (const Contour& c : g.contours) {
      const Rect& r = c.rect;
      Check(r.x0 < r.x1 && r.y0 < r.y1, "kavrel: a rectangle of no area");
      Check(Fits16(r.x0) && Fits16(r.x1), "kavrel: a coordinate outside 16 bits");
      Check(r.x0 >= 0 && r.x1 <= g.advance + font.overhang, "kavrel: an outline outside its glyph's advance");
      Check(r.y0 >= bottom && r.y1 <= font.ascender, "kavrel: an outline outside the line box");
    }
    for (const CurveContour& c : g.curves) {
      Check(c.size() >= 3, "kavrel: a curve contour of fewer than three points");
      for (const CurvePoint& p : c) {
        Check(p.x >= 0 && p.x <= g.advance + font.overhang, "kavrel: an outline outside its glyph's advance");
        Check(p.y >= bottom && p.y <= font.ascender, "kavrel: an outline outside the line box");
      }
    }
    Check(PointCount(g) <= 0xFFFF, "kavrel: too many points in one glyph");
  }

  // Per-glyph figures for hmtx, head, hhea and maxp.
  Box all{};
  bool any = false;
  std::int32_t min_lsb = 0, min_rsb = 0, max_extent = 0, max_points = 0, max_contours = 0;
  std::uint32_t max_advance = 0, advance_sum = 0, advance_count = 0;
  bool lsb_is_xmin = true;
  Bytes hmtx, glyf, loca;
  for (const TrueTypeGlyph& g : font.glyphs) {
    std::int32_t lsb = 0;
    if (HasOutline(g)) {
      const Box b = BoundsOf(g);
      lsb = b.x0;
      if (!any) {
        all = b, min_lsb = b.x0, min_rsb = g.advance - b.x1, max_extent = b.x1;
      } else {
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1), std::max(all.y1, b.y1)};
        min_lsb = std::min(min_lsb, b.x0);
        min_rsb = std::min<std::int32_t>(min_rsb, g.advance - b.x1);
        max_extent = std::max(max_extent, b.x1);
      }
      any = true;
      lsb_is_xmin = lsb_is_xmin && b.x0 == 0;
      const std::size_t contours = g.contours.size() + g.curves.size();
      Check(contours <= 0x3FFF, "kavrel: too many contours in one glyph");
      max_points = std::max<std::int32_t>(max_points, static_cast<std::int32_t>(PointCount(g)));
      max_contours = std::max<std::int32_t>(max_contours, static_cast<std::int32_t>(contours));
    }
    max_advance = std::max<std::uint32_t>(max_advance, g.advance);
    if (g.advance > 0) advance_sum += g.advance, ++advance_count;
    hmtx.U16(g.advance);
    hmtx.I16(lsb);
    loca.U32(static_cast<std::uint32_t>(glyf.size()));
    glyf.Append(GlyphData(g));
  }
  loca.U32(static_cast<std::uint32_t>(glyf.size()));
  if (glyf.size() == 0) glyf.U32(0);  // a glyf table of no bytes upsets some readers

  Bytes head;
  head.U16(1), head.U16(0);
  head.U32(font.revision);
  head.U32(0);  // checkSumAdjustment, set at the end
  head.U32(0x5F0F3CF5);
  head.U16(lsb_is_xmin ? 0x0003 : 0x0001);  // baseline at y = 0; left side bearing at x = 0
  head.U16(font.units_per_em);
  head.U64(kTimestamp);
  head.U64(kTimestamp);
  head.I16(all.x0), head.I16(all.y0), head.I16(all.x1), head.I16(all.y1);
  head.U16(0);  // macStyle: regular
  head.U16(8);  // lowestRecPPEM
  head.I16(2);  // fontDirectionHint: left to right
  head.I16(1);  // indexToLocFormat: 32-bit offsets
  head.I16(0);

  Bytes hhea;
  hhea.U16(1), hhea.U16(0);
  hhea.I16(font.ascender);
  hhea.I16(font.descender);
  hhea.I16(0);  // line gap
  hhea.U16(max_advance);
  hhea.I16(min_lsb), hhea.I16(min_rsb), hhea.I16(max_extent);
  hhea.I16(1), hhea.I16(0), hhea.I16(0);  // caret: upright
  for (int i = 0; i < 4; ++i) hhea.I16(0);
  hhea.I16(0);  // metricDataFormat
  hhea.U16(static_cast<std::uint32_t>(n));

  Bytes maxp;
  maxp.U32(0x00010000);
  maxp.U16(static_cast<std::uint32_t>(n));
  maxp.U16(static_cast<std::uint32_t>(max_points));
  maxp.U16(static_cast<std::uint32_t>(max_contours));
  maxp.U16(0), maxp.U16(0);  // no composite glyphs
  maxp.U16(2);               // maxZones
  // No instructions: no twilight points, storage, functions, stack or components.
  for (int i = 0; i < 8; ++i) maxp.U16(0);

  std::array<std::uint32_t, 4> ranges{};
  for (const auto& [code, glyph] : codes)
    for (const UnicodeBlock& block : kUnicodeBlocks)
      if (code >= block.first && code <= block.last)
        ranges[static_cast<std::size_t>(block.bit / 32)] |= 1u << (block.bit % 32);
  const bool latin = !codes.empty() && codes.begin()->first <= 0xFF;
  const std::int32_t asc = font.ascender;
  const std::int32_t em = font.units_per_em;
  Bytes os2;
  os2.U16(4);
  os2.I16(advance_count ? static_cast<std::int32_t>((advance_sum + advance_count / 2) / advance_count) : 0);
  os2.U16(400);                                                                        // regular weight
  os2.U16(5);                                                                          // medium width
  os2.U16(0);                                                                          // fsType: installable embedding
  os2.I16(em * 65 / 100), os2.I16(em * 70 / 100), os2.I16(0), os2.I16(em * 14 / 100);  // subscript
  os2.I16(em * 65 / 100), os2.I16(em * 70 / 100), os2.I16(0), os2.I16(em * 48 / 100);  // superscript
  os2.I16(em * 5 / 100), os2.I16(asc / 2);                                             // strikeout
  os2.I16(0);                                                                          // no family class
  for (int i = 0; i < 10; ++i) os2.U8(0);                                              // PANOSE: any
  for (std::uint32_t r : ranges) os2.U32(r);
  for (char c : font.vendor) os2.U8(static_cast<unsigned char>(c));
  os2.U16(0x0040 | 0x0080);  // REGULAR, USE_TYPO_METRICS
  os2.U16(codes.empty() ? 0 : codes.begin()->first);
  os2.U16(codes.empty() ? 0 : codes.rbegin()->first);
  os2.I16(asc), os2.I16(font.descender), os2.I16(0);  // typo ascender, descender, line gap
  os2.U16(static_cast<std::uint32_t>(asc)),
      os2.U16(static_cast<std::uint32_t>(-font.descender));  // win ascent, descent
  os2.U32(latin ? 1u : 0u);                                  // code page 1252, Latin 1
  os2.U32(0);
  os2.I16(asc), os2.I16(asc);  // x height, cap height: the top of the bars
  os2.U16(0);                  // default character: the missing glyph
  os2.U16(codes.count(0x20) ? 0x20 : 0);
  os2.U16(0);  // no context: nothing is substituted

  Bytes post;
  post.U32(0x00030000);
  post.U32(0);                            // italic angle
  post.I16(-em / 20), post.I16(em / 40);  // underline position and thickness
  post.U32(0);                            // proportional
  for (int i = 0; i < 4; ++i) post.U32(0);

  Bytes gasp;
  gasp.U16(1), gasp.U16(1);
  gasp.U16(0xFFFF), gasp.U16(0x0002 | 0x0008);  // every size: smoothing, never grid-fitting

  // The tables in the order of their tags, as the directory must list them.
  std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> tables = {
      {"OS/2", std::move(os2.data())},  {"cmap", CmapTable(codes)},       {"gasp", std::move(gasp.data())},
      {"glyf", std::move(glyf.data())}, {"head", std::move(head.data())}, {"hhea", std::move(hhea.data())},
      {"hmtx", std::move(hmtx.data())}, {"loca", std::move(loca.data())}, {"maxp", std::move(maxp.data())},
      {"name", NameTable(font.names)},  {"post", std::move(post.data())},
  };
  const auto count = static_cast<std::uint32_t>(tables.size());
  std::uint32_t search = 1, selector = 0;
  while (search * 2 <= count) search *= 2, ++selector;

  Bytes file;
  file.U32(0x00010000);
  file.U16(count);
  file.U16(16 * search);
  file.U16(selector);
  file.U16(16 * count - 16 * search);
  std::size_t offset = 12 + 16 * tables.size();
  std::size_t head_at = 0;
  for (const auto& [tag, data] : tables) {
    for (char c : tag) file.U8(static_cast<unsigned char>(c));
    file.U32(Checksum(data));
    file.U32(static_cast<std::uint32_t>(offset));
    file.U32(static_cast<std::uint32_t>(data.size()));
    if (tag == "head") head_at = offset;
    offset += (data.size() + 3) / 4 * 4;
  }
  for (const auto& t : tables) {
    file.Append(t.second);
    file.PadTo4();
  }
  file.PutU32At(head_at + 8, 0xB1B0AFBAu - Checksum(file.data()));
  return std::move(file.data());
}

}  // namespace kavrel::font
