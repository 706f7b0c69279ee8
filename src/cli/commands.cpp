#include "cli/commands.hpp"

#include <new>

#include "cli/command_list.hpp"
#include "cli/font_commands.hpp"
#include "kavrel/kavrel.hpp"

namespace kavrel::cli {

namespace {

using kavrel::Symbology;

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

}  // namespace

std::span<const Command> Commands() { return kCommandDescriptors; }

const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

namespace {

EncodeOptions EncodeOptionsOf(const Options& options) {
  EncodeOptions eo{.full_ascii = options.full_ascii,
                   .full_code = true,
                   .addon = options.addon ? std::string_view(*options.addon) : std::string_view(),
                   .variant = options.variant ? std::string_view(*options.variant) : std::string_view(),
                   // --text alone prints the line; with a picture it goes under the bars.
                   .human_readable = options.human_readable && !options.svg && !options.png,
                   .strict = options.strict,
                   .plan = options.plan,
                   .routing = options.routing ? std::string_view(*options.routing) : std::string_view(),
                   .asterisks = options.asterisks};
  if (options.check) eo.check = true;
  if (options.no_check) eo.check = false;
  return eo;
}

}  // namespace

void EncodeText(const Command& command, std::string_view text, const Options& options, Encoding& out) {
  out.glyphs = {};
  const EncodeOptions eo = EncodeOptionsOf(options);
  if (command.encode != nullptr) {
    IntoBuffer(out, command.max_glyphs(text.size()),
               [&](GlyphSink& s) { command.encode(text, eo, s, &out.report); });
    return;
  }
  const SymbologyRow& row = RowOf(*command.symbology);
  IntoBuffer(out, MaxGlyphs(row, text.size(), eo), [&](GlyphSink& s) { row.encode(text, eo, s, &out.report); });
}

HumanReadableText HumanReadableOf(const Command& command, std::string_view text, const Options& options,
                                  const Encoding& encoding) {
  if (!command.symbology) return {};
  return HumanReadable(RowOf(*command.symbology), text, EncodeOptionsOf(options), encoding.glyphs,
                       encoding.report.caption);
}

}  // namespace kavrel::cli
