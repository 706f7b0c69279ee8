// SPDX-License-Identifier: Apache-2.0
// The table of symbologies: one row each, from the descriptor of its folder.
#include "kavrel/symbology.hpp"

#include <stdexcept>

#include "symbology/rows.hpp"

namespace kavrel {

namespace {

// The rows come from the descriptors (symbology/rows.hpp, written by
// scripts/generate.py).
constexpr std::span<const SymbologyRow> kRows(kSymbologyRows);

// Every symbology has exactly one row, under a name of its own.
constexpr bool EveryRowComplete() {
  for (const SymbologyRow& row : kRows) {
    if (row.name.empty()) return false;
    int same = 0;
    // The inner loop meets the row itself too, so a unique row counts 1; sharing either its
    // symbology or its name with another row makes it 2.
    for (const SymbologyRow& other : kRows) same += other.symbology == row.symbology || other.name == row.name;
    if (same != 1) return false;
  }
  return true;
}
static_assert(EveryRowComplete());

// The rows stand in the order of their enumerators.
constexpr bool RowsInEnumOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].symbology) != i) return false;
  return true;
}
// EncodeHumanReadable takes a symbology's number as an index into Symbologies(), which finds the
// right row only while this order holds.
static_assert(RowsInEnumOrder());

// Printable ASCII goes in quotes and other bytes as decimal numbers, so an A followed by a tab
// reads "A", byte 9.
std::string Quoted(std::string_view characters) {
  std::string out;
  for (char ch : characters) {
    // Without the cast, bytes from 128 up would print as negative numbers where char is signed.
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

// The match is exact, case included. The pointer leads into the static table, so it stays valid
// and is not the caller's to free.
const SymbologyRow* FindSymbology(std::string_view name) noexcept {
  for (const SymbologyRow& row : kRows)
    if (row.name == name) return &row;
  return nullptr;
}

std::optional<std::size_t> MaxGlyphs(const SymbologyRow& row, std::size_t n, const EncodeOptions& options) noexcept {
  const std::optional<std::size_t> most = row.max_glyphs(n);
  // A row without a bound stays without one; the add-on counts only when the row takes one and the
  // options carry one.
  if (!most || (row.options & kAddOnOption) == 0 || options.addon.empty()) return most;
  return CheckedLinear(1, *most, upcean::kAddOnMaxGlyphs);
}

EncodeResult Encode(const SymbologyRow& row, std::string_view text, const EncodeOptions& options) {
  EncodeResult result;
  // The encoder reports into the same result whose glyphs are being collected, so ok() and caption
  // mean something only after this statement.
  result.glyphs = EncodeToString(MaxGlyphs(row, text.size(), options),
                                 [&](GlyphSink& out) { row.encode(text, options, out, &result); });
  // The text comes last because some rows build it from the finished glyphs or the caption; a
  // failed encoding leaves it as default-constructed.
  if (result.ok()) result.human_readable = HumanReadable(row, text, options, result.glyphs, result.caption);
  return result;
}

EncodeResult Encode(Symbology symbology, std::string_view text, const EncodeOptions& options) {
  return Encode(RowOf(symbology), text, options);
}

// The shared phrases are built before the switch, so they must also work for kinds that carry no
// characters or position.
std::string Describe(const Notice& notice) {
  // Messages count from 1, as people do; Notice::position is an index.
  const std::string at = std::to_string(notice.position + 1);
  const std::string n = std::to_string(notice.count);
  // An empty characters string is fine here: substr(0, 1) of it is empty and Quoted returns an
  // empty string.
  const std::string first = Quoted(std::string_view(notice.characters).substr(0, 1));
  // The distinct characters, when there are several, and the first one at its place.
  const std::string list = notice.characters.size() > 1 ? " (" + Quoted(notice.characters) + ")" : "";
  // With count 3, characters "AB" and position 4 this reads: the first "A" at character 5. It
  // relies on characters being in order of appearance, as CharacterNotice collects them.
  const std::string where = (notice.count > 1 ? "the first " : "") + first + " at character " + at;
  switch (notice.kind) {
    case NoticeKind::kLeftOut: return "left out " + n + " character(s) the symbology cannot draw" + list + ", " + where;
    case NoticeKind::kCutShort:
      return "the encoding ends at character " + at + " (" + first + ", not a digit), without its stop; " + n +
             " character(s) not drawn";
    case NoticeKind::kNotDigits: return n + " character(s) that are not digits drawn as nothing" + list + ", " + where;
    // For this kind the position counts glyphs of the output, not characters of the text.
    case NoticeKind::kErrorTriple:
      return n + " impossible item(s) drawn as error triples, the first \"?" + notice.characters.substr(0, 1) +
             "?\" at glyph " + at;
    case NoticeKind::kNoStart: return "the ready-made plan draws no start symbol";
    case NoticeKind::kNoData: return "the symbol holds no data";
    // Here characters holds a whole UPC-E number rather than a set of distinct characters, so it
    // is appended unquoted.
    case NoticeKind::kNotZeroSuppressed:
      return "not the zero-suppressed form of its UPC-A number, whose UPC-E is " + notice.characters;
    case NoticeKind::kStopInData:
      return n + " start or stop character(s) inside the data" + list + ", " + where +
             "; decoders end the symbol there";
    // For this kind characters already holds the wording of the message.
    case NoticeKind::kAssociation: return notice.characters + " (GS1 judges this over all the carriers on the item)";
  }
  // Reached only by a value that none of the cases names; the switch has no default, so compilers
  // can warn when a new kind lacks a case.
  return "notice";
}

}  // namespace kavrel
