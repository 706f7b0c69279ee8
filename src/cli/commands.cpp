#include "cli/commands.hpp"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <vector>

#include "cli/font_commands.hpp"
#include "kavrel/datamatrix.hpp"
#include "kavrel/kavrel.hpp"

namespace kavrel::cli {

namespace {

using render::Symbology;

// Runs a core encoder into the reused buffer, sized by the encoder's bound on
// its glyph string for the text.
template <class Encode>
void IntoBuffer(Encoding& out, std::optional<std::size_t> bound, Encode&& encode) {
  if (!bound) throw std::bad_alloc();  // no buffer of that size can exist
  if (out.buffer.size() < *bound) out.buffer.resize(*bound);
  GlyphSink sink(out.buffer.data(), *bound);
  encode(sink);
  out.glyphs = sink.view();
}

constexpr unsigned kEncoder = kTextOptions | kDrawOptions;

// Encodes through the symbology's row, with its report (the notices of
// characters that are not digits, ...).
void ThroughRow(Symbology symbology, std::string_view text, Encoding& out) {
  const SymbologyRow& row = RowOf(symbology);
  IntoBuffer(out, row.max_glyphs(text.size()), [&](GlyphSink& s) { row.encode(text, {}, s, out.report); });
  out.refusal.swap(out.report.refusal);
  out.notices.swap(out.report.notices);
}

// Appends the add-on --addon asks for, or refuses the text for it.
void WithAddOn(const Options& o, Encoding& out) {
  if (!o.addon || !out.refusal.empty()) return;
  const CodeResult addon = AddOn(*o.addon);
  if (!addon.ok()) {
    out.refusal = "the add-on " + addon.refusal;
    out.glyphs = {};
    return;
  }
  const std::size_t main = out.glyphs.size();
  if (out.buffer.size() < main + addon.glyphs.size()) {
    // The glyphs may stand in the buffer itself: keep them across the growth.
    const std::string kept(out.glyphs);
    out.buffer.resize(main + addon.glyphs.size());
    std::copy(kept.begin(), kept.end(), out.buffer.begin());
  } else if (out.glyphs.data() != out.buffer.data()) {
    std::copy(out.glyphs.begin(), out.glyphs.end(), out.buffer.begin());
  }
  std::copy(addon.glyphs.begin(), addon.glyphs.end(), out.buffer.begin() + static_cast<std::ptrdiff_t>(main));
  out.glyphs = std::string_view(out.buffer.data(), main + addon.glyphs.size());
  out.addon_at = main;
  out.addon = addon.digits;
}

// The glyph string of a result into the reused buffer, or its refusal.
void FromResult(const CodeResult& r, Encoding& out) {
  if (!r.ok()) {
    out.refusal = r.refusal;
    return;
  }
  if (out.buffer.size() < r.glyphs.size()) out.buffer.resize(r.glyphs.size());
  std::copy(r.glyphs.begin(), r.glyphs.end(), out.buffer.begin());
  out.glyphs = std::string_view(out.buffer.data(), r.glyphs.size());
}

// UPC-A, UPC-E, EAN-13 and EAN-8 as the tool takes them: the short form
// through the row, as the exports draw it; the full code (UPC-E: a UPC-A
// number) checked first.
template <CodeResult (*Checked)(std::string_view), Symbology kSymbology, std::size_t kShort>
void FullOrShort(std::string_view t, const Options& o, Encoding& e) {
  if (t.size() == kShort) {
    ThroughRow(kSymbology, t, e);
  } else {
    FromResult(Checked(t), e);
  }
  WithAddOn(o, e);
}

// Commands beyond the symbology table, and commands of it that do more than
// their row.
constexpr Command kCommandRows[] = {
    {.name = "gs1-128",
     .summary = "GS1-128 of element strings, (01)09501101530003(10)ABC123; --text prints the line",
     .options = kEncoder,
     .symbology = Symbology::kGs1128,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           Gs1128Symbol symbol = EncodeGs1128(t);
           if (!symbol.ok()) {
             e.refusal = std::move(symbol.reason);
             return;
           }
           // --text alone prints the line; with a picture it goes under the bars.
           const std::string& printed = o.human_readable && !o.svg && !o.png ? symbol.human_readable : symbol.glyphs;
           e.buffer.assign(printed.begin(), printed.end());
           e.glyphs = std::string_view(e.buffer.data(), e.buffer.size());
           e.caption = std::move(symbol.human_readable);
         },
     .longest_mm = kGs1128LongestMm},
    {.name = "gs1-datamatrix",
     .summary = "GS1 DataMatrix of element strings, (01)09501101530003(10)ABC123; --text prints the line",
     .options = kEncoder | kMatrixOptions | kDataMatrixOptions,
     .symbology = Symbology::kGs1DataMatrix,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           EncodeMatrixText(RowOf(Symbology::kGs1DataMatrix), t, o, e);
           if (!e.refusal.empty() || !o.human_readable || o.svg || o.png) return;
           // --text alone prints the human-readable line, which is GS1-128's.
           const std::string line = Gs1128Text(t);
           e.buffer.assign(line.begin(), line.end());
           e.glyphs = std::string_view(e.buffer.data(), e.buffer.size());
         }},
    {.name = "c128test",
     .summary = "the Code 128 start-set probe (draws nothing)",
     .options = kTextOptions,
     .encode = [](std::string_view t, const Options&,
                  Encoding& e) { IntoBuffer(e, kC128TestMaxGlyphs, [&](GlyphSink& s) { EncodeC128Test(t, s); }); }},
    {.name = "upca",
     .summary = "UPC-A of 11 digits (the check digit is computed), or 12 (it is verified)",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kUpcA,
     .encode = FullOrShort<CheckedUpcA, Symbology::kUpcA, 11>},
    {.name = "upce",
     .summary = "UPC-E of 6 digits, number system 0; or a UPC-A number of 11 or 12 digits, compressed",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kUpcE,
     .encode = FullOrShort<CheckedUpcE, Symbology::kUpcE, 6>},
    {.name = "ean13",
     .summary = "EAN-13 of 12 digits (the check digit is computed), or 13 (it is verified)",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kEan13,
     .encode = FullOrShort<CheckedEan13, Symbology::kEan13, 12>},
    {.name = "ean8",
     .summary = "EAN-8 of 7 digits (the check digit is computed), or 8 (it is verified)",
     .options = kEncoder,
     .symbology = Symbology::kEan8,
     .encode = FullOrShort<CheckedEan8, Symbology::kEan8, 7>},
    {.name = "isbn",
     .summary = "an ISBN-10 or ISBN-13 (hyphens allowed) as its EAN-13 of prefix 978 or 979",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kIsbn,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           FromResult(Isbn(t), e);
           WithAddOn(o, e);
         }},
    {.name = "issn",
     .summary = "an ISSN as its EAN-13 of prefix 977; --variant NN the issue variant",
     .options = kEncoder | kAddOnOptions | kIssnOptions,
     .symbology = Symbology::kEan13,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           FromResult(Issn(t, o.variant ? std::string_view(*o.variant) : std::string_view("00")), e);
           WithAddOn(o, e);
         }},
    {.name = "itf14",
     .summary = "ITF-14 of 13 digits, or 14 (the check digit is verified); drawn with bearer bars",
     .options = kEncoder | kItf14Options,
     .symbology = Symbology::kItf14,
     .encode = [](std::string_view t, const Options&, Encoding& e) { FromResult(Itf14(t), e); }},
    {.name = "font",
     .summary = "writes a Kavrel barcode font: 'font NAME -o FILE', or 'font --all DIR' for all of them",
     .options = kFontOptions,
     .run = RunFont},
    {.name = "font-size",
     .summary = "the font size for whole printer dots a module: 'font-size SYMBOLOGY --dpi N [--module MM]'",
     .options = kFontSizeOptions,
     .run = RunFontSize},
};

