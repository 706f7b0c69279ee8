#include "cli/commands.hpp"

#include <new>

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

// The UPC/EAN encoders give nothing for a text they refuse; `takes` says what
// they accept.
void RefusedUnless(Encoding& out, std::string_view text, std::string_view takes) {
  if (!out.glyphs.empty()) return;
  out.refusal = "input rejected: needs ";
  out.refusal += takes;
  out.refusal += " (got " + std::to_string(text.size()) + " characters)";
}

constexpr unsigned kEncoder = kTextOptions | kDrawOptions;

constexpr Command kCommandRows[] = {
    {.name = "code39",
     .summary = "Code 39; --full-ascii draws every ASCII character, --check adds the mod-43 check (full ASCII only)",
     .options = kEncoder | kCode39Options,
     .symbology = Symbology::kCode39,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           IntoBuffer(e, Code39MaxGlyphs(t.size()), [&](GlyphSink& s) {
             EncodeCode39(t, {.full_ascii = o.full_ascii, .check = o.check}, s);
           });
         }},
    {.name = "code128",
     .summary = "Code 128, code sets chosen automatically; a text beginning with \"/\" is a ready-made plan",
     .options = kEncoder,
     .symbology = Symbology::kCode128,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, Code128MaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeCode128(t, s); });
         }},
    {.name = "c128test",
     .summary = "the Code 128 start-set probe (draws nothing)",
     .options = kTextOptions,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, kC128TestMaxGlyphs, [&](GlyphSink& s) { EncodeC128Test(t, s); });
         }},
    {.name = "i2of5",
     .summary = "Interleaved 2 of 5 with its check digit; --no-check leaves it out",
     .options = kEncoder | kInter25Options,
     .symbology = Symbology::kInter25,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           IntoBuffer(e, Inter25MaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeInter25(t, {.check = !o.no_check}, s); });
         }},
    {.name = "postnet",
     .summary = "POSTNET with its correction digit",
     .options = kEncoder,
     .symbology = Symbology::kPostNet,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, PostNetMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodePostNet(t, s); });
         }},
    {.name = "codabar",
     .summary = "Codabar, start A, stop B, mod-16 check",
     .options = kEncoder,
     .symbology = Symbology::kCodabar,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, CodabarMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeCodabar(t, s); });
         }},
    {.name = "upca",
     .summary = "UPC-A of 11 digits (the check digit is computed)",
     .options = kEncoder,
     .symbology = Symbology::kUpcA,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, UpcEanMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeUpcA(t, s); });
           RefusedUnless(e, t, "11 characters");
         }},
    {.name = "upce",
     .summary = "UPC-E of 6 digits, number system 0",
     .options = kEncoder,
     .symbology = Symbology::kUpcE,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, UpcEanMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeUpcE(t, s); });
           RefusedUnless(e, t, "6 characters");
         }},
    {.name = "ean13",
     .summary = "EAN-13 of 12 digits",
     .options = kEncoder,
     .symbology = Symbology::kEan13,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, UpcEanMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeEan13(t, s); });
           RefusedUnless(e, t, "12 characters, the first a digit");
         }},
    {.name = "ean8",
     .summary = "EAN-8 of 7 digits",
     .options = kEncoder,
     .symbology = Symbology::kEan8,
     .encode =
         [](std::string_view t, const Options&, Encoding& e) {
           IntoBuffer(e, UpcEanMaxGlyphs(t.size()), [&](GlyphSink& s) { EncodeEan8(t, s); });
           RefusedUnless(e, t, "7 characters");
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

}  // namespace

const std::span<const Command> kCommands(kCommandRows);

const Command* FindCommand(std::string_view name) noexcept {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace kavrel::cli
