// SPDX-License-Identifier: Apache-2.0
#include "cli/run.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/escapes.hpp"
#include "cli/platform.hpp"
#include "cli/text.hpp"
#include "kavrel/font.hpp"
#include "kavrel/version.h"
#include "upcean/text_font.hpp"

namespace kavrel::cli {

namespace {

// Messages on standard error, one line each, prefixed with the command; with
// the line counter of a long batch on a terminal cleared first.
class Reporter {
 public:
  Reporter(std::FILE* err, std::string_view command, bool progress)
      : err_(err), command_(command), progress_(progress) {}

  // A message about the text on line `line` (0: the TEXT argument), written
  // in one piece so that messages of processes sharing standard error never
  // interleave within a line.
  KAVREL_CLI_PRINTF(3, 4) void Say(std::size_t line, const char* format, ...) {
    Clear();
    std::string& m = message_;
    m.assign("kavrel ").append(command_).append(": ");
    if (line > 0) m.append("line ").append(std::to_string(line)).append(": ");
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
      const std::size_t at = m.size();
      m.resize(at + static_cast<std::size_t>(n) + 1);
      std::vsnprintf(m.data() + at, static_cast<std::size_t>(n) + 1, format, again);
      m.pop_back();  // vsnprintf's zero byte
    }
    va_end(again);
    m += '\n';
    std::fwrite(m.data(), 1, m.size(), err_);
  }

  void Count(std::size_t line) {
    if (progress_ && line % 1000 == 0) {
      std::fprintf(err_, "\rkavrel: %zu lines", line);
      dirty_ = true;
    }
  }
  void Clear() {
    if (dirty_) std::fputs("\r\033[K", err_);
    dirty_ = false;
  }

 private:
  std::FILE* err_;
  std::string_view command_;
  bool progress_;
  bool dirty_ = false;
  std::string message_;  // reused from message to message
};

// A message thrown by the renderer, without a "kavrel: " of its own.
std::string_view Reason(const std::exception& e) {
  std::string_view what = e.what();
  if (what.starts_with("kavrel: ")) what.remove_prefix(8);
  return what;
}

// Encodes the texts of one run, line by line, keeping its buffers between lines.
class Encoder {
 public:
  Encoder(const Command& command, const Options& options, Output& out, Reporter& say)
      : cmd_(command), opt_(options), out_(out), say_(say) {}

  // Encodes one text (line 0: the TEXT argument), writes its line of output
  // and draws it when asked; the status of the text. An empty line of a batch
  // stays an empty line; one that is to be drawn is encoded like any text.
  int Line(std::string_view raw, std::size_t line);

  // The files the next line's pictures go to (by default the options').
  void SetPictures(const std::optional<std::string>& png, const std::optional<std::string>& svg) {
    png_ = png;
    svg_ = svg;
  }

 private:
  int Empty() {
    out_.Put('\n');
    return kRefused;
  }
  int Draw(std::string_view text, std::string_view glyphs, std::size_t line);
  bool TextFontGlyphs(std::string_view glyphs);