// The help line of a row: its title and the options it reads.
std::string Summary(const SymbologyRow& row) {
  std::string s(row.title);
  if (row.options & kFullAsciiOption) s += "; --full-ascii draws every ASCII character";
  if (row.options & kCheckOption) s += row.check_by_default ? "; --no-check leaves the check out" : "; --check adds the check";
  return s;
}

struct CommandList {
  std::vector<std::string> summaries;  // the storage of the rows' summaries
  std::vector<Command> commands;

  CommandList() {
    const std::span<const SymbologyRow> rows = Symbologies();
    summaries.reserve(rows.size());
    for (const SymbologyRow& row : rows) {
      unsigned options = kEncoder;
      if (row.options & kFullAsciiOption) options |= kFullAsciiOptions;
      if (row.options & kCheckOption) options |= row.check_by_default ? kNoCheckOptions : kCheckOptions;
      if (row.two_dimensional()) options |= kMatrixOptions;
      if (row.options & kDataMatrixOption) options |= kDataMatrixOptions;
      summaries.push_back(Summary(row));
      commands.push_back(
          Command{.name = row.name, .summary = summaries.back(), .options = options, .symbology = row.symbology});
    }
    for (const Command& c : kCommandRows) {
      Command* same = nullptr;
      for (Command& have : commands)
        if (have.name == c.name) same = &have;
      if (same != nullptr) {
        *same = c;
      } else {
        commands.push_back(c);
      }
    }
  }
};

}  // namespace

