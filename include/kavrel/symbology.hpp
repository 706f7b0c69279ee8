// SPDX-License-Identifier: Apache-2.0
// The table of symbologies: one row for each symbol the encoders write, with
// everything a caller needs to encode, bound, draw and frame it (the words
// they share, the options, the report and the result, are kavrel/encoding.hpp). The renderer,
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

#include "kavrel/encoding.hpp"
#include "kavrel/glyph_sink.hpp"
#include "kavrel/matrix.hpp"
#include "kavrel/pattern.hpp"

namespace kavrel {

struct PostNetGeometry;  // kavrel/postnet.hpp

struct SymbologyRow {
  Symbology symbology;
  std::string_view name;   // the tool's command: "code39"
  std::string_view title;  // for people: "Code 39"
  unsigned options = 0;    // the EncodeOptions it reads: kFullAsciiOption, kCheckOption, kAddOnOption, ...
  bool check_by_default = false;
  // The most glyphs any text of n bytes gives, without an add-on (MaxGlyphs
  // adds it); nothing when that overflows.
  std::optional<std::size_t> (*max_glyphs)(std::size_t n) noexcept = nullptr;
  // The encoder contract of every row: writes the glyph string of the text
  // into `out` (sized by max_glyphs) and, in the same pass, says in `report`
  // (cleared first) why it refused the text or what it did to it. A refused
  // text writes nothing. With a null report it writes the same glyphs and
  // says nothing: the exports' path, which allocates nothing. May throw
  // std::bad_alloc when it reports.
  void (*encode)(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) = nullptr;
  GlyphDrawer draw = nullptr;  // what each glyph of its font draws
  QuietZone quiet = {10, 10};  // modules
  int height = 50;             // bar height in modules (POSTNET: of a full bar)
  // Bars and spaces of fixed physical sizes that pictures keep, in place of
  // the quiet zones and height above; nullptr: everything in modules.
  const PostNetGeometry* geometry = nullptr;
  // ITF-14's drawing: bearer bars, and a wide element set in quarter modules.
  bool bearer_bars = false;
  // Two-dimensional rows (Data Matrix, QR Code, ...): the module grid of the
  // text, without its quiet zone, into `out`, with the refusals and notices
  // `encode` gives; a refused text leaves `out` empty (with a null report
  // too). Their `encode` writes the glyph string of the same grid
  // (kavrel/matrix.hpp) with a quiet zone of quiet.left modules on every
  // side, `max_glyphs` bounds it, `draw` is nullptr and `height` unused.
  // nullptr for the linear rows. May throw std::bad_alloc.
  void (*encode_matrix)(std::string_view text, const EncodeOptions& options, Matrix& out,
                        EncodeReport* report) = nullptr;
  bool two_dimensional() const noexcept { return encode_matrix != nullptr; }
};

// Every row, in a fixed order.
std::span<const SymbologyRow> Symbologies() noexcept;

// The row of a symbology. Every enumerator has one (a value outside the
// enumeration gets the first row; DrawGlyph and DrawPattern refuse it).
const SymbologyRow& RowOf(Symbology symbology) noexcept;

// The row of a tool command name; nullptr when no row has it.
const SymbologyRow* FindSymbology(std::string_view name) noexcept;

// The most glyphs a text of n bytes gives through the row with the options
// (an add-on included); nothing when that overflows.
std::optional<std::size_t> MaxGlyphs(const SymbologyRow& row, std::size_t n, const EncodeOptions& options) noexcept;

// Encodes the text through its row into a string of the row's bound. Throws
// std::length_error when that bound overflows, and may throw std::bad_alloc.
EncodeResult Encode(const SymbologyRow& row, std::string_view text, const EncodeOptions& options = {});
EncodeResult Encode(Symbology symbology, std::string_view text, const EncodeOptions& options = {});

// The human-readable text of an accepted encoding through the row (its glyph
// string `glyphs`, its report's caption): EAN-13 "4 006381 333931", EAN-8
// "5512 3457", UPC-A "0 36000 29145 2", UPC-E "0 425261 4", ITF-14
// "1 54 00141 28876 3", ISBN and ISSN the EAN-13's line with "ISBN
// 978-0-201-37962-4" or "ISSN 0317-8471" above, the add-on's digits;
// Interleaved 2 of 5 its digits with the leading 0 and the check digit drawn;
// Code 39 the characters drawn and the check character (with
// options.asterisks the start and stop "*"; full ASCII the text itself);
// Code 128 the text, its control characters written \t and \xHH; Codabar
// and POSTNET the characters drawn between start and stop, Codabar's start
// and stop letters included; GS1-128 its caption; Intelligent Mail the
// text. Nothing for a refused text or a two-dimensional row.
HumanReadableText HumanReadable(const SymbologyRow& row, std::string_view text, const EncodeOptions& options,
                                std::string_view glyphs, std::string_view caption = {});
// Encodes the text through the row and gives its human-readable text.
HumanReadableText HumanReadable(Symbology symbology, std::string_view text, const EncodeOptions& options = {});

// The GS1 check digit of the digits before it: GTIN-8, -12, -13, -14 (7, 11,
// 12, 13 digits), GLN (12) and SSCC (17); nothing for another length or a
// character that is not a digit.
std::optional<char> Gs1CheckDigit(std::string_view digits) noexcept;

// The exports' encoders: KV_HRI writes the human-readable line of the text
// in the symbology of that number (the enumerator's value; ISBN and ISSN the
// line above the symbol), KV_CheckDigit the GS1 check digit; nothing for a
// refused text, an unknown number or a two-dimensional row.
void EncodeHumanReadable(std::string_view text, short symbology, GlyphSink& out);
void EncodeCheckDigit(std::string_view text, GlyphSink& out) noexcept;
// The most bytes EncodeHumanReadable writes for a text of n bytes: 4n + 24
// (Code 128's \xHH for every byte; ISBN's prefix and hyphens); nothing when
// that overflows.
std::optional<std::size_t> HumanReadableMaxBytes(std::size_t n) noexcept;
// The same as strings.
std::string HumanReadableLine(std::string_view text, short symbology);
std::string CheckDigitOf(std::string_view digits);

}  // namespace kavrel

#endif  // KAVREL_SYMBOLOGY_HPP
