#include "cli/commands.hpp"

#include <new>
#include <string>
#include <vector>

#include "cli/font_commands.hpp"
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
    {.name = "c128test",
     .summary = "the Code 128 start-set probe (draws nothing)",
     .options = kTextOptions,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, kC128TestMaxGlyphs, [&](GlyphSink& s) { EncodeC128Test(t, s); });
         }},
    {.name = "font",
     .summary = "writes a Kavrel barcode font: 'font NAME -o FILE', or 'font --all DIR' for all six",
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
  EncodeOptions eo{.full_ascii = options.full_ascii};
  if (options.check) eo.check = true;
  if (options.no_check) eo.check = false;
  IntoBuffer(out, row.max_glyphs(text.size()), [&](GlyphSink& s) { row.encode(text, eo, s, out.report); });
  // Swapped, not copied: the buffers go round between the report and the result.
  out.refusal.swap(out.report.refusal);
  out.notices.swap(out.report.notices);
}

}  // namespace kavrel::cli