std::span<const Command> Commands() {
  static const CommandList list;
  return list.commands;
}

const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

void EncodeText(const Command& command, std::string_view text, const Options& options, Encoding& out) {
  out.Clear();
  if (command.encode != nullptr) {
    command.encode(text, options, out);
    return;
  }
  const SymbologyRow& row = RowOf(*command.symbology);
  if (row.two_dimensional()) {
    EncodeMatrixText(row, text, options, out);
    return;
  }
  EncodeOptions eo{.full_ascii = options.full_ascii};
  if (options.check) eo.check = true;
  if (options.no_check) eo.check = false;
  IntoBuffer(out, row.max_glyphs(text.size()), [&](GlyphSink& s) { row.encode(text, eo, s, out.report); });
  // Swapped, not copied: the buffers go round between the report and the result.
  out.refusal.swap(out.report.refusal);
  out.notices.swap(out.report.notices);
}

void EncodeMatrixText(const SymbologyRow& row, std::string_view text, const Options& options, Encoding& out) {
  out.Clear();
  EncodeOptions eo{.line_break = options.line_feed ? LineBreak::kLf : LineBreak::kCrLf,
                   .rectangular = options.rectangular,
                   .dmre = options.dmre};
  if (options.eci >= 0) eo.eci = static_cast<std::uint32_t>(options.eci);
  if (options.utf8) eo.eci = 26;
  if (options.size) {
    // ROWSxCOLUMNS, two numbers of 1 to 3 digits.
    const std::string& v = *options.size;
    const std::size_t x = v.find_first_of("xX");
    const auto number = [](std::string_view d, int& n) {
      const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), n);
      return ec == std::errc() && end == d.data() + d.size() && !d.empty() && d.size() <= 3;
    };
    if (x == std::string::npos || !number(std::string_view(v).substr(0, x), eo.rows) ||
        !number(std::string_view(v).substr(x + 1), eo.columns)) {
      out.refusal = "--size takes ROWSxCOLUMNS, such as 16x16 or 12x26 (got '" + v + "')";
      return;
    }
  }
  row.encode_matrix(text, eo, out.matrix, out.report);
  out.refusal.swap(out.report.refusal);
  out.notices.swap(out.report.notices);
  if (!out.refusal.empty()) return;
  const std::optional<MatrixGlyphLayout> l =
      LayOutMatrixGlyphs(out.matrix.width(), out.matrix.height(), row.quiet.left, eo.line_break);
  IntoBuffer(out, l ? std::optional<std::size_t>(l->glyphs) : std::nullopt,
             [&](GlyphSink& s) { WriteMatrixGlyphs(out.matrix, row.quiet.left, eo.line_break, s); });
}

}  // namespace kavrel::cli
