#include "cli/commands.hpp"

#include <algorithm>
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

// The glyph string of a result into the reused buffer, and the add-on's
// after it when --addon asks for one; or the refusal of either.
void FromResult(const CodeResult& r, const Options& o, Encoding& out) {
  if (!r.ok()) {
    out.refusal = r.refusal;
    return;
  }
  std::size_t size = r.glyphs.size();
  CodeResult addon;
  if (o.addon) {
    addon = AddOn(*o.addon);
    if (!addon.ok()) {
      out.refusal = "the add-on " + addon.refusal;
      return;
    }
    size += addon.glyphs.size();
  }
  if (out.buffer.size() < size) out.buffer.resize(size);
  std::copy(r.glyphs.begin(), r.glyphs.end(), out.buffer.begin());
  std::copy(addon.glyphs.begin(), addon.glyphs.end(), out.buffer.begin() + static_cast<std::ptrdiff_t>(r.glyphs.size()));
  out.glyphs = std::string_view(out.buffer.data(), size);
  if (o.addon) {
    out.addon_at = r.glyphs.size();
    out.addon = addon.digits;
  }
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
     .summary = "UPC-A of 11 digits (the check digit is computed), or 12 (it is verified)",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kUpcA,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(CheckedUpcA(t), o, e); }},
    {.name = "upce",
     .summary = "UPC-E of 6 digits, number system 0; or a UPC-A number of 11 or 12 digits, compressed",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kUpcE,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(CheckedUpcE(t), o, e); }},
    {.name = "ean13",
     .summary = "EAN-13 of 12 digits, or 13 (the check digit is verified)",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kEan13,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(CheckedEan13(t), o, e); }},
    {.name = "ean8",
     .summary = "EAN-8 of 7 digits, or 8 (the check digit is verified)",
     .options = kEncoder,
     .symbology = Symbology::kEan8,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(CheckedEan8(t), o, e); }},
    {.name = "isbn",
     .summary = "an ISBN-10 or ISBN-13 (hyphens allowed) as its EAN-13 of prefix 978 or 979",
     .options = kEncoder | kAddOnOptions,
     .symbology = Symbology::kIsbn,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(Isbn(t), o, e); }},
    {.name = "issn",
     .summary = "an ISSN as its EAN-13 of prefix 977; --variant NN the issue variant",
     .options = kEncoder | kAddOnOptions | kIssnOptions,
     .symbology = Symbology::kEan13,
     .encode =
         [](std::string_view t, const Options& o, Encoding& e) {
           FromResult(Issn(t, o.variant ? std::string_view(*o.variant) : std::string_view("00")), o, e);
         }},
    {.name = "itf14",
     .summary = "ITF-14 of 13 digits, or 14 (the check digit is verified); drawn with bearer bars",
     .options = kEncoder | kItf14Options,
     .symbology = Symbology::kItf14,
     .encode = [](std::string_view t, const Options& o, Encoding& e) { FromResult(Itf14(t), o, e); }},
    {.name = "font",
     .summary = "writes a Kavrel barcode font: 'font NAME -o FILE', or 'font --all DIR' for all of them",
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
