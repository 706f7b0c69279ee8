#include "cli/commands.hpp"

#include <algorithm>
#include <charconv>
#include <new>
#include <string>
#include <vector>

#include "cli/command_list.hpp"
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

// The commands that encode in a way of their own: to accept more options
// than their row reads, or because no row draws them.
struct OwnEncoder {
  std::string_view name;
  void (*encode)(std::string_view text, const Options& options, Encoding& out);
};

constexpr OwnEncoder kOwnEncoders[] = {
    {"gs1-128",
     [](std::string_view t, const Options& o, Encoding& e) {
       Gs1128Symbol symbol = EncodeGs1128(t, Gs1Options{.strict = o.strict});
       if (!symbol.ok()) {
         e.refusal = std::move(symbol.reason);
         return;
       }
       for (Gs1Association& a : symbol.associations) {
         e.notices.push_back(
             {.kind = NoticeKind::kAssociation, .position = a.position, .count = 1, .characters = std::move(a.message)});
       }
       // --text alone prints the line; with a picture it goes under the bars.
       const std::string& printed = o.human_readable && !o.svg && !o.png ? symbol.human_readable : symbol.glyphs;
       e.buffer.assign(printed);
       e.glyphs = std::string_view(e.buffer.data(), printed.size());
       e.caption = std::move(symbol.human_readable);
     }},
    {"c128test", [](std::string_view t, const Options&,
                    Encoding& e) { IntoBuffer(e, kC128TestMaxGlyphs, [&](GlyphSink& s) { EncodeC128Test(t, s); }); }},
    {"upca", FullOrShort<CheckedUpcA, Symbology::kUpcA, 11>},
    {"upce", FullOrShort<CheckedUpcE, Symbology::kUpcE, 6>},
    {"ean13", FullOrShort<CheckedEan13, Symbology::kEan13, 12>},
    {"ean8", FullOrShort<CheckedEan8, Symbology::kEan8, 7>},
    {"isbn",
     [](std::string_view t, const Options& o, Encoding& e) {
       FromResult(Isbn(t), e);
       WithAddOn(o, e);
     }},
    {"issn",
     [](std::string_view t, const Options& o, Encoding& e) {
       FromResult(Issn(t, o.variant ? std::string_view(*o.variant) : std::string_view("00")), e);
       WithAddOn(o, e);
     }},
    {"itf14", [](std::string_view t, const Options&, Encoding& e) { FromResult(Itf14(t), e); }},
    {"gs1-datamatrix",
     [](std::string_view t, const Options& o, Encoding& e) {
       EncodeMatrixText(RowOf(Symbology::kGs1DataMatrix), t, o, e);
       if (!e.refusal.empty() || !o.human_readable || o.svg || o.png) return;
       // --text alone prints the human-readable line, which is GS1-128's.
       const std::string line = Gs1128Text(t);
       e.buffer.assign(line);
       e.glyphs = std::string_view(e.buffer.data(), line.size());
     }},
};

struct CommandList {
  std::vector<Command> commands;

  CommandList() {
    for (const CommandDescriptor& d : kCommandDescriptors) {
      Command c{.name = d.name,
                .summary = d.summary,
                .options = d.options,
                .symbology = d.symbology,
                .run = d.run,
                .longest_mm = d.longest_mm,
                .synopsis = d.synopsis,
                .manual = d.manual,
                .font = d.font};
      for (const OwnEncoder& own : kOwnEncoders)
        if (own.name == d.name) c.encode = own.encode;
      commands.push_back(c);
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
    const std::string_view v = *options.size;
    const std::size_t x = v.find_first_of("xX");
    const auto number = [](std::string_view d, int& n) {
      const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), n);
      return ec == std::errc() && end == d.data() + d.size() && !d.empty() && d.size() <= 3;
    };
    if (x == std::string_view::npos || !number(v.substr(0, x), eo.rows) || !number(v.substr(x + 1), eo.columns)) {
      out.refusal = "--size takes ROWSxCOLUMNS, such as 16x16 or 12x26 (got '" + *options.size + "')";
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
