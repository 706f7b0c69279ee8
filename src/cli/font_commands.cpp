// SPDX-License-Identifier: Apache-2.0
#include "cli/font_commands.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "cli/commands.hpp"
#include "cli/io.hpp"
#include "cli/platform.hpp"
#include "cli/run.hpp"
#include "cli/woff2.hpp"
#include "kavrel/font.hpp"

namespace kavrel::cli {

namespace {

// Builds font files and works out the point sizes at which their modules land on whole printer
// dots. Both commands check their options first, read the X-dimension through the same parser and
// look up a font family, then hand the arithmetic and the font building to the font library.
// Results go to the Output, while complaints go to stderr, mostly through a helper that returns
// the exit status so a caller can report and leave in one statement. The size command prints its
// answer even when it then refuses it.
KAVREL_CLI_PRINTF(2, 3) int Fail(int status, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return status;
}

// A number with at most two decimals, its trailing zeros dropped: 36, 35.47.
std::string Decimal(double v, int decimals = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // Without a decimal point the zeros count: stripping them would turn 100 into 1. With one, 36.00
  // shrinks to "36." and the next step drops the point.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// The family of a font's name, or of a command that draws ("issn"): the font
// its descriptor names.
const font::Family* FamilyOf(std::string_view name) {
  // A family's own name wins over a command of the same name. A command without a font is passed
  // over, so it ends as nullptr, like an unknown name.
  if (const font::Family* f = font::FindFamily(name)) return f;
  for (const Command& c : Commands())
    if (c.name == name && !c.font.empty()) return font::FindFamily(c.font);
  return nullptr;
}

std::string FamilyList() {
  std::string names;
  for (const font::Family& f : font::Families()) names += (names.empty() ? "" : ", ") + std::string(f.key);
  return names;
}

// The X-dimension --x-dim asks, in millimetres from 0.01 to 10 (0: none
// asked); nothing, once said why, for anything else.
std::optional<double> XDimension(const Options& o, const char* command) {
  // 0 can stand for "none asked" because the range below starts at 0.01, so no typed value yields
  // it.
  if (!o.module_mm) return 0.0;
  const std::string& text = *o.module_mm;
  double mm = 0;
  // The whole text has to be the number: "0.33mm" stops early and is refused. The range test is
  // written as a negation so that "nan", which from_chars accepts, fails it too.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), mm);
  if (ec != std::errc() || end != text.data() + text.size() || !(mm >= 0.01 && mm <= 10)) {
    Fail(kUsageError, "kavrel %s: --x-dim takes millimetres from 0.01 to 10 (got '%s')", command, text.c_str());
    return std::nullopt;
  }
  return mm;
}

}  // namespace

// The option checks come before the folder is made or a font is built, so a usage error found by
// them leaves nothing on disk. Values that BuildFont itself refuses show up later, in the loop.
int RunFont(const Invocation& inv, Output& out) {
  const Options& o = inv.options;
  // The ratio arrives in quarters and the font options take halves, so an odd count has no
  // equivalent: 2.5 is 10 quarters and becomes 5 halves, while 2.25 is 9 and is refused.
  if (o.font_wide_quarters % 2 != 0)
    return Fail(kUsageError, "kavrel font: --wide is 2, 2.5 or 3 for the fonts (got %g)", o.font_wide_quarters / 4.0);
  const std::optional<double> module_mm = XDimension(o, "font");
  // XDimension has already printed the reason.
  if (!module_mm) return kUsageError;
  // Giving one of these three options brings in the checks for the group. Dots need a resolution
  // to have a width, while --x-dim may be left out and then passes on as 0.
  if (o.reduce_dots != 0 || o.font_dpi != 0 || o.module_mm) {
    if (o.reduce_dots == 0) return Fail(kUsageError, "kavrel font: --dpi and --x-dim are for --reduce-dots N");
    if (o.font_dpi == 0)
      return Fail(kUsageError, "kavrel font: --reduce-dots needs the printer's --dpi D (203, 300, 600, ...)");
    if (o.reduce != 0) return Fail(kUsageError, "kavrel font: give --reduce or --reduce-dots, not both");
    if (o.all_fonts) return Fail(kUsageError, "kavrel font: --reduce-dots makes one font: give its NAME");
  }
  const font::FontOptions options{.reduce_percent = o.reduce,
                                  .height_modules = o.height,
                                  .wide_halves = o.font_wide_quarters / 2,
                                  .reduce_dots = o.reduce_dots,
                                  .dpi = o.font_dpi,
                                  .module_mm = *module_mm};
  std::vector<const font::Family*> families;
  std::string dir;
  if (o.all_fonts) {
    if (inv.text) return Fail(kUsageError, "kavrel font: give a NAME or --all DIR, not both");
    if (o.output) return Fail(kUsageError, "kavrel font: --all writes into DIR; -o names one font's file");
    // 12 quarters is a ratio of 3, the one value --all lets through.
    if (o.font_wide_quarters != 12) return Fail(kUsageError, "kavrel font: --wide makes one font: give its NAME");
    dir = *o.all_fonts;
    // A folder that is already there is used as it is. errno has to be read before another call
    // can change it.
    if (MakeDirectory(dir.c_str()) != 0 && errno != EEXIST)
      return Fail(kIoError, "kavrel font: cannot make %s: %s", dir.c_str(), std::strerror(errno));
    for (const font::Family& f : font::Families()) families.push_back(&f);
  } else {
    if (!inv.text) return Fail(kUsageError, "kavrel font: a NAME is needed (%s), or --all DIR", FamilyList().c_str());
    const font::Family* f = font::FindFamily(*inv.text);
    if (f == nullptr)
      return Fail(kUsageError, "kavrel font: no font is called '%s'; the fonts: %s", inv.text->c_str(),
                  FamilyList().c_str());
    // The single-font path below dereferences o.output, so it must be set by here.
    if (!o.output) return Fail(kUsageError, "kavrel font: -o FILE names the font's file");
    families.push_back(f);
  }
  // Fonts are built and written one at a time. With --all, a failure stops the loop and leaves the
  // files written before it in place.
  for (const font::Family* f : families) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = font::BuildFont(*f, options);
    } catch (const std::invalid_argument& e) {
      // The exception's own "kavrel: " prefix, 8 characters, is cut so that the message does not
      // carry the program's name twice. The view points into the exception, so it is used up
      // before the catch block ends.
      std::string_view why = e.what();
      if (why.starts_with("kavrel: ")) why.remove_prefix(8);
      return Fail(kUsageError, "kavrel font: %.*s", static_cast<int>(why.size()), why.data());
    }
    const std::string path = o.all_fonts ? dir + "/" + std::string(f->file) : *o.output;
    auto write = [](const std::string& file, const std::vector<std::uint8_t>& b) {
      return WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    };
    // One font: the format asked; --all: the TrueType file, and its WOFF2
    // beside it when asked.
    if (!o.woff2 || o.all_fonts) {
      if (const std::optional<std::string> failed = write(path, bytes))
        return Fail(kIoError, "kavrel font: %s", failed->c_str());
    }
    if (o.woff2) {
      std::string why;
      const std::optional<std::vector<std::uint8_t>> woff2 = ToWoff2(bytes, why);
      if (!woff2) return Fail(kIoError, "kavrel font: %s", why.c_str());
      std::string woff2_path = path;
      if (o.all_fonts) woff2_path.replace(woff2_path.size() - 4, 4, ".woff2");  // every family's file ends in .ttf
      if (const std::optional<std::string> failed = write(woff2_path, *woff2))
        return Fail(kIoError, "kavrel font: %s", failed->c_str());
    }
    // Reached for a single font, since --all was refused together with --reduce-dots. The font is
    // already written by now, so the warning below does not change the exit status.
    if (options.reduce_dots > 0) {
      // The size the font is made for, where its bars are whole dots.
      const font::FontSize size = font::SizeFor(*f, options.dpi, options.module_mm);
      const std::string name = font::FamilyName(*f, options);
      out.Write(Decimal(size.points) + " pt: bars " + std::to_string(options.reduce_dots) +
                (options.reduce_dots == 1 ? " dot" : " dots") + " narrower at " + std::to_string(options.dpi) +
                " dpi, " + std::string(f->half_units != 0 ? "bars of " : "a module of ") + std::to_string(size.dots) +
                " dots (" + Decimal(size.module_mm, 4) + " mm), in " + name + "\n");
      // Bars of half a module or less: zxing-cpp misread Code 128 at 1 dot of
      // 2 as the font draws it.
      if (options.reduce_dots * 2 >= size.dots)
        std::fprintf(stderr,
                     "kavrel font: %d of the %d dots of a module leave bars of half a module or less: they read only "
                     "where the printer widens them by about as much\n",
                     options.reduce_dots, size.dots);
    }
  }
  return kOk;
}