  const Command& cmd_;
  const Options& opt_;
  Output& out_;
  Reporter& say_;
  std::string latin1_, unescaped_, escaped_;
  kavrel::HumanReadableText human_readable_;  // --hri, --text: the line of the text just encoded
  std::string text_font_glyphs_;              // --text-font: the glyph string for the text font
  Encoding encoding_;
  std::optional<std::string> png_ = opt_.png, svg_ = opt_.svg;
};

int Encoder::Line(std::string_view raw, std::size_t line) {
  if (raw.empty() && line > 0 && !opt_.svg && !opt_.png) {
    out_.Put('\n');
    return kOk;
  }
  std::string_view text = raw;
  // A text of UTF-8 is its characters, in the Latin-1 bytes a spreadsheet
  // hands the exports; its escapes (\xHH) stay bytes.
  if ((cmd_.options & kLatin1Options) != 0 && !opt_.bytes) {
    const Latin1Text latin1 = ToLatin1(raw, latin1_);
    if (latin1.kind == Latin1Text::Kind::kBeyond) {
      say_.Say(
          line, "character %zu, U+%04X, is not in Latin-1, the characters %s takes; --bytes encodes its UTF-8 bytes",
          latin1.position, static_cast<unsigned>(latin1.character), std::string(RowOf(*cmd_.symbology).title).c_str());
      return Empty();
    }
    if (latin1.kind == Latin1Text::Kind::kConverted) text = latin1_;
  }
  if (opt_.escapes) {
    if (!Unescape(text, unescaped_)) {
      say_.Say(line, "bad escape (use \\t, \\xHH or \\\\)");
      return Empty();
    }
    text = unescaped_;
  }
  // The exports read a text up to its first zero byte; so does the tool.
  text = text.substr(0, text.find('\0'));

  try {
    EncodeText(cmd_, text, opt_, encoding_);
  } catch (const std::bad_alloc&) {
    say_.Say(line, "out of memory");
    return Empty();
  }
  if (!encoding_.report.refusal.empty()) {
    say_.Say(line, "%s", encoding_.report.refusal.c_str());
    return Empty();
  }
  const std::string_view glyphs = encoding_.glyphs;
  if (opt_.text_font && !TextFontGlyphs(glyphs)) {
    say_.Say(line, "the text drew no whole symbol: no glyph string for the text font");
    return Empty();
  }
  // What is printed: the text font's glyph string, or the one the pictures draw.
  const std::string_view printed = opt_.text_font ? std::string_view(text_font_glyphs_) : glyphs;
  if (opt_.hri || opt_.human_readable) human_readable_ = HumanReadableOf(cmd_, text, opt_, encoding_);
  if (opt_.hri) {
    // The line in place of the glyph string; ISBN and ISSN the one over the symbol.
    escaped_.clear();
    const std::string& hri = human_readable_.above.empty() ? human_readable_.line : human_readable_.above;
    if (opt_.escapes) {
      AppendEscaped(hri, escaped_);
    } else {
      escaped_ = hri;
    }
    out_.Write(escaped_);
  } else if (opt_.html) {
    escaped_.clear();
    const font::Family* family = opt_.text_font ? font::FindFamily(std::string(cmd_.font) + "-text") : nullptr;
    if (family == nullptr) family = font::FindFamily(cmd_.font);
    AppendHtml(family != nullptr ? family->name : std::string_view(), printed, escaped_);
    out_.Write(escaped_);
  } else if (!encoding_.matrix.empty() && !opt_.escapes) {
    // A two-dimensional symbol is its lines of glyphs: written as they are
    // (with --escapes on one line), and in a batch followed by an empty line.
    out_.Write(printed);
    if (line > 0) out_.Put('\n');
  } else if (opt_.escapes && (NeedsEscapes(printed) || printed.find('\\') != std::string_view::npos)) {
    escaped_.clear();
    AppendEscaped(printed, escaped_);
    out_.Write(escaped_);
  } else if (NeedsEscapes(printed)) {
    // One output line for each input line: a line feed, carriage return or
    // zero byte in the glyph string would break that.
    const std::size_t at = printed.find_first_of(std::string_view("\n\r\0", 3));
    const char* what = printed[at] == '\n' ? "a line feed" : printed[at] == '\r' ? "a carriage return" : "a zero byte";
    say_.Say(line, "the glyph string holds %s at glyph %zu, which would break the lines of the output; use --escapes",
             what, at + 1);
    return Empty();
  } else {
    out_.Write(printed);
  }
  out_.Put('\n');
  // The glyph string is printed as the exports give it, and standard error
  // says what will not scan.
  int status = kOk;
  for (const Notice& notice : encoding_.report.notices) {
    const bool native = (cmd_.options & kFullAsciiOptions) != 0 && !opt_.full_ascii;
    const char* hint = notice.kind == NoticeKind::kLeftOut && native ? "; use --full-ascii" : "";
    say_.Say(line, "%s%s", Describe(notice).c_str(), hint);
    status = kRefused;
  }
  // A picture is drawn only when its glyph string was written.
  if ((opt_.svg || opt_.png) && out_.Flush()) status = std::max(status, Draw(text, glyphs, line));
  return status;
}

// --text-font: EAN-13 (ISBN and ISSN too), UPC-A and UPC-E have glyph
// strings of their own for Kavrel EAN UPC Text; every other one serves its
// text font as it is. False when the glyphs are no whole symbol.
bool Encoder::TextFontGlyphs(std::string_view glyphs) {
  using upcean::TextFontSymbol;
  std::optional<TextFontSymbol> symbol;
  if (cmd_.symbology) {
    switch (*cmd_.symbology) {
      case Symbology::kEan13:
      case Symbology::kIsbn:
      case Symbology::kIssn: symbol = TextFontSymbol::kEan13; break;
      case Symbology::kUpcA: symbol = TextFontSymbol::kUpcA; break;
      case Symbology::kUpcE: symbol = TextFontSymbol::kUpcE; break;
      default: break;
    }
  }
  if (!symbol) {
    text_font_glyphs_.assign(glyphs);
    return true;
  }
  // The quiet-zone glyphs and UPC-A's long-barred first digit: 3 glyphs more at most.
  text_font_glyphs_.assign(glyphs.size() + 3, '\0');
  GlyphSink sink(text_font_glyphs_.data(), text_font_glyphs_.size());
  const bool whole = upcean::WriteTextFontGlyphs(*symbol, glyphs, sink);
  text_font_glyphs_.resize(sink.size());
  return whole;
}

int Encoder::Draw(std::string_view text, std::string_view glyphs, std::size_t line) {
  namespace r = kavrel::render;
  if (!encoding_.matrix.empty()) {
    try {
      const r::RenderOptions ro{
          .module_px = opt_.module_px, .quiet = opt_.quiet, .dpi = opt_.dpi, .light_on_dark = opt_.light_on_dark};
      // A Structured Append series: NAME-1.png, NAME-2.png, ...
      const bool series = opt_.structured_append >= 0;
      for (std::size_t i = 0; i <= encoding_.more.size(); ++i) {
        const Matrix& m = i == 0 ? encoding_.matrix : encoding_.more[i - 1];
        if (opt_.png) {
          const std::vector<std::uint8_t> png = r::EncodePng(r::RenderBitmap(*cmd_.symbology, m, ro), ro.dpi);
          const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
          if (const std::optional<std::string> failure = WriteFileAtomically(
                  series ? NumberedName(*png_, i + 1) : *png_, bytes, Temporary::kUnnamed, Flush::kUnflushed)) {
            say_.Say(line, "%s", failure->c_str());
            return kIoError;  // the picture asked for is not there
          }
        }
        if (opt_.svg) {
          if (const std::optional<std::string> failure =
                  WriteFileAtomically(series ? NumberedName(*svg_, i + 1) : *svg_, r::RenderSvg(*cmd_.symbology, m, ro),
                                      Temporary::kUnnamed, Flush::kUnflushed)) {
            say_.Say(line, "%s", failure->c_str());
            return kIoError;  // the picture asked for is not there
          }
        }
      }
    } catch (const std::bad_alloc&) {
      say_.Say(line, "out of memory while drawing");
      return kRefused;
    } catch (const std::exception& e) {
      const std::string_view why = Reason(e);
      say_.Say(line, "%.*s", static_cast<int>(why.size()), why.data());
      return kRefused;
    }
    return kOk;
  }
  try {
    // ITF-14, and a wide element that is not whole modules (--wide 2.5), are
    // drawn in quarter modules: the SVG exactly, the PNG in whole pixels, a
    // narrow element module_px of them and a wide one the nearest whole
    // number to the ratio (ITF-14: kept within 2.25 to 3 modules).
    const bool itf14 = RowOf(*cmd_.symbology).bearer_bars;
    const int quarters = itf14 ? opt_.wide_quarters : opt_.wide_quarters_drawn;
    const bool in_quarters = itf14 || quarters % 4 != 0;
    const int px = opt_.module_px;
    const int wide_px = std::clamp((quarters * px + 2) / 4, itf14 ? (9 * px + 3) / 4 : 2 * px, 3 * px);
    auto draw = [&](bool exact) {
      if (!in_quarters)
        return kavrel::DrawPattern(*cmd_.symbology, glyphs, kavrel::PatternOptions{.wide = quarters / 4});
      return exact ? DrawPatternInUnits(*cmd_.symbology, glyphs, 4, static_cast<std::uint32_t>(quarters))
                   : DrawPatternInUnits(*cmd_.symbology, glyphs, static_cast<std::uint32_t>(px),
                                        static_cast<std::uint32_t>(wide_px));
    };
    const kavrel::PatternResult drawn = draw(true);
    if (!drawn.ok()) {
      const unsigned char g = drawn.error->glyph;
      if (g >= 32 && g < 127) {
        say_.Say(line, "the glyph string holds '%c' at glyph %zu, which the font does not draw", g,
                 drawn.error->position + 1);
      } else {
        say_.Say(line, "the glyph string holds byte %u at glyph %zu, which the font does not draw", g,
                 drawn.error->position + 1);
      }
      return kRefused;
    }
    r::RenderOptions ro{.module_px = opt_.module_px, .height = opt_.height, .quiet = opt_.quiet, .dpi = opt_.dpi};
    if (opt_.human_readable) {
      ro.text = human_readable_.line.empty() ? std::string(text) : human_readable_.line;
      ro.text_above = human_readable_.above;
    }
    ro.long_guards = opt_.guards;
    if (cmd_.longest_mm > 0) {
      const kavrel::QuietZone q =
          opt_.quiet >= 0 ? kavrel::QuietZone{opt_.quiet, opt_.quiet} : r::DefaultQuietZone(*cmd_.symbology);
      const double module_mm = 25.4 * opt_.module_px / opt_.dpi;
      const double length_mm =
          static_cast<double>(drawn.pattern.modules() + static_cast<std::size_t>(q.left + q.right)) * module_mm;
      if (length_mm > cmd_.longest_mm) {
        say_.Say(line,
                 "warning: the symbol with its quiet zones is %.1f mm long at %.3f mm a module, longer than the %g mm "
                 "allowed",
                 length_mm, module_mm, cmd_.longest_mm);
      }
    }
    if (in_quarters) ro.units_per_module = 4;
    if (itf14) {
      ro.bearer = opt_.bearer;
      ro.bearer_frame = opt_.frame;
    }
    if (encoding_.report.addon_at > 0) {
      // The add-on starts after the main symbol's modules and the gap glyph's.
      const kavrel::PatternResult main =
          kavrel::DrawPattern(*cmd_.symbology, glyphs.substr(0, encoding_.report.addon_at));
      const std::optional<kavrel::Pattern> gap =
          kavrel::DrawGlyph(*cmd_.symbology, static_cast<unsigned char>(glyphs[encoding_.report.addon_at]));
      ro.addon_from = main.pattern.modules() + (gap ? gap->modules() : 0);
      // Its digits above it come with the rest of the text.
      if (opt_.human_readable) ro.addon_text = opt_.addon.value_or("");
    }
    if (opt_.png) {
      r::RenderOptions pixels = ro;
      if (in_quarters) pixels.units_per_module = px;
      const std::vector<std::uint8_t> png = r::EncodePng(
          r::RenderBitmap(*cmd_.symbology, in_quarters ? draw(false).pattern : drawn.pattern, pixels), ro.dpi);
      const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
      if (const std::optional<std::string> failure =
              WriteFileAtomically(*png_, bytes, Temporary::kUnnamed, Flush::kUnflushed)) {
        say_.Say(line, "%s", failure->c_str());
        return kIoError;  // the picture asked for is not there
      }
    }
    if (opt_.svg) {
      if (const std::optional<std::string> failure = WriteFileAtomically(
              *svg_, r::RenderSvg(*cmd_.symbology, drawn.pattern, ro), Temporary::kUnnamed, Flush::kUnflushed)) {
        say_.Say(line, "%s", failure->c_str());
        return kIoError;  // the picture asked for is not there
      }
    }
  } catch (const std::bad_alloc&) {
    say_.Say(line, "out of memory while drawing");
    return kRefused;
  } catch (const std::exception& e) {
    const std::string_view why = Reason(e);
    say_.Say(line, "%.*s", static_cast<int>(why.size()), why.data());
    return kRefused;
  }
  return kOk;
}

int RunEncoder(const Invocation& inv, Streams& io) {
  const Command& cmd = *inv.command;
  const Options& opt = inv.options;
  Output& out = *io.out;
  Reporter say(io.err, cmd.name, io.progress);
  Encoder encoder(cmd, opt, out, say);

  auto output_failed = [&] {
    say.Say(0, "cannot write standard output: %s", ErrorText(out.error()).c_str());
    return kIoError;
  };
  // Pictures named after each line ("label-{n}.png"): one picture a line,
  // every picture name given holding a field.
  const bool png_each = opt.png && NamesEachLine(*opt.png), svg_each = opt.svg && NamesEachLine(*opt.svg);
  const bool each_line = png_each || svg_each;
  if (each_line && ((opt.png && !png_each) || (opt.svg && !svg_each))) {
    say.Say(0, "--svg and --png name one picture a line with {n} or {text} in both or neither");
    return kUsageError;
  }
  std::set<std::string> written;  // the picture names of this run, each written once
  // The pictures of line `number` of `lines`; false (said) when a line before
  // it took the same name.
  auto name_pictures = [&](std::string_view text, std::size_t number, std::size_t lines) {
    if (!each_line) return true;
    std::optional<std::string> png, svg;
    if (opt.png) png = PictureName(*opt.png, number, lines, text);
    if (opt.svg) svg = PictureName(*opt.svg, number, lines, text);
    for (const std::optional<std::string>* name : {&png, &svg}) {
      if (*name && !written.insert(**name).second) {
        say.Say(number, "the picture %s was drawn for an earlier line; this line is not drawn", (*name)->c_str());
        return false;
      }
    }
    encoder.SetPictures(png, svg);
    return true;
  };
  if (inv.text) {
    if (!name_pictures(*inv.text, 1, 1)) return kRefused;
    const int status = encoder.Line(*inv.text, 0);
    return out.Flush() ? status : output_failed();
  }

  int in = io.in;
  const std::string source = opt.input ? *opt.input : std::string("standard input");
  if (opt.input) {
    in = ::open(opt.input->c_str(), O_RDONLY | O_BINARY | O_CLOEXEC);
    if (in < 0) {
      say.Say(0, "cannot read %s: %s", source.c_str(), ErrorText(errno).c_str());
      return kIoError;
    }
  }
  struct Closer {
    int fd;
    bool owned;
    ~Closer() {
      if (owned) ::close(fd);
    }
  } closer{in, opt.input.has_value()};
#ifndef _WIN32
  // Reading the file that the output goes to would feed the tool its own
  // output for ever (`kavrel code39 --input f >>f`): refused, as cat does.
  // (Windows has no inode numbers to compare.)
  struct stat in_st {
  }, out_st{};
  if (::fstat(in, &in_st) == 0 && S_ISREG(in_st.st_mode) && ::fstat(out.fd(), &out_st) == 0 &&
      in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino) {
    say.Say(0, "%s: input file is output file", source.c_str());
    return kIoError;
  }
#endif
  LineReader reader(in, &out);
  if (!opt.input && io.in_closed) reader.Fail(EBADF);
  auto too_long = [&](std::size_t number) {
    say.Say(number, "the line is longer than %zu MiB, the most a text may hold; it is skipped", kMaxLine >> 20);
    out.Put('\n');
    return kRefused;
  };

  int status = kOk;
  std::size_t number = 0;
  if (each_line) {
    // The lines first, for the width of their numbers.
    std::vector<std::string> lines;
    std::vector<bool> too_long_lines;
    while (const std::optional<std::string_view> line = reader.Next()) {
      lines.emplace_back(*line);
      too_long_lines.push_back(reader.too_long());
    }
    if (reader.error() == 0) {
      for (std::size_t i = 0; i < lines.size(); ++i) {
        number = i + 1;
        if (too_long_lines[i]) {
          status = std::max<int>(status, too_long(number));
        } else if (!name_pictures(lines[i], number, lines.size())) {
          out.Put('\n');
          status = std::max<int>(status, kRefused);
        } else {
          status = std::max<int>(status, encoder.Line(lines[i], number));
        }
        if (out.failed()) break;
        say.Count(number);
      }
    }
  } else if (opt.svg || opt.png) {
    // A picture holds one symbol: the input must hold exactly one text.
    std::optional<std::string> first;
    bool too_long_first = false;
    if (const std::optional<std::string_view> line = reader.Next()) {
      first = std::string(*line);
      too_long_first = reader.too_long();
    }
    if (reader.error() == 0 && (!first || reader.Next())) {
      say.Say(0,
              "--svg and --png draw one text; the input must hold exactly one line, or the picture's name "
              "{n} or {text} for one picture a line");
      return kUsageError;
    }
    if (first) status = too_long_first ? too_long(number = 1) : encoder.Line(*first, number = 1);
  } else {
    while (const std::optional<std::string_view> line = reader.Next()) {
      ++number;
      status = std::max(status, reader.too_long() ? too_long(number) : encoder.Line(*line, number));
      if (out.failed()) break;
      say.Count(number);
    }
  }
  say.Clear();
  if (out.failed() || !out.Flush()) return output_failed();
  if (reader.error() == ENOMEM) {
    say.Say(number + 1, "out of memory while reading the line");
    return kIoError;
  }
  if (reader.error() != 0) {
    say.Say(0, "cannot read %s: %s", source.c_str(), ErrorText(reader.error()).c_str());
    return kIoError;
  }
  return status;
}

}  // namespace

