// The table of symbologies: one row for each symbol the encoders write, with
// everything a caller needs to encode, bound, draw and frame it. The renderer,
// the tool, the fuzz target and the tests loop over these rows; a new
// symbology is a new folder under src/ and a new row.
//
// Encoding through a row says why: a refused text comes with the reason, and
// an accepted one with notices of what the encoder did to it (characters left
// out, an encoding cut short, ...) as data the caller can print or act on.
//
// A zero byte in a text is a character like any other in the C++ interface:
// each symbology treats it by its rule for characters it cannot draw (left
// out by Code 39 native, Codabar and POSTNET; drawn as "%U" by Code 39 full
// ASCII; the end of the encoding for Interleaved 2 of 5; a non-digit that
// keeps its place for UPC/EAN), and Code 128 refuses a text that holds one.
// Only the C exports read a text up to its first zero byte.
#ifndef KAVREL_SYMBOLOGY_HPP
#define KAVREL_SYMBOLOGY_HPP

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/pattern.hpp"

namespace kavrel {

// The options a row's encoder reads; each row says which it takes.
struct EncodeOptions {
  bool full_ascii = false;    // Code 39: every ASCII character, not only the native ones
  std::optional<bool> check = {};  // the check character; nothing: the row's check_by_default
  // Two-dimensional rows: what joins the lines of the glyph string.
  LineBreak line_break = LineBreak::kCrLf;
  // Data Matrix: the rectangular sizes allowed too, the DMRE sizes too, or
  // one size forced (rows x columns; 0: the smallest that holds the data).
  bool rectangular = false;
  bool dmre = false;
  int rows = 0, columns = 0;
  // An ECI designator ahead of the data (26: UTF-8); none: Latin-1.
  std::optional<std::uint32_t> eci = {};
};

// Bits of SymbologyRow::options.
inline constexpr unsigned kFullAsciiOption = 1;
inline constexpr unsigned kCheckOption = 2;
inline constexpr unsigned kDataMatrixOption = 4;  // rectangular, dmre, rows and columns, eci

// What an encoder did to an accepted text that the caller may want to know.
enum class NoticeKind : std::uint8_t {
  kLeftOut,      // characters the symbology cannot draw were left out
  kCutShort,     // the encoding ended at a character it cannot draw, without its stop
  kNotDigits,    // UPC/EAN: characters that are not digits keep their place, drawn as nothing
  kErrorTriple,  // Code 128: an impossible item drew an error triple ("?a?", "?b?", "?c?", "?v?")
  kNoStart,      // Code 128: a ready-made plan that draws no start symbol
  kNoData,       // the symbol holds no data character at all
  kStopInData,   // Codabar: a start/stop letter A to D inside the data, where decoders end the symbol
  kAssociation,  // GS1: an AI without an AI it needs, or beside one it excludes (`characters`: the rule in words)
};

struct Notice {
  NoticeKind kind;
  std::size_t position = 0;  // index (from 0) of the first character concerned in the text
                             // (kErrorTriple: of the triple in the glyph string)
  std::size_t count = 0;     // how many characters (triples) are concerned
  std::string characters = {};  // the distinct characters concerned, in order of appearance
  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notice in words, for a message, its position counted from 1 as people
// count: "left out 3 character(s) the symbology cannot draw (\"a\", \"b\"), the
// first \"a\" at character 5".
std::string Describe(const Notice& notice);

// What an encoder says beside its glyph string.
struct EncodeReport {
  std::string refusal;          // why the text was refused (nothing written); empty when accepted
  std::vector<Notice> notices;  // empty for a text drawn as it stands
  bool refused() const noexcept { return !refusal.empty(); }
  void Clear() noexcept {
    refusal.clear();
    notices.clear();
  }
};

struct EncodeResult {
  std::string glyphs;  // empty when refused
  std::string refusal;
  std::vector<Notice> notices;
  bool ok() const noexcept { return refusal.empty(); }
};

struct PostNetGeometry;  // kavrel/postnet.hpp

// The quiet zones a symbology asks for on each side, in modules.
struct QuietZone {
  int left;
  int right;
};

struct SymbologyRow {
  Symbology symbology;
  std::string_view name;   // the tool's command: "code39"
  std::string_view title;  // for people: "Code 39"
  unsigned options = 0;    // the EncodeOptions it reads: kFullAsciiOption, kCheckOption
  bool check_by_default = false;
  // The most glyphs any text of n bytes gives; nothing when that overflows.
  std::optional<std::size_t> (*max_glyphs)(std::size_t n) noexcept = nullptr;
  // Writes the glyph string of the text into `out` (sized by max_glyphs) and
  // says in `report` (cleared first) why it refused the text or what it did
  // to it. A refused text writes nothing. May throw std::bad_alloc.
  void (*encode)(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport& report) = nullptr;
  GlyphDrawer draw = nullptr;  // what each glyph of its font draws
  QuietZone quiet = {10, 10};  // modules
  int height = 50;             // bar height in modules (POSTNET: of a full bar)
  // Bars and spaces of fixed physical sizes that pictures keep, in place of
  // the quiet zones and height above; nullptr: everything in modules.
  const PostNetGeometry* geometry = nullptr;
  // Two-dimensional rows (Data Matrix, QR Code, ...): the module grid of the
  // text, without its quiet zone, into `out`, with the refusals and notices
  // `encode` gives. Their `encode` writes the glyph string of the same grid
  // (kavrel/matrix.hpp) with a quiet zone of quiet.left modules on every
  // side, `max_glyphs` bounds it, `draw` is nullptr and `height` unused.
  // nullptr for the linear rows. May throw std::bad_alloc.
  void (*encode_matrix)(std::string_view text, const EncodeOptions& options, Matrix& out,
                        EncodeReport& report) = nullptr;
  bool two_dimensional() const noexcept { return encode_matrix != nullptr; }
};

// Every row, in a fixed order.
std::span<const SymbologyRow> Symbologies() noexcept;

// The row of a symbology. Every enumerator has one (a value outside the
// enumeration gets the first row; DrawGlyph and DrawPattern refuse it).
const SymbologyRow& RowOf(Symbology symbology) noexcept;

// The row of a tool command name; nullptr when no row has it.
const SymbologyRow* FindSymbology(std::string_view name) noexcept;

// Encodes the text through its row into a string of the row's bound. Throws
// std::length_error when that bound overflows, and may throw std::bad_alloc.
EncodeResult Encode(const SymbologyRow& row, std::string_view text, const EncodeOptions& options = {});
EncodeResult Encode(Symbology symbology, std::string_view text, const EncodeOptions& options = {});

}  // namespace kavrel

#endif  // KAVREL_SYMBOLOGY_HPP