// Works out one size for engines that take the whole-dot size and one for LibreOffice, prints one
// line if they agree and otherwise those asked for, then judges the size against the limits.
int RunFontSize(const Invocation& inv, Output& out) {
  const Options& o = inv.options;
  if (!inv.text) return Fail(kUsageError, "kavrel font-size: a SYMBOLOGY is needed (%s)", FamilyList().c_str());
  const font::Family* f = FamilyOf(*inv.text);
  if (f == nullptr)
    return Fail(kUsageError, "kavrel font-size: no font draws '%s'; the fonts: %s", inv.text->c_str(),
                FamilyList().c_str());
  const std::optional<double> x_dim = XDimension(o, "font-size");
  if (!x_dim) return kUsageError;
  const double module_mm = *x_dim;
  // Without --engine both kinds of engine are reported. Browser and windows share one answer.
  bool pixels = true, libreoffice = true;
  if (o.engine) {
    pixels = *o.engine == "browser" || *o.engine == "windows";
    libreoffice = *o.engine == "libreoffice";
    if (!pixels && !libreoffice)
      return Fail(kUsageError, "kavrel font-size: --engine is libreoffice, browser or windows (got '%s')",
                  o.engine->c_str());
  }
  const bool postnet = f->half_units != 0;
  // Used for the messages and the percentage only; SizeFor gets module_mm itself, where 0 means
  // that none was asked.
  const double asked = module_mm > 0 ? module_mm : f->nominal_module_mm;
  if (f->tracker_units != 0) {
    // The Intelligent Mail font: whole dots for a bar and its space, one size
    // for every engine.
    const font::FontSize s = font::SizeFor(*f, o.dpi, module_mm);
    // Dots per inch over dots per bar and space: 600 dpi with 27 dots gives 22.22 bars to the
    // inch.
    const double per_inch = static_cast<double>(o.dpi) / s.dots;
    out.Write(Decimal(s.points) + " pt: " + std::to_string(s.dots) + " dots a bar and its space at " +
              std::to_string(o.dpi) + " dpi, " + Decimal(per_inch) + " bars to the inch, bars of " +
              Decimal(s.module_mm, 4) + " mm, in " + std::string(f->name) + "\n");
    // The small margin keeps rounding from refusing a pitch of exactly 20 or 24. At 50 dpi neither
    // 2 dots (25 bars) nor 3 (16.67) fits.
    if (per_inch < 20 - 1e-9 || per_inch > 24 + 1e-9) {
      std::fprintf(stderr, "kavrel font-size: no whole number of dots at %d dpi gives 20 to 24 bars to the inch\n",
                   o.dpi);
      return kRefused;
    }
    return kOk;
  }
  const font::FontSize whole = font::SizeFor(*f, o.dpi, module_mm);
  const font::FontSize lo = font::SizeFor(*f, o.dpi, module_mm, font::Engine::kLibreOffice);
  // One line when one size serves every engine asked for.
  if (lo.points == whole.points) pixels = libreoffice = true;
  std::string text;
  auto dots = [](double d) {
    // The singular is chosen from the rounded text, so 1.004 reads "1 dot".
    const std::string s = Decimal(d, 2);
    return s + (s == "1" ? " dot" : " dots");
  };
  const std::string what = postnet ? "bars" : "a module";
  if (pixels) {
    text += Decimal(whole.points) + " pt: " + what + " of " + Decimal(whole.module_mm, 4) + " mm, " + dots(whole.dots) +
            " at " + std::to_string(o.dpi) + " dpi, in " + std::string(f->name) + " (asked " + Decimal(asked, 4) +
            " mm)";
    // The engines are named only when a second line for LibreOffice follows.
    if (libreoffice && lo.points != whole.points) text += " for browsers and Windows";
    text += "\n";
  }
  if (libreoffice && (!pixels || lo.points != whole.points)) {
    // Signed difference from the size asked: 0.34 mm for 0.33 gives 3.03, printed as "3.03 %
    // wider". Below 0.005 it would round to 0, so it is left out.
    const double cost = (lo.module_mm / asked - 1) * 100;
    text += Decimal(lo.points) + " pt" + (pixels ? " in LibreOffice and Word-like engines" : "") + ": " + what +
            " of " + Decimal(lo.module_mm, 4) + " mm, " + dots(lo.exact_dots) + " at " + std::to_string(o.dpi) +
            " dpi, in " + std::string(f->name) + " (asked " + Decimal(asked, 4) + " mm";
    if (std::abs(cost) >= 0.005) text += ", " + Decimal(std::abs(cost), 2) + " % " + (cost < 0 ? "narrower" : "wider");
    text += ")";
    if (lo.points != whole.points)
      text += (f->matrix ? "; Calc does not stack the lines exactly at " : "; LibreOffice moves the glyphs at ") +
              Decimal(whole.points) + " pt";
    text += "\n";
  }
  if (libreoffice && f->matrix) {
    // The sizes of a matrix font that LibreOffice Calc sets exactly.
    std::string sizes;
    const std::size_t n = std::size(font::kLibreOfficeMatrixSizes);
    // The last size is joined with "and": three sizes read "a, b and c".
    for (std::size_t i = 0; i < n; ++i)
      sizes += (i == 0 ? "" : i + 1 == n ? " and " : ", ") + Decimal(font::kLibreOfficeMatrixSizes[i]);
    text += "LibreOffice Calc stacks the lines exactly at " + sizes +
            " pt (wrap text on, optimal row height; the print font for PDF and paper)\n";
  }
  out.Write(text);
  // When both sizes were printed, the whole-dot one is judged; the LibreOffice size counts only
  // when it stands alone.
  const font::FontSize& s = pixels ? whole : lo;
  int status = kOk;
  if (s.dots < 2) {
    std::fprintf(stderr, "kavrel font-size: %d dot a module is too few to read; 2 at least\n", s.dots);
    status = kRefused;
  }
  // Checked apart from the dot count, so both complaints can appear in one run.
  if (s.below_limit || s.above_limit) {
    // A maximum of 0 means no upper limit: a minimum of 0.25 then reads "at least 0.25 mm", and
    // with a maximum of 0.5 "0.25 to 0.5 mm". The temporary strings behind c_str() live until the
    // call ends.
    std::fprintf(
        stderr, "kavrel font-size: %s mm is outside what %.*s allows (%s%s mm); the size above is the nearest inside\n",
        Decimal(asked, 4).c_str(), static_cast<int>(f->symbology.size()), f->symbology.data(),
        f->max_module_mm > 0 ? (Decimal(f->min_module_mm, 4) + " to ").c_str() : "at least ",
        Decimal(f->max_module_mm > 0 ? f->max_module_mm : f->min_module_mm, 4).c_str());
    status = kRefused;
  }
  return status;
}

}  // namespace kavrel::cli