int Run(const Invocation& inv, Streams& io) {
  if (inv.command->run != nullptr) return inv.command->run(inv, *io.out);
  return RunEncoder(inv, io);
}

int Main(std::span<const std::string_view> args, Streams& io) {
  const Invocation inv = ParseArgs(args);
  int status = kOk;
  switch (inv.kind) {
    case Invocation::Kind::kHelp: io.out->Write(Usage()); break;
    case Invocation::Kind::kVersion: io.out->Write("kavrel " KAVREL_VERSION "\n"); break;
    case Invocation::Kind::kUsage:
      if (args.empty()) {
        std::fputs(Usage().c_str(), io.err);
      } else if (inv.command != nullptr) {
        std::fprintf(io.err, "kavrel %.*s: %s\n", static_cast<int>(inv.command->name.size()), inv.command->name.data(),
                     inv.error.c_str());
      } else {
        std::fprintf(io.err, "kavrel: %s\n", inv.error.c_str());
      }
      return kUsageError;
    case Invocation::Kind::kRun: status = Run(inv, io); break;
  }
  if (!io.out->Close() && status != kIoError) {
    std::fprintf(io.err, "kavrel: cannot write standard output: %s\n", ErrorText(io.out->error()).c_str());
    status = kIoError;
  }
  return status;
}

}  // namespace kavrel::cli
