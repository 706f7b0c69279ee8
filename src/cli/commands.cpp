// SPDX-License-Identifier: Apache-2.0
#include "cli/commands.hpp"

#include <charconv>

#include <new>

#include "cli/command_list.hpp"
#include "cli/font_commands.hpp"
#include "cli/qr_commands.hpp"
#include "kavrel/kavrel.hpp"

namespace kavrel::cli {

namespace {

using kavrel::Symbology;

}  // namespace

std::span<const Command> Commands() { return kCommandDescriptors; }

const Command* FindCommand(std::string_view name) {
  for (const Command& c : Commands())
    if (c.name == name) return &c;
  return nullptr;
}

namespace {

// The string_view fields borrow from `options`, so the result must not outlive it. An absent
// addon, variant or routing becomes an empty view.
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
  // With neither flag given, eo.check stays as constructed. no_check is applied last, so it wins
  // when both are set.
  if (options.check) eo.check = true;
  if (options.no_check) eo.check = false;
  return eo;
}

}  // namespace

void EncodeText(const Command& command, std::string_view text, const Options& options, Encoding& out) {
  // Cleared first because `glyphs` points into the buffer that IntoBuffer may reallocate; if a
  // step below throws, no stale view or matrix is left from the previous text.
  out.glyphs = {};
  out.matrix = Matrix();
  const EncodeOptions eo = EncodeOptionsOf(options);
  // A command's own encoder takes precedence over its row, and needs max_glyphs set beside it.
  // Without one, `symbology` must hold a value, since it is dereferenced unchecked below.
  if (command.encode != nullptr) {
    IntoBuffer(out, command.max_glyphs(text.size()), [&](GlyphSink& s) { command.encode(text, eo, s, &out.report); });
    return;
  }
  const SymbologyRow& row = RowOf(*command.symbology);
  if (row.two_dimensional() && !eo.human_readable) {
    EncodeMatrixText(row, text, options, eo, out);
    return;
  }
  IntoBuffer(out, MaxGlyphs(row, text.size(), eo), [&](GlyphSink& s) { row.encode(text, eo, s, &out.report); });
}

void EncodeMatrixText(const SymbologyRow& row, std::string_view text, const Options& options, EncodeOptions eo,
                      Encoding& out) {
  // Cleared here because a malformed size returns before any encoder has run to clear the report.
  out.report.Clear();
  out.more.clear();
  eo.line_break = options.line_feed ? LineBreak::kLf : LineBreak::kCrLf;
  eo.rectangular = options.rectangular;
  eo.dmre = options.dmre;
  // A negative eci means none was given. utf8 is applied after it and so overrides it with 26, the
  // ECI number of UTF-8.
  if (options.eci >= 0) eo.eci = static_cast<std::uint32_t>(options.eci);
  if (options.utf8) eo.eci = 26;
  if (options.size) {
    // ROWSxCOLUMNS, two numbers of 1 to 3 digits.
    const std::string_view v = *options.size;
    const std::size_t x = v.find_first_of("xX");
    // from_chars stops at the first character it cannot use, so the end must be compared too:
    // "12x26" gives 12 rows and 26 columns, while "16x1x" is refused because parsing "1x" stops
    // before its end.
    const auto number = [](std::string_view d, int& n) {
      const auto [end, ec] = std::from_chars(d.data(), d.data() + d.size(), n);
      return ec == std::errc() && end == d.data() + d.size() && !d.empty() && d.size() <= 3;
    };
    if (x == std::string_view::npos || !number(v.substr(0, x), eo.rows) || !number(v.substr(x + 1), eo.columns)) {
      out.report.refusal = "--size takes ROWSxCOLUMNS, such as 16x16 or 12x26 (got '" + *options.size + "')";
      return;
    }
  }
  if (row.options & kQrOption) {
    eo.qr_level = options.qr_level;
    eo.qr_version = options.qr_version;
    eo.boost_ecc = options.boost_ecc;
    eo.qr_mask = options.qr_mask;
    eo.gs1 = options.gs1_qr;
    eo.digital_link = options.gs1_dl;
    if (options.domain) eo.domain = *options.domain;
  }
  if (row.symbology == Symbology::kQrCode && options.structured_append >= 0) {
    EncodeQrSeries(text, options.structured_append, eo, out);
    return;
  }
  // The matrix is encoded once and the glyph string is written from it, so both describe the same
  // symbol.
  row.encode_matrix(text, eo, out.matrix, &out.report);
  if (out.report.refused()) return;
  // The layout sizes the buffer for WriteMatrixGlyphs, so both calls must get the same quiet zone
  // and line break. With no layout, IntoBuffer throws std::bad_alloc.
  const std::optional<MatrixGlyphLayout> l =
      LayOutMatrixGlyphs(out.matrix.width(), out.matrix.height(), row.quiet.left, eo.line_break);
  IntoBuffer(out, l ? std::optional<std::size_t>(l->glyphs) : std::nullopt,
             [&](GlyphSink& s) { WriteMatrixGlyphs(out.matrix, row.quiet.left, eo.line_break, s); });
}

HumanReadableText HumanReadableOf(const Command& command, std::string_view text, const Options& options,
                                  const Encoding& encoding) {
  if (!command.symbology) return {};
  // Options are rebuilt from `options`, so pass the text and options that produced `encoding`,
  // before its buffer is reused for another text.
  return HumanReadable(RowOf(*command.symbology), text, EncodeOptionsOf(options), encoding.glyphs,
                       encoding.report.caption);
}

}  // namespace kavrel::cli
