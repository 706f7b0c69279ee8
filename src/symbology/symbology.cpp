// The table of symbologies: one row each, from the facts of its folder.
#include "kavrel/symbology.hpp"

#include <stdexcept>

#include "codabar/codabar_row.hpp"
#include "code128/code128_row.hpp"
#include "code39/code39_row.hpp"
#include "datamatrix/datamatrix_row.hpp"
#include "gs1/gs1_row.hpp"
#include "inter25/inter25_row.hpp"
#include "kavrel/kavrel.hpp"
#include "postnet/postnet_row.hpp"
#include "upcean/family_rows.hpp"
#include "upcean/upcean_row.hpp"

namespace kavrel {

namespace {

// UPC-A, UPC-E, EAN-13 and EAN-8 share one font; their quiet zones differ.
// The UPC/EAN height is 22.85 mm at the nominal 0.33 mm module.
constexpr int kUpcEanHeight = 69;

constexpr SymbologyRow kRows[] = {
    {.symbology = Symbology::kCode39,
     .name = "code39",
     .title = "Code 39",
     .options = kFullAsciiOption | kCheckOption,
     .check_by_default = false,
     .max_glyphs = Code39MaxGlyphs,
     .encode = code39::EncodeRow,
     .draw = code39::DrawCode39Glyph,
     .quiet = {10, 10},
     .height = 50},
    {.symbology = Symbology::kCode128,
     .name = "code128",
     .title = "Code 128",
     .max_glyphs = Code128MaxGlyphs,
     .encode = code128::EncodeRow,
     .draw = code128::DrawCode128Glyph,
     .quiet = {10, 10},
     .height = 50},
    {.symbology = Symbology::kGs1128,
     .name = "gs1-128",
     .title = "GS1-128",
     .max_glyphs = Gs1128MaxGlyphs,
     .encode = gs1::EncodeRow,
     .draw = code128::DrawCode128Glyph,
     .quiet = {10, 10},  // the GS1-128 quiet zones: 10 modules on each side
     .height = 50},
    {.symbology = Symbology::kInter25,
     .name = "i2of5",
     .title = "Interleaved 2 of 5",
     .options = kCheckOption,
     .check_by_default = true,
     .max_glyphs = Inter25MaxGlyphs,
     .encode = inter25::EncodeRow,
     .draw = inter25::DrawInter25Glyph,
     .quiet = {10, 10},
     .height = 50},
    {.symbology = Symbology::kPostNet,
     .name = "postnet",
     .title = "POSTNET",
     .max_glyphs = PostNetMaxGlyphs,
     .encode = postnet::EncodeRow,
     .draw = postnet::DrawPostNetGlyph,
     .quiet = {6, 6},  // 1/8 inch at one bar width of 0.02 inch
     .height = 6,      // 0.125 inch full bars at 0.02 inch bars
     .geometry = &kPostNetGeometry},
    {.symbology = Symbology::kCodabar,
     .name = "codabar",
     .title = "Codabar",
     .max_glyphs = CodabarMaxGlyphs,
     .encode = codabar::EncodeRow,
     .draw = codabar::DrawCodabarGlyph,
     .quiet = {10, 10},
     .height = 50},
    {.symbology = Symbology::kUpcA,
     .name = "upca",
     .title = "UPC-A",
     .max_glyphs = UpcEanMaxGlyphs,
     .encode = upcean::EncodeUpcARow,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {9, 9},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kUpcE,
     .name = "upce",
     .title = "UPC-E",
     .max_glyphs = UpcEanMaxGlyphs,
     .encode = upcean::EncodeUpcERow,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {9, 7},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kEan13,
     .name = "ean13",
     .title = "EAN-13",
     .max_glyphs = UpcEanMaxGlyphs,
     .encode = upcean::EncodeEan13Row,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {11, 7},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kEan8,
     .name = "ean8",
     .title = "EAN-8",
     .max_glyphs = UpcEanMaxGlyphs,
     .encode = upcean::EncodeEan8Row,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {7, 7},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kItf14,
     .name = "itf14",
     .title = "ITF-14",
     .max_glyphs = upcean::FamilyMaxGlyphs,
     .encode = upcean::EncodeItf14Row,
     .draw = inter25::DrawInter25Glyph,
     .quiet = {10, 10},
     .height = 50},
    // The add-ons on their own: their glyph strings begin with the gap, which
    // takes the place of the left quiet zone after the main symbol.
    {.symbology = Symbology::kEan2,
     .name = "ean2",
     .title = "EAN-2",
     .max_glyphs = upcean::FamilyMaxGlyphs,
     .encode = upcean::EncodeEan2Row,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {9, 5},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kEan5,
     .name = "ean5",
     .title = "EAN-5",
     .max_glyphs = upcean::FamilyMaxGlyphs,
     .encode = upcean::EncodeEan5Row,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {9, 5},
     .height = kUpcEanHeight},
    {.symbology = Symbology::kIsbn,
     .name = "isbn",
     .title = "ISBN",
     .max_glyphs = upcean::FamilyMaxGlyphs,
     .encode = upcean::EncodeIsbnRow,
     .draw = upcean::DrawUpcEanGlyph,
     .quiet = {11, 7},
     .height = kUpcEanHeight},
    // Two-dimensional rows: their glyph strings are in "Kavrel Matrix".
    {.symbology = Symbology::kDataMatrix,
     .name = "datamatrix",
     .title = "Data Matrix ECC 200",
     .options = kDataMatrixOption,
     .max_glyphs = datamatrix::kMaxGlyphs,
     .encode = EncodeMatrixRow<datamatrix::EncodeMatrixRow, kDataMatrixQuiet>,
     .quiet = {kDataMatrixQuiet, kDataMatrixQuiet},
     .encode_matrix = datamatrix::EncodeMatrixRow},
    {.symbology = Symbology::kGs1DataMatrix,
     .name = "gs1-datamatrix",
     .title = "GS1 DataMatrix",
     .options = kDataMatrixOption,
     .max_glyphs = datamatrix::kMaxGlyphs,
     .encode = EncodeMatrixRow<datamatrix::EncodeGs1MatrixRow, kDataMatrixQuiet>,
     .quiet = {kDataMatrixQuiet, kDataMatrixQuiet},
     .encode_matrix = datamatrix::EncodeGs1MatrixRow},
};

// Every symbology has exactly one row, under a name of its own.
constexpr bool EveryRowComplete() {
  for (const SymbologyRow& row : kRows) {
    if (row.name.empty()) return false;
    int same = 0;
    for (const SymbologyRow& other : kRows) same += other.symbology == row.symbology || other.name == row.name;
    if (same != 1) return false;
  }
  return true;
}
static_assert(EveryRowComplete());

std::string Quoted(std::string_view characters) {
  std::string out;
  for (char ch : characters) {
    const auto c = static_cast<unsigned char>(ch);
    if (!out.empty()) out += ", ";
    if (c >= 32 && c < 127) {
      out += '"';
      out += ch;
      out += '"';
    } else {
      out += "byte " + std::to_string(c);
    }
  }
  return out;
}

}  // namespace

std::span<const SymbologyRow> Symbologies() noexcept { return kRows; }

const SymbologyRow& RowOf(Symbology symbology) noexcept {
  for (const SymbologyRow& row : kRows)
    if (row.symbology == symbology) return row;
  return kRows[0];  // not reached: every enumerator has a row
}

const SymbologyRow* FindSymbology(std::string_view name) noexcept {
  for (const SymbologyRow& row : kRows)
    if (row.name == name) return &row;
  return nullptr;
}

EncodeResult Encode(const SymbologyRow& row, std::string_view text, const EncodeOptions& options) {
  EncodeResult result;
  EncodeReport report;
  result.glyphs = EncodeToString(row.max_glyphs(text.size()),
                                 [&](GlyphSink& out) { row.encode(text, options, out, report); });
  result.refusal = std::move(report.refusal);
  result.notices = std::move(report.notices);
  return result;
}

EncodeResult Encode(Symbology symbology, std::string_view text, const EncodeOptions& options) {
  return Encode(RowOf(symbology), text, options);
}

std::string Describe(const Notice& notice) {
  // Messages count from 1, as people do; Notice::position is an index.
  const std::string at = std::to_string(notice.position + 1);
  const std::string n = std::to_string(notice.count);
  const std::string first = Quoted(std::string_view(notice.characters).substr(0, 1));
  // The distinct characters, when there are several, and the first one at its place.
  const std::string list = notice.characters.size() > 1 ? " (" + Quoted(notice.characters) + ")" : "";
  const std::string where = (notice.count > 1 ? "the first " : "") + first + " at character " + at;
  switch (notice.kind) {
    case NoticeKind::kLeftOut: return "left out " + n + " character(s) the symbology cannot draw" + list + ", " + where;
    case NoticeKind::kCutShort:
      return "the encoding ends at character " + at + " (" + first + ", not a digit), without its stop; " + n +
             " character(s) not drawn";
    case NoticeKind::kNotDigits: return n + " character(s) that are not digits drawn as nothing" + list + ", " + where;
    case NoticeKind::kErrorTriple:
      return n + " impossible item(s) drawn as error triples, the first \"?" + notice.characters.substr(0, 1) +
             "?\" at glyph " + at;
    case NoticeKind::kNoStart: return "the ready-made plan draws no start symbol";
    case NoticeKind::kNoData: return "the symbol holds no data";
    case NoticeKind::kStopInData:
      return n + " start or stop character(s) inside the data" + list + ", " + where +
             "; decoders end the symbol there";
  }
  return "notice";
}

}  // namespace kavrel
