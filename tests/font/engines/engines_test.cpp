// SPDX-License-Identifier: Apache-2.0
// The glyph strings set in the fonts by real text engines, each picture read
// by zxing-cpp and zbar (POSTNET by the test's own reader) wherever a module
// is at least 2 pixels: HarfBuzz (hb-view), LibreOffice Calc (a flat
// spreadsheet converted to PDF), Chromium (an HTML page with @font-face
// printed to PDF) and Windows GDI under wine. The PDFs must embed the
// project's fonts and no other: LibreOffice silently takes a near name.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "font/read.hpp"
#include "font/samples.hpp"
#include "kavrel/datamatrix.hpp"
#include "kavrel/qrcode.hpp"
#include "kavrel/symbology.hpp"
#include "support/dmtx_read.hpp"

namespace {

namespace fs = std::filesystem;
using namespace kavrel::font_test;
using kavrel::font::Family;

// A folder of the build tree for one engine's files, emptied first.
fs::path WorkDir(const std::string& engine) {
  const fs::path dir = fs::path(KAVREL_ENGINES_DIR) / engine;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path FontPath(const Family& f) { return fs::path(KAVREL_FONT_DIR) / f.file; }

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.flush()) << path;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program with its output in `log` (never a pipe: wine's service
// processes hold on to inherited pipes), with the environment given added,
// killed with its process group after `timeout_s`. The exit status, or -1.
int RunProgram(const std::vector<std::string>& argv, const fs::path& log,
               const std::map<std::string, std::string>& env = {}, int timeout_s = 120) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    setpgid(0, 0);
    for (const auto& [k, v] : env) {
      if (v.empty()) {
        unsetenv(k.c_str());
      } else {
        setenv(k.c_str(), v.c_str(), 1);
      }
    }
    std::FILE* out = std::fopen(log.c_str(), "ab");
    if (out != nullptr) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    std::FILE* null = std::fopen("/dev/null", "rb");
    if (null != nullptr) dup2(fileno(null), 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A binary grey PGM (P5), as pdftoppm -gray and the GDI program write it.
Picture ReadPgm(const fs::path& path) {
  const std::string data = ReadText(path);
  std::istringstream in(data);
  std::string magic;
  std::size_t w = 0, h = 0;
  int max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  Picture p;
  if (magic != "P5" || max != 255 || w == 0 || h == 0 || w * h > (std::size_t{1} << 28)) return p;
  const auto at = static_cast<std::size_t>(in.tellg());
  if (data.size() < at + w * h) return p;
  p.width = w, p.height = h;
  p.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(at),
                  data.begin() + static_cast<std::ptrdiff_t>(at + w * h));
  return p;
}

Picture ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, pixels.data(), 0, nullptr)) return p;
  p.width = image.width, p.height = image.height, p.pixels = std::move(pixels);
  return p;
}

// How wide the glyph string is in font units, from the font's own glyphs.
int TextUnits(const Family& f, std::string_view text) {
  std::map<std::uint32_t, int> advance;
  for (const kavrel::font::FontGlyph& g : kavrel::font::FontGlyphs(f))
    for (std::uint32_t c : g.codes) advance[c] = g.advance;
  int units = 0;
  for (char c : text) units += advance[static_cast<unsigned char>(c)];
  return units;
}

double Millimetres(int units, double points) { return units / 2000.0 * points * 25.4 / 72; }

// The height of the family's line box: its bars (and bearer bars), and the
// text families' human-readable line under them.
int LineUnits(const Family& f) {
  return f.height_units + 2 * f.bearer_modules * f.bar_units + kavrel::font::DescenderUnits(f);
}

void WritePgm(const fs::path& path, const Picture& p) {
  std::string bytes = "P5\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
  bytes.append(p.pixels.begin(), p.pixels.end());
  WriteFile(path, bytes);
}

// A text font's sample: tesseract reads the line from the strip under the
// bars (tests/font/ocr_line.py, which whitens the long guards first), and it
// must be the human-readable line, spaces aside.
void ExpectLineReads(const Sample& s, const Picture& p, const std::string& where) {
  static int count = 0;
  const fs::path dir = fs::path(KAVREL_ENGINES_DIR) / "ocr";
  fs::create_directories(dir);
  // The engines' tests run side by side: a name of this process's own.
  const fs::path pgm = dir / ("line-" + std::to_string(getpid()) + "-" + std::to_string(count++) + ".pgm");
  WritePgm(pgm, p);
  const fs::path out = dir / (pgm.stem().string() + ".txt");
  fs::remove(out);
  ASSERT_EQ(RunProgram({KAVREL_PYTHON3, KAVREL_OCR_LINE, pgm.string(), s.line_characters}, out), 0) << ReadText(out);
  auto without_spaces = [](std::string t) {
    std::erase_if(t, [](char c) { return c == ' ' || c == '\n'; });
    return t;
  };
  const std::string read = without_spaces(ReadText(out));
  EXPECT_EQ(read, without_spaces(s.line)) << where << ": " << pgm;
  if (read == without_spaces(s.line)) fs::remove(pgm), fs::remove(out);  // kept where it failed
}

// Checks one picture: both readers where a module is at least 2 pixels (in
// the Codabar reader of zxing-cpp only at whole pixels), logged below that.
void ExpectReads(const Sample& s, const Picture& p, double module_px, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_FALSE(p.pixels.empty()) << "no picture";
  const Reading r = Read(s, p);
  if (module_px < 2) {
    std::printf("%s: %.2f px a module: zxing %s, zbar %s (not judged)\n", where.c_str(), module_px,
                r.zxing.value_or("-").c_str(), r.zbar.value_or("-").c_str());
    return;
  }
  EXPECT_EQ(r.zbar, s.zbar);
  const bool whole = std::abs(module_px - std::round(module_px)) < 1e-6;
  if (!s.zxing.empty() && (s.reader != Reader::kCodabar || whole)) {
    EXPECT_EQ(r.zxing, s.zxing);
  }
  // The OCR pass where a module is 3 or 4 pixels: at each engine's nominal
  // size (4 dots at 300 dpi) and one smaller, which keeps the batch short.
  if (!s.line.empty() && module_px > 2.9 && module_px < 4.1) ExpectLineReads(s, p, where);
}

// The fonts a PDF holds, as pdffonts lists them: every one must be the
// family's own, embedded.
void ExpectOnlyTheFontEmbedded(const fs::path& pdf, const Family& f, const fs::path& dir) {
  const fs::path log = dir / (pdf.stem().string() + ".fonts.txt");
  ASSERT_EQ(RunProgram({"pdffonts", pdf.string()}, log), 0) << ReadText(log);
  std::istringstream lines(ReadText(log));
  std::string line;
  std::getline(lines, line);  // the column names
  std::getline(lines, line);  // the rule below them
  std::string postscript;
  for (char c : f.name)
    if (c != ' ') postscript += c;
  postscript += "-Regular";
  int fonts = 0;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() < 6) continue;
    ++fonts;
    const std::string name = w[0].substr(w[0].find('+') == std::string::npos ? 0 : w[0].find('+') + 1);
    EXPECT_EQ(name, postscript) << line;
    EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << line;
  }
  EXPECT_GE(fonts, 1) << ReadText(log);
}

// A fontconfig setup that adds the build's fonts to the system's.
std::map<std::string, std::string> FontconfigEnv(const fs::path& dir) {
  const fs::path conf = dir / "fonts.conf";
  WriteFile(conf,
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
            "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
            "  <dir>" +
                std::string(KAVREL_FONT_DIR) +
                "</dir>\n"
                "  <cachedir>" +
                (dir / "fontconfig-cache").string() + "</cachedir>\n</fontconfig>\n");
  return {{"FONTCONFIG_FILE", conf.string()}, {"HOME", dir.string()}};
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// A sample set in a document at a size: the family's nominal X-dimension in
// whole dots at 300 dpi (36 pt, 60 pt for EAN/UPC, 12 pt for POSTNET), and
// the least that reads, 2 dots a module at 300 dpi (24 pt, 30 pt; POSTNET
// has only its USPS size).
struct Document {
  Sample sample;
  double points;
  std::string name;  // of its files
};

std::vector<Document> Documents() {
  std::vector<Document> out;
  for (const Sample& s : Samples()) {
    const Family& f = FamilyOf(s);
    const std::string n = std::to_string(out.size());
    out.push_back({s, kavrel::font::SizeFor(f, 300).points, "sample" + n});
    if (f.half_units == 0) out.push_back({s, 2 * 72.0 / 300 * 2000 / f.bar_units, "sample" + n + "-small"});
  }
  return out;
}

TEST(Engines, HarfBuzzView) {
  const fs::path dir = WorkDir("harfbuzz");
  int n = 0;
  for (const Sample& s : Samples()) {
    const Family& f = FamilyOf(s);
    const fs::path text = dir / ("sample" + std::to_string(n) + ".txt");
    WriteFile(text, Typed(s));
    // HarfBuzz's own font functions and FreeType's.
    for (const char* funcs : {"ot", "ft"}) {
      for (double module_px : {1.5, 2.0, 2.5, 3.0, 4.0}) {
        const double size = module_px * 2000 / f.bar_units;
        const fs::path png = dir / ("sample" + std::to_string(n++) + ".png");
        const fs::path log = dir / "hb-view.log";
        char font_size[32];
        std::snprintf(font_size, sizeof font_size, "--font-size=%.4f", size);
        ASSERT_EQ(RunProgram({"hb-view", "--font-file=" + FontPath(f).string(), std::string("--font-funcs=") + funcs,
                              font_size, "--margin=16", "--background=#FFFFFF", "--foreground=#000000",
                              "--text-file=" + text.string(), "--output-format=png", "--output-file=" + png.string()},
                             log),
                  0)
            << ReadText(log);
        ExpectReads(s, ReadPng(png), module_px,
                    s.name + " in hb-view (" + funcs + ") at " + std::to_string(module_px) + " px");
      }
    }
  }
}

// The bars along the middle row of a picture, thresholded at half grey, as
// [first, one past the last) pixel.
std::vector<std::pair<std::size_t, std::size_t>> MiddleBars(const Picture& p) {
  std::vector<std::pair<std::size_t, std::size_t>> bars;
  const std::size_t y = p.height / 2;
  for (std::size_t x = 0; x < p.width; ++x) {
    if (p.pixels[y * p.width + x] >= 128) continue;
    const std::size_t from = x;
    while (x < p.width && p.pixels[y * p.width + x] < 128) ++x;
    bars.emplace_back(from, x);
  }
  return bars;
}

// Fonts reduced in whole dots, set by HarfBuzz at their size and the
// printer's resolution: every bar N dots narrower than the plain font's,
// the odd dot off its right edge, and the symbol reads.
TEST(Engines, DotReducedFontsInHarfBuzz) {
  const fs::path dir = WorkDir("harfbuzz-dots");
  struct Case {
    const char* sample;
    int dpi, dots;
  };
  const std::vector<Sample> samples = Samples();
  int n = 0;
  for (const Case& c :
       {Case{"Code 128", 300, 1}, Case{"EAN-13", 203, 1}, Case{"Code 39", 600, 2}, Case{"UPC-A", 600, 3}}) {
    const Sample& s =
        *std::find_if(samples.begin(), samples.end(), [&](const Sample& x) { return x.name == c.sample; });
    const Family& f = FamilyOf(s);
    const kavrel::font::FontOptions reduced{.reduce_dots = c.dots, .dpi = c.dpi};
    const double ppem = kavrel::font::SizeFor(f, c.dpi).points * c.dpi / 72;
    const fs::path text = dir / ("sample" + std::to_string(n) + ".txt");
    WriteFile(text, Typed(s));
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> bars;
    for (const kavrel::font::FontOptions& o : {kavrel::font::FontOptions{}, reduced}) {
      const std::vector<std::uint8_t> bytes = kavrel::font::BuildFont(f, o);
      const fs::path font = dir / ("font" + std::to_string(n) + ".ttf");
      WriteFile(font, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      const fs::path png = dir / ("sample" + std::to_string(n++) + ".png");
      const fs::path log = dir / "hb-view.log";
      char font_size[32];
      std::snprintf(font_size, sizeof font_size, "--font-size=%.4f", ppem);
      ASSERT_EQ(RunProgram({"hb-view", "--font-file=" + font.string(), font_size, "--margin=16", "--background=#FFFFFF",
                            "--foreground=#000000", "--text-file=" + text.string(), "--output-format=png",
                            "--output-file=" + png.string()},
                           log),
                0)
          << ReadText(log);
      const Picture p = ReadPng(png);
      ASSERT_FALSE(p.pixels.empty());
      bars.push_back(MiddleBars(p));
      if (o.reduce_dots > 0)
        ExpectReads(
            s, p, 3,
            s.name + " in hb-view, " + std::to_string(c.dots) + " dot(s) off at " + std::to_string(c.dpi) + " dpi");
    }
    SCOPED_TRACE(testing::Message() << s.name << " at " << c.dpi << " dpi, " << c.dots << " dot(s) off");
    ASSERT_GT(bars[0].size(), 10u);
    ASSERT_EQ(bars[0].size(), bars[1].size());
    for (std::size_t i = 0; i < bars[0].size(); ++i) {
      EXPECT_EQ(bars[1][i].first, bars[0][i].first + static_cast<std::size_t>(c.dots / 2)) << "bar " << i;
      EXPECT_EQ(bars[1][i].second, bars[0][i].second - static_cast<std::size_t>(c.dots - c.dots / 2)) << "bar " << i;
    }
  }
}

// One flat spreadsheet a sample: the glyph string in a cell set in the
// font, wrap off, on a page the size of the symbol.
std::string Spreadsheet(const Sample& s, double points) {
  const Family& f = FamilyOf(s);
  const double width = Millimetres(TextUnits(f, Typed(s)), points) + 6;
  const double height = Millimetres(LineUnits(f), points) + 6;
  char sizes[1024];
  std::snprintf(sizes, sizeof sizes,
                "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
                "style:column-width=\"%.2fmm\"/></style:style>\n"
                "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
                "style:row-height=\"%.2fmm\" style:use-optimal-row-height=\"false\"/></style:style>\n",
                width, height);
  char page[1024];
  std::snprintf(page, sizeof page,
                "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"%.2fmm\" "
                "fo:page-height=\"%.2fmm\" fo:margin-top=\"4mm\" fo:margin-bottom=\"4mm\" fo:margin-left=\"4mm\" "
                "fo:margin-right=\"4mm\" style:print=\"\" style:scale-to=\"100%%\"/>"
                "<style:header-style/><style:footer-style/></style:page-layout>\n",
                width + 12, height + 12);
  char cell[1024];
  std::snprintf(cell, sizeof cell,
                "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:table-cell-properties "
                "fo:wrap-option=\"no-wrap\" style:vertical-align=\"middle\" style:shrink-to-fit=\"false\"/>"
                "<style:text-properties style:font-name=\"%s\" fo:font-size=\"%.2fpt\"/></style:style>\n",
                std::string(f.name).c_str(), points);
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
             "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
             "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
             "<office:font-face-decls><style:font-face style:name=\"") +
         std::string(f.name) + "\" svg:font-family=\"&apos;" + std::string(f.name) +
         "&apos;\"/></office:font-face-decls>\n<office:automatic-styles>\n" + sizes + cell +
         "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Kavrel\">"
         "<style:table-properties table:display=\"true\"/></style:style>\n" +
         page +
         "</office:automatic-styles>\n<office:master-styles><style:master-page style:name=\"Kavrel\" "
         "style:page-layout-name=\"pm1\"><style:header style:display=\"false\"/><style:footer "
         "style:display=\"false\"/></style:master-page></office:master-styles>\n"
         "<office:body><office:spreadsheet><table:table table:name=\"Labels\" table:style-name=\"ta1\">"
         "<table:table-column table:style-name=\"co1\"/><table:table-row table:style-name=\"ro1\">"
         "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\"><text:p>" +
         XmlEscape(Typed(s)) +
         "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>\n"
         "</office:document>\n";
}

// Rasterises each page of a PDF at 300 and 600 dpi and reads it.
void ExpectPdfReads(const Sample& s, double points, const fs::path& pdf, const fs::path& dir,
                    const std::string& engine) {
  const Family& f = FamilyOf(s);
  ExpectOnlyTheFontEmbedded(pdf, f, dir);
  for (int dpi : {300, 600}) {
    const fs::path stem = dir / (pdf.stem().string() + "-" + std::to_string(dpi));
    const fs::path log = dir / "pdftoppm.log";
    ASSERT_EQ(
        RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdf.string(), stem.string()}, log),
        0)
        << ReadText(log);
    const double module_px = points * f.bar_units / 2000 / 72 * dpi;
    ExpectReads(s, ReadPgm(stem.string() + ".pgm"), module_px,
                s.name + " in " + engine + " at " + std::to_string(points) + " pt, " + std::to_string(dpi) + " dpi");
  }
}

TEST(Engines, LibreOfficeCalc) {
  const fs::path dir = WorkDir("calc");
  const std::vector<Document> documents = Documents();
  std::vector<std::string> argv = {"soffice",      "--headless",
                                   "--norestore",  "--nolockcheck",
                                   "--nodefault",  "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--convert-to", "pdf",
                                   "--outdir",     dir.string()};
  for (const Document& d : documents) {
    const fs::path sheet = dir / (d.name + ".fods");
    WriteFile(sheet, Spreadsheet(d.sample, d.points));
    argv.push_back(sheet.string());
  }
  const fs::path log = dir / "soffice.log";
  ASSERT_EQ(RunProgram(argv, log, FontconfigEnv(dir), 300), 0) << ReadText(log);
  for (const Document& d : documents) {
    SCOPED_TRACE(d.sample.name);
    ExpectPdfReads(d.sample, d.points, dir / (d.name + ".pdf"), dir, "LibreOffice Calc");
  }
}

// An HTML page the way a web page would use the font: @font-face, no
// wrapping, on a printed page the size of the symbol.
std::string WebPage(const Sample& s, double points) {
  const Family& f = FamilyOf(s);
  char style[1024];
  std::snprintf(style, sizeof style,
                "@font-face { font-family: \"%s\"; src: url(\"%s\") format(\"truetype\"); }\n"
                "@page { size: %.2fmm %.2fmm; margin: 0; }\n"
                "html, body { margin: 0; padding: 0; background: #fff; }\n"
                "p { font-family: \"%s\"; font-size: %.2fpt; line-height: 1; white-space: nowrap; "
                "margin: 4mm; color: #000; }\n",
                std::string(f.name).c_str(), std::string(f.file).c_str(),
                Millimetres(TextUnits(f, Typed(s)), points) + 12, Millimetres(LineUnits(f), points) + 12,
                std::string(f.name).c_str(), points);
  return std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n") + style +
         "</style></head><body><p>" + XmlEscape(Typed(s)) + "</p></body></html>\n";
}

TEST(Engines, ChromiumPrint) {
  const fs::path dir = WorkDir("chromium");
  for (const Family& f : kavrel::font::Families()) fs::copy_file(FontPath(f), dir / f.file);
  for (const Document& d : Documents()) {
    SCOPED_TRACE(d.sample.name);
    const fs::path page = dir / (d.name + ".html");
    const fs::path pdf = dir / (d.name + ".pdf");
    WriteFile(page, WebPage(d.sample, d.points));
    // The virtual time budget lets the page finish loading (its font too)
    // before Chromium prints it.
    std::vector<std::string> argv = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--allow-file-access-from-files",
                                     "--virtual-time-budget=5000",
                                     "--user-data-dir=" + (dir / "profile").string(),
                                     "--no-pdf-header-footer",
                                     "--print-to-pdf=" + pdf.string()};
    if (geteuid() == 0) argv.push_back("--no-sandbox");  // Chromium refuses its sandbox to root
    argv.push_back("file://" + page.string());
    const fs::path log = dir / "chromium.log";
    ASSERT_EQ(RunProgram(argv, log, {{"HOME", dir.string()}}, 120), 0) << ReadText(log);
    ExpectPdfReads(d.sample, d.points, pdf, dir, "Chromium");
  }
}

// A path as a Windows program under wine names it: on drive Z:, the root.
std::string WinPath(const fs::path& p) {
  std::string out = "Z:" + p.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// A wine prefix of this build tree, made once; one persistent wineserver
// for the whole batch (a server per call is ten times slower).
class Wine {
 public:
  explicit Wine(const fs::path& log) : log_(log) {
    const fs::path prefix = fs::path(KAVREL_ENGINES_DIR) / "wineprefix";
    env_ = {{"WINEPREFIX", prefix.string()},         {"WINEARCH", "win64"}, {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="}, {"DISPLAY", ""},       {"WAYLAND_DISPLAY", ""}};
    if (!fs::exists(prefix / ".kavrel-ready")) {
      fs::remove_all(prefix);
      ok_ = RunProgram({"wineboot", "--init"}, log_, env_, 300) == 0 &&
            RunProgram({"wine", "reg", "add", "HKCU\\Software\\Wine\\Drivers", "/v", "Graphics", "/d", "null", "/f"},
                       log_, env_, 60) == 0;
      RunProgram({"wineserver", "-w"}, log_, env_, 60);
      if (ok_) WriteFile(prefix / ".kavrel-ready", "");
    }
    ok_ = ok_ && RunProgram({"wineserver", "-p"}, log_, env_, 30) == 0;
  }
  ~Wine() { RunProgram({"wineserver", "-k"}, log_, env_, 30); }
  bool ok() const { return ok_; }
  // A second try when the first fails: on a loaded machine wine itself now
  // and then fails to start a program ("ShellExecuteEx failed: Internal
  // error") or hands GDI's font request to System before the private font is
  // registered. A fault of ours fails both tries the same way.
  int operator()(std::vector<std::string> argv) const {
    argv.insert(argv.begin(), "wine");
    const int status = RunProgram(argv, log_, env_, 60);
    return status == 0 ? 0 : RunProgram(argv, log_, env_, 60);
  }

 private:
  fs::path log_;
  std::map<std::string, std::string> env_;
  bool ok_ = true;
};

void DrawMatricesInGdi(const Wine& wine, const fs::path& dir, const fs::path& log);
// ------------------------------------------------------ QR Code in Kavrel Matrix

// QR Code and Micro QR glyph strings (lines joined by CR LF), set in "Kavrel
// Matrix" by the engines: every symbol of a batch in one document, one
// engine run, and each read back from its page by zxing-cpp, and the QR
// Code symbols by zbar too (zbar reads no Micro QR).
struct QrSample {
  std::string text;
  std::string glyphs;
  bool micro = false;
};

std::vector<QrSample> QrSamples() {
  std::vector<QrSample> out;
  for (const std::string& t :
       {std::string("https://example.com/a?b=1"), std::string("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E 0123456789"),
        std::string("https://id.gs1.org/01/09501101530003/10/ABC123?17=270101"),
        std::string("Kavrel QR Code, version 10 or so: ") + std::string(180, 'q')})
    out.push_back({t, kavrel::QrCode(t, 1)});
  // M1, M3-M, M4-M and M4-Q.
  for (const auto& [t, level] : std::initializer_list<std::pair<std::string, int>>{
           {"12345", 0}, {"HELLO 123", 1}, {"https://ex.co", 1}, {"\xE7\x82\xB9\xE8\x8C\x97 42", 2}})
    out.push_back({t, kavrel::MicroQrCode(t, level), true});
  return out;
}

// Every QR Code (or Micro QR) symbol zxing-cpp and zbar find in a picture, as UTF-8.
std::pair<std::vector<std::string>, std::vector<std::string>> ReadQrCodes(const Picture& p, bool micro) {
  std::pair<std::vector<std::string>, std::vector<std::string>> out;
  if (p.pixels.empty()) return out;
  const ZXing::ImageView view(p.pixels.data(), static_cast<int>(p.width), static_cast<int>(p.height),
                              ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(micro ? ZXing::BarcodeFormat::MicroQRCode : ZXing::BarcodeFormat::QRCode);
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
    if (r.isValid()) out.first.push_back(r.text());
  if (micro) return out;
  zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
  zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
  zbar::zbar_image_t* image = zbar::zbar_image_create();
  zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image, static_cast<unsigned>(p.width), static_cast<unsigned>(p.height));
  zbar::zbar_image_set_data(image, p.pixels.data(), p.pixels.size(), nullptr);
  if (zbar::zbar_scan_image(scanner, image) > 0)
    for (const zbar::zbar_symbol_t* sym = zbar::zbar_image_first_symbol(image); sym != nullptr;
         sym = zbar::zbar_symbol_next(sym))
      out.second.emplace_back(zbar::zbar_symbol_get_data(sym), zbar::zbar_symbol_get_data_length(sym));
  zbar::zbar_image_destroy(image);
  zbar::zbar_image_scanner_destroy(scanner);
  return out;
}

// Both decoders read the sample's text from its picture (zxing-cpp alone a
// Micro QR symbol's).
void ExpectQrReads(const QrSample& s, const Picture& p, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_FALSE(p.pixels.empty()) << "no picture";
  const auto [zxing, zbar] = ReadQrCodes(p, s.micro);
  EXPECT_EQ(zxing, std::vector<std::string>{s.text}) << "zxing-cpp";
  if (!s.micro) EXPECT_EQ(zbar, std::vector<std::string>{s.text}) << "zbar";
}

// The glyph string's lines (without CR LF).
std::vector<std::string> GlyphLines(const std::string& glyphs) {
  std::vector<std::string> lines;
  std::istringstream in(glyphs);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const Family& MatrixFamily(bool print) { return *kavrel::font::FindFamily(print ? "Kavrel Matrix Print" : "matrix"); }

// hb-view sets the glyph string of `text` in the matrix font at module_px
// pixels a module (HarfBuzz's own or FreeType's font functions), black on
// white, `margin` pixels round it, into `png`.
void HbViewMatrix(const Family& f, const fs::path& text, const char* funcs, int module_px, int margin,
                  const fs::path& png) {
  const fs::path log = png.parent_path() / "hb-view.log";
  ASSERT_EQ(RunProgram({"hb-view", "--font-file=" + FontPath(f).string(), std::string("--font-funcs=") + funcs,
                        "--font-size=" + std::to_string(module_px * 4), "--margin=" + std::to_string(margin),
                        "--background=#FFFFFF", "--foreground=#000000", "--text-file=" + text.string(),
                        "--output-format=png", "--output-file=" + png.string()},
                       log),
            0)
      << ReadText(log);
}

TEST(Engines, QrCodeInHarfBuzz) {
  const fs::path dir = WorkDir("qr-harfbuzz");
  const Family& f = MatrixFamily(false);
  int n = 0;
  for (const QrSample& s : QrSamples()) {
    const fs::path text = dir / ("qr" + std::to_string(n) + ".txt");
    WriteFile(text, s.glyphs);
    for (const char* funcs : {"ot", "ft"})
      for (int module_px : {2, 3}) {
        const fs::path png = dir / ("qr" + std::to_string(n) + "-" + funcs + std::to_string(module_px) + ".png");
        ASSERT_NO_FATAL_FAILURE(HbViewMatrix(f, text, funcs, module_px, 16, png));
        ExpectQrReads(s, ReadPng(png),
                      s.text.substr(0, 20) + " in hb-view (" + funcs + ") at " + std::to_string(module_px) + " px");
      }
    ++n;
  }
}

TEST(Engines, QrCodeInLibreOfficeCalc) {
  // One sheet: each symbol in a cell of its own row, wrap on, automatic row
  // height, as docs/matrix.md says; one page a symbol.
  const fs::path dir = WorkDir("qr-calc");
  const Family& f = MatrixFamily(true);
  const std::vector<QrSample> samples = QrSamples();
  const double points = 8;  // a module of 2 pt: 8.3 dots at 300 dpi
  std::string rows;
  for (const QrSample& s : samples) {
    rows +=
        "<table:table-row table:style-name=\"ro1\"><table:table-cell table:style-name=\"ce1\" "
        "office:value-type=\"string\">";
    for (const std::string& line : GlyphLines(s.glyphs)) rows += "<text:p>" + XmlEscape(line) + "</text:p>";
    rows += "</table:table-cell></table:table-row>\n";
  }
  char styles[2048];
  std::snprintf(styles, sizeof styles,
                "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
                "style:column-width=\"140mm\"/></style:style>\n"
                "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
                "style:use-optimal-row-height=\"true\" fo:break-before=\"page\"/></style:style>\n"
                "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:table-cell-properties "
                "fo:wrap-option=\"wrap\" style:vertical-align=\"top\"/><style:paragraph-properties "
                "fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\" fo:line-height=\"100%%\"/>"
                "<style:text-properties style:font-name=\"%s\" fo:font-size=\"%.2fpt\"/></style:style>\n"
                "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"160mm\" "
                "fo:page-height=\"160mm\" fo:margin-top=\"5mm\" fo:margin-bottom=\"5mm\" fo:margin-left=\"5mm\" "
                "fo:margin-right=\"5mm\" style:print=\"\" style:scale-to=\"100%%\"/>"
                "<style:header-style/><style:footer-style/></style:page-layout>\n",
                std::string(f.name).c_str(), points);
  const std::string sheet =
      std::string(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
          "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
          "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
          "<office:font-face-decls><style:font-face style:name=\"") +
      std::string(f.name) + "\" svg:font-family=\"&apos;" + std::string(f.name) +
      "&apos;\"/></office:font-face-decls>\n<office:automatic-styles>\n" + styles +
      "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Kavrel\">"
      "<style:table-properties table:display=\"true\"/></style:style>\n</office:automatic-styles>\n"
      "<office:master-styles><style:master-page style:name=\"Kavrel\" style:page-layout-name=\"pm1\">"
      "<style:header style:display=\"false\"/><style:footer style:display=\"false\"/></style:master-page>"
      "</office:master-styles>\n<office:body><office:spreadsheet><table:table table:name=\"Labels\" "
      "table:style-name=\"ta1\"><table:table-column table:style-name=\"co1\"/>\n" +
      rows + "</table:table></office:spreadsheet></office:body>\n</office:document>\n";
  const fs::path fods = dir / "qr.fods";
  WriteFile(fods, sheet);
  const fs::path log = dir / "soffice.log";
  ASSERT_EQ(RunProgram({"soffice", "--headless", "--norestore", "--nolockcheck", "--nodefault",
                        "-env:UserInstallation=file://" + (dir / "profile").string(), "--convert-to", "pdf", "--outdir",
                        dir.string(), fods.string()},
                       log, FontconfigEnv(dir), 300),
            0)
      << ReadText(log);
  const fs::path pdf = dir / "qr.pdf";
  ExpectOnlyTheFontEmbedded(pdf, f, dir);
  const fs::path stem = dir / "page";
  ASSERT_EQ(RunProgram({"pdftoppm", "-r", "300", "-gray", pdf.string(), stem.string()}, log), 0) << ReadText(log);
  for (std::size_t i = 0; i < samples.size(); ++i)
    ExpectQrReads(samples[i], ReadPgm(stem.string() + "-" + std::to_string(i + 1) + ".pgm"),
                  samples[i].text.substr(0, 20) + " in LibreOffice Calc, page " + std::to_string(i + 1));
}

TEST(Engines, QrCodeInChromium) {
  // One page of HTML: each symbol a paragraph on a printed page of its own.
  const fs::path dir = WorkDir("qr-chromium");
  const Family& f = MatrixFamily(true);
  fs::copy_file(FontPath(f), dir / f.file);
  const std::vector<QrSample> samples = QrSamples();
  std::string body;
  for (const QrSample& s : samples) {
    std::string lines;
    for (const std::string& line : GlyphLines(s.glyphs)) lines += XmlEscape(line) + "\n";
    body += "<p>" + lines + "</p>\n";
  }
  const std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n@font-face { font-family: \"" +
      std::string(f.name) + "\"; src: url(\"" + std::string(f.file) +
      "\") format(\"truetype\"); }\n@page { size: 160mm 160mm; margin: 5mm; }\n"
      "html, body { margin: 0; padding: 0; background: #fff; }\n"
      "p { font-family: \"" +
      std::string(f.name) +
      "\"; font-size: 8pt; line-height: 1; white-space: pre; margin: 0; color: #000; "
      "break-after: page; }\n</style></head><body>" +
      body + "</body></html>\n";
  const fs::path html = dir / "qr.html";
  const fs::path pdf = dir / "qr.pdf";
  WriteFile(html, page);
  std::vector<std::string> argv = {"chromium",
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--allow-file-access-from-files",
                                   "--virtual-time-budget=5000",
                                   "--user-data-dir=" + (dir / "profile").string(),
                                   "--no-pdf-header-footer",
                                   "--print-to-pdf=" + pdf.string()};
  if (geteuid() == 0) argv.push_back("--no-sandbox");
  argv.push_back("file://" + html.string());
  const fs::path log = dir / "chromium.log";
  ASSERT_EQ(RunProgram(argv, log, {{"HOME", dir.string()}}, 120), 0) << ReadText(log);
  ExpectOnlyTheFontEmbedded(pdf, f, dir);
  const fs::path stem = dir / "page";
  ASSERT_EQ(RunProgram({"pdftoppm", "-r", "300", "-gray", pdf.string(), stem.string()}, log), 0) << ReadText(log);
  for (std::size_t i = 0; i < samples.size(); ++i)
    ExpectQrReads(samples[i], ReadPgm(stem.string() + "-" + std::to_string(i + 1) + ".pgm"),
                  samples[i].text.substr(0, 20) + " in Chromium, page " + std::to_string(i + 1));
}

TEST(Engines, WindowsGdiUnderWine) {
  const fs::path dir = WorkDir("gdi");
  const fs::path log = dir / "wine.log";
  const Wine wine(log);
  ASSERT_TRUE(wine.ok()) << ReadText(log);
  int n = 0;
  for (const Sample& s : Samples()) {
    const Family& f = FamilyOf(s);
    const fs::path text = dir / ("sample" + std::to_string(n) + ".txt");
    WriteFile(text, Typed(s));
    for (double wanted_px : {1.5, 2.0, 3.0, 4.0}) {
      // GDI takes whole pixels to the em.
      const long ppem = std::lround(wanted_px * 2000 / f.bar_units);
      const double module_px = static_cast<double>(ppem) * f.bar_units / 2000;
      const fs::path pgm = dir / ("sample" + std::to_string(n++) + ".pgm");
      ASSERT_EQ(wine({KAVREL_GDI_DRAW, WinPath(FontPath(f)), std::string(f.name), std::to_string(ppem), WinPath(text),
                      WinPath(pgm)}),
                0)
          << ReadText(log);
      ExpectReads(s, ReadPgm(pgm), module_px, s.name + " in GDI at " + std::to_string(ppem) + " ppem");
    }
  }
  DrawMatricesInGdi(wine, dir, log);
}

// ---------------------------------------------------------------------------
// Two-dimensional symbols: Data Matrix glyph lines set in Kavrel Matrix (on
// screens and in GDI) and Kavrel Matrix Print (in the PDF routes), read by
// zxing-cpp and libdmtx. Each picture is cut to its ink and given a white
// margin of a few modules first: ZXingReader 1.4 misses pixel-identical Data
// Matrix symbols depending on the margins round them.

struct MatrixSample {
  std::string name;
  std::string text;  // what the decoders read (GS1: the element strings, GS separated)
  std::string input;
  bool gs1 = false;
};

std::vector<MatrixSample> MatrixSamples() {
  return {
      {"Hello, World", "Hello, World", "Hello, World"},
      {"GS1",
       "010950110153000310ABC123\x1D"
       "17270101",
       "(01)09501101530003(10)ABC123(17)270101", true},
      {"digits", "0123456789012345678901234567890123456789", "0123456789012345678901234567890123456789"},
      {"mixed", "PART 4711/0815-REV.C lot a7 qty 12", "PART 4711/0815-REV.C lot a7 qty 12"},
      {"lower", "the quick brown fox jumps over the lazy dog", "the quick brown fox jumps over the lazy dog"},
  };
}

// The glyph lines of a sample, LF between them.
std::string MatrixLines(const MatrixSample& s) {
  const kavrel::EncodeResult r =
      kavrel::Encode(s.gs1 ? kavrel::Symbology::kGs1DataMatrix : kavrel::Symbology::kDataMatrix, s.input,
                     {.line_break = kavrel::LineBreak::kLf});
  EXPECT_TRUE(r.ok()) << r.refusal;
  return r.glyphs;
}

// The picture cut to its ink, with a white margin of `margin` pixels.
Picture InkWithMargin(const Picture& p, std::size_t margin) {
  std::size_t x0 = p.width, y0 = p.height, x1 = 0, y1 = 0;
  for (std::size_t y = 0; y < p.height; ++y)
    for (std::size_t x = 0; x < p.width; ++x)
      if (p.pixels[y * p.width + x] < 128)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
  Picture out;
  if (x1 == 0) return out;
  out.width = x1 - x0 + 2 * margin;
  out.height = y1 - y0 + 2 * margin;
  out.pixels.assign(out.width * out.height, 255);
  for (std::size_t y = y0; y < y1; ++y)
    std::copy(p.pixels.begin() + static_cast<std::ptrdiff_t>(y * p.width + x0),
              p.pixels.begin() + static_cast<std::ptrdiff_t>(y * p.width + x1),
              out.pixels.begin() + static_cast<std::ptrdiff_t>((y - y0 + margin) * out.width + margin));
  return out;
}

std::optional<std::string> DmtxRead(const Picture& b) { return kavrel::testing::DmtxRead(b, 10000); }

// Both decoders; libdmtx gives GS1's FNC1 in first position as nothing it
// can show, so it judges the other samples.
void ExpectMatrixReads(const MatrixSample& s, const Picture& raw, double module_px, const std::string& where) {
  SCOPED_TRACE(where);
  const Picture p = InkWithMargin(raw, static_cast<std::size_t>(std::lround(4 * module_px)));
  ASSERT_FALSE(p.pixels.empty()) << "nothing drawn";
  EXPECT_EQ(kavrel::decode::ZxingRead(p, ZXing::BarcodeFormat::DataMatrix), s.text) << "zxing-cpp";
  if (!s.gs1) {
    EXPECT_EQ(DmtxRead(p), s.text) << "libdmtx";
  }
}

TEST(MatrixEngines, HarfBuzzView) {
  const fs::path dir = WorkDir("matrix-harfbuzz");
  int n = 0;
  for (const MatrixSample& s : MatrixSamples()) {
    const fs::path text = dir / ("matrix" + std::to_string(n) + ".txt");
    WriteFile(text, MatrixLines(s));
    for (const char* funcs : {"ot", "ft"}) {
      for (int module_px : {2, 3, 4}) {
        const fs::path png = dir / ("matrix" + std::to_string(n++) + ".png");
        const fs::path log = dir / "hb-view.log";
        ASSERT_EQ(RunProgram({"hb-view", "--font-file=" + FontPath(MatrixFamily(false)).string(),
                              std::string("--font-funcs=") + funcs, "--font-size=" + std::to_string(4 * module_px),
                              "--margin=16", "--background=#FFFFFF", "--foreground=#000000",
                              "--text-file=" + text.string(), "--output-format=png", "--output-file=" + png.string()},
                             log),
                  0)
            << ReadText(log);
        ExpectMatrixReads(s, ReadPng(png), module_px,
                          s.name + " in hb-view (" + funcs + ") at " + std::to_string(module_px) + " px");
      }
    }
  }
}

// The glyph lines in a cell as LibreOffice stores them (a paragraph a line),
// wrap on, the row of optimal height, on a page the size of the symbol.
std::string MatrixSpreadsheet(const MatrixSample& s, const Family& f, double points) {
  std::vector<std::string> lines;
  std::istringstream in(MatrixLines(s));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const double width = Millimetres(static_cast<int>(lines.front().size()) * f.bar_units, points) + 6;
  const double height = Millimetres(static_cast<int>(lines.size()) * 2000, points) + 6;
  std::string paragraphs;
  for (const std::string& l : lines) paragraphs += "<text:p>" + l + "</text:p>";
  char styles[2048];
  std::snprintf(styles, sizeof styles,
                "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
                "style:column-width=\"%.2fmm\"/></style:style>\n"
                "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
                "style:use-optimal-row-height=\"true\"/></style:style>\n"
                "<style:style style:name=\"ce1\" style:family=\"table-cell\"><style:table-cell-properties "
                "fo:wrap-option=\"wrap\" style:vertical-align=\"top\" style:shrink-to-fit=\"false\"/>"
                "<style:text-properties style:font-name=\"%s\" fo:font-size=\"%.1fpt\"/></style:style>\n"
                "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"%.2fmm\" "
                "fo:page-height=\"%.2fmm\" fo:margin-top=\"4mm\" fo:margin-bottom=\"4mm\" fo:margin-left=\"4mm\" "
                "fo:margin-right=\"4mm\" style:print=\"\" style:scale-to=\"100%%\"/>"
                "<style:header-style/><style:footer-style/></style:page-layout>\n",
                width, std::string(f.name).c_str(), points, width + 12, height + 12);
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
             "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
             "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
             "<office:font-face-decls><style:font-face style:name=\"") +
         std::string(f.name) + "\" svg:font-family=\"&apos;" + std::string(f.name) +
         "&apos;\"/></office:font-face-decls>\n<office:automatic-styles>\n" + styles +
         "<style:style style:name=\"ta1\" style:family=\"table\" style:master-page-name=\"Kavrel\">"
         "<style:table-properties table:display=\"true\"/></style:style>\n"
         "</office:automatic-styles>\n<office:master-styles><style:master-page style:name=\"Kavrel\" "
         "style:page-layout-name=\"pm1\"><style:header style:display=\"false\"/><style:footer "
         "style:display=\"false\"/></style:master-page></office:master-styles>\n"
         "<office:body><office:spreadsheet><table:table table:name=\"Labels\" table:style-name=\"ta1\">"
         "<table:table-column table:style-name=\"co1\"/><table:table-row table:style-name=\"ro1\">"
         "<table:table-cell table:style-name=\"ce1\" office:value-type=\"string\">" +
         paragraphs +
         "</table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>\n"
         "</office:document>\n";
}

// Calc at sizes where it stacks the lines exactly (FONTS.md): 4 pt (a
// module of 1 pt) and 7.2 pt, in the print font; PDF rasterised at 300 and
// 600 dpi. One soffice run converts every sheet.
TEST(MatrixEngines, LibreOfficeCalc) {
  const fs::path dir = WorkDir("matrix-calc");
  const Family& f = MatrixFamily(true);
  struct Sheet {
    MatrixSample sample;
    double points;
    fs::path stem;
  };
  std::vector<Sheet> sheets;
  std::vector<std::string> argv = {"soffice",      "--headless",
                                   "--norestore",  "--nolockcheck",
                                   "--nodefault",  "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--convert-to", "pdf",
                                   "--outdir",     dir.string()};
  for (const MatrixSample& s : MatrixSamples()) {
    for (double points : {4.0, 7.2}) {
      const fs::path stem = dir / ("matrix" + std::to_string(sheets.size()));
      WriteFile(stem.string() + ".fods", MatrixSpreadsheet(s, f, points));
      argv.push_back(stem.string() + ".fods");
      sheets.push_back({s, points, stem});
    }
  }
  const fs::path log = dir / "soffice.log";
  ASSERT_EQ(RunProgram(argv, log, FontconfigEnv(dir), 300), 0) << ReadText(log);
  for (const Sheet& sh : sheets) {
    const fs::path pdf = sh.stem.string() + ".pdf";
    ExpectOnlyTheFontEmbedded(pdf, f, dir);
    for (int dpi : {300, 600}) {
      const fs::path out = sh.stem.string() + "-" + std::to_string(dpi);
      const fs::path plog = dir / "pdftoppm.log";
      ASSERT_EQ(
          RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdf.string(), out.string()}, plog),
          0)
          << ReadText(plog);
      ExpectMatrixReads(
          sh.sample, ReadPgm(out.string() + ".pgm"), sh.points / 4 / 72 * dpi,
          sh.sample.name + " in Calc at " + std::to_string(sh.points) + " pt, " + std::to_string(dpi) + " dpi");
    }
  }
}

// Chromium prints a page with the lines in a <pre> (line-height 1), the
// print font at 12 CSS pixels (9 pt: lines on whole CSS pixels), rasterised
// at 300 and 600 dpi.
TEST(MatrixEngines, ChromiumPrint) {
  const fs::path dir = WorkDir("matrix-chromium");
  const Family& f = MatrixFamily(true);
  fs::copy_file(FontPath(f), dir / f.file);
  constexpr double kPoints = 9;
  int n = 0;
  for (const MatrixSample& s : MatrixSamples()) {
    const std::string lines = MatrixLines(s);
    const std::size_t columns = lines.find('\n'),
                      rows = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')) + 1;
    char style[1024];
    std::snprintf(style, sizeof style,
                  "@font-face { font-family: \"%s\"; src: url(\"%s\") format(\"truetype\"); }\n"
                  "@page { size: %.2fmm %.2fmm; margin: 0; }\n"
                  "html, body { margin: 0; padding: 0; background: #fff; }\n"
                  "pre { font-family: \"%s\"; font-size: %.0fpt; line-height: 1; white-space: pre; margin: 4mm; "
                  "color: #000; font-kerning: none; letter-spacing: 0; }\n",
                  std::string(f.name).c_str(), std::string(f.file).c_str(),
                  Millimetres(static_cast<int>(columns) * f.bar_units, kPoints) + 12,
                  Millimetres(static_cast<int>(rows) * 2000, kPoints) + 12, std::string(f.name).c_str(), kPoints);
    const fs::path page = dir / ("matrix" + std::to_string(n) + ".html");
    const fs::path pdf = dir / ("matrix" + std::to_string(n++) + ".pdf");
    WriteFile(page, std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>\n") + style +
                        "</style></head><body><pre>" + lines + "</pre></body></html>\n");
    std::vector<std::string> argv = {"chromium",
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--allow-file-access-from-files",
                                     "--virtual-time-budget=5000",
                                     "--user-data-dir=" + (dir / "profile").string(),
                                     "--no-pdf-header-footer",
                                     "--print-to-pdf=" + pdf.string()};
    if (geteuid() == 0) argv.push_back("--no-sandbox");
    argv.push_back("file://" + page.string());
    const fs::path log = dir / "chromium.log";
    ASSERT_EQ(RunProgram(argv, log, {{"HOME", dir.string()}}, 120), 0) << ReadText(log);
    ExpectOnlyTheFontEmbedded(pdf, f, dir);
    for (int dpi : {300, 600}) {
      const fs::path out = dir / (pdf.stem().string() + "-" + std::to_string(dpi));
      const fs::path plog = dir / "pdftoppm.log";
      ASSERT_EQ(
          RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdf.string(), out.string()}, plog),
          0)
          << ReadText(plog);
      ExpectMatrixReads(s, ReadPgm(out.string() + ".pgm"), kPoints / 4 / 72 * dpi,
                        s.name + " in Chromium at " + std::to_string(dpi) + " dpi");
    }
  }
}

// GDI under wine: the lines one under the other at the font's line height,
// the exact font at whole pixels to the em (2, 3 and 4 pixels a module), Data
// Matrix and then QR Code. Run within Engines.WindowsGdiUnderWine, in its
// wine session: two sessions of one prefix at once stop each other's server.
void DrawMatricesInGdi(const Wine& wine, const fs::path& dir, const fs::path& log) {
  const Family& f = MatrixFamily(false);
  int n = 0;
  for (const MatrixSample& s : MatrixSamples()) {
    const fs::path text = dir / ("matrix" + std::to_string(n) + ".txt");
    WriteFile(text, MatrixLines(s));
    for (int module_px : {2, 3, 4}) {
      const fs::path pgm = dir / ("matrix" + std::to_string(n++) + ".pgm");
      ASSERT_EQ(wine({KAVREL_GDI_DRAW, WinPath(FontPath(f)), std::string(f.name), std::to_string(4 * module_px),
                      WinPath(text), WinPath(pgm)}),
                0)
          << ReadText(log);
      ExpectMatrixReads(s, ReadPgm(pgm), module_px, s.name + " in GDI at " + std::to_string(4 * module_px) + " ppem");
    }
  }
  // The QR Code symbols in Kavrel Matrix, in the same wine server (one
  // server at a time uses the prefix).
  const Family& m = MatrixFamily(false);
  n = 0;
  for (const QrSample& s : QrSamples()) {
    const fs::path qr_text = dir / ("qr" + std::to_string(n) + ".txt");
    WriteFile(qr_text, s.glyphs);
    for (int module_px : {2, 3}) {
      // A module is a quarter of the em: whole pixels at 4 ppem a pixel.
      const fs::path pgm = dir / ("qr" + std::to_string(n) + "-" + std::to_string(module_px) + ".pgm");
      ASSERT_EQ(wine({KAVREL_GDI_DRAW, WinPath(FontPath(m)), std::string(m.name), std::to_string(4 * module_px),
                      WinPath(qr_text), WinPath(pgm)}),
                0)
          << ReadText(log);
      ExpectQrReads(s, ReadPgm(pgm), s.text.substr(0, 20) + " in GDI at " + std::to_string(module_px) + " px");
    }
    ++n;
  }
}

}  // namespace

namespace {

// The Intelligent Mail barcode at the sizes users print it: 10.5 pt and the
// sizes `font-size imb` gives for 300 and 600 dpi, set by HarfBuzz and by
// LibreOffice Calc (PDF, rasterised by pdftoppm), read back by the tests'
// own reader, and measured inside USPS's ranges: 20 to 24 bars to the inch,
// bars 0.015 to 0.025 inch, full bars 0.125 to 0.165 inch, trackers 0.039 to
// 0.057 inch. Several codes: a few short samples can pass by luck.
struct ImbSetting {
  std::string code;  // tracking-routing
  double points;
  int dpi;
};

std::vector<ImbSetting> ImbSettings() {
  const std::vector<std::string> codes = {"01234567094987654321",           "01234567094987654321-01234",
                                          "01234567094987654321-012345678", "01234567094987654321-01234567891",
                                          "00270123456200800001-98765",     "94999999999999999999-99999999999"};
  const Family& f = *kavrel::font::FindFamily("imb");
  std::vector<ImbSetting> out;
  for (const std::string& c : codes) {
    out.push_back({c, 10.5, 300});
    out.push_back({c, 10.5, 600});
    out.push_back({c, kavrel::font::SizeFor(f, 300).points, 300});
    out.push_back({c, kavrel::font::SizeFor(f, 600).points, 600});
  }
  return out;
}

void ExpectImbReads(const ImbSetting& s, const Picture& p, const std::string& where) {
  SCOPED_TRACE(where);
  ASSERT_FALSE(p.pixels.empty()) << "no picture";
  const auto raster = kavrel::testing::ReadImbRaster(p.pixels.data(), p.width, p.height);
  ASSERT_TRUE(raster.has_value());
  const kavrel::testing::ImbReading r = kavrel::testing::ReadImbStates(raster->states);
  ASSERT_TRUE(r.ok()) << r.error << ": " << raster->states;
  EXPECT_EQ(r.tracking + (r.routing.empty() ? "" : "-" + r.routing), s.code);
  const kavrel::testing::ImbInches m = kavrel::testing::InInches(*raster, s.dpi);
  EXPECT_EQ(kavrel::testing::OutsideUspsRanges(m), "");
  std::printf("%s: %.2f bars to the inch, bars %.4f in, full %.4f in, ascenders %.4f in, trackers %.4f in\n",
              where.c_str(), 1 / m.pitch, m.bar_width, m.full, m.ascender, m.tracker);
}

TEST(Engines, ImbAtUspsSizes) {
  const Family& f = *kavrel::font::FindFamily("imb");
  const std::vector<ImbSetting> settings = ImbSettings();
  // HarfBuzz: the font size in pixels to the em at the resolution.
  {
    const fs::path dir = WorkDir("imb-harfbuzz");
    int n = 0;
    for (const ImbSetting& s : settings) {
      const fs::path text = dir / ("imb" + std::to_string(n) + ".txt");
      WriteFile(text, " " + kavrel::Imb(s.code).glyphs + " ");
      const fs::path png = dir / ("imb" + std::to_string(n++) + ".png");
      const fs::path log = dir / "hb-view.log";
      char font_size[32];
      std::snprintf(font_size, sizeof font_size, "--font-size=%.4f", s.points / 72 * s.dpi);
      ASSERT_EQ(RunProgram({"hb-view", "--font-file=" + FontPath(f).string(), font_size, "--margin=16",
                            "--background=#FFFFFF", "--foreground=#000000", "--text-file=" + text.string(),
                            "--output-format=png", "--output-file=" + png.string()},
                           log),
                0)
          << ReadText(log);
      ExpectImbReads(s, ReadPng(png),
                     s.code + " in hb-view at " + std::to_string(s.points) + " pt, " + std::to_string(s.dpi) + " dpi");
    }
  }
  // LibreOffice Calc: one sheet a code and size, all converted in one run.
  const fs::path dir = WorkDir("imb-calc");
  std::vector<std::string> argv = {"soffice",      "--headless",
                                   "--norestore",  "--nolockcheck",
                                   "--nodefault",  "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--convert-to", "pdf",
                                   "--outdir",     dir.string()};
  std::vector<std::pair<ImbSetting, fs::path>> sheets;
  for (std::size_t i = 0; i < settings.size(); i += 2) {  // 300 and 600 dpi rasterise the same PDF
    const ImbSetting& s = settings[i];
    const Sample sample{.name = s.code,
                        .family = "imb",
                        .glyphs = kavrel::Imb(s.code).glyphs,
                        .reader = Reader::kImb,
                        .zxing = "",
                        .zbar = s.code};
    const fs::path sheet = dir / ("imb" + std::to_string(i) + ".fods");
    WriteFile(sheet, Spreadsheet(sample, s.points));
    argv.push_back(sheet.string());
    sheets.push_back({s, dir / ("imb" + std::to_string(i) + ".pdf")});
  }
  const fs::path log = dir / "soffice.log";
  ASSERT_EQ(RunProgram(argv, log, FontconfigEnv(dir), 300), 0) << ReadText(log);
  for (const auto& [s, pdf] : sheets) {
    ExpectOnlyTheFontEmbedded(pdf, f, dir);
    for (int dpi : {300, 600}) {
      const fs::path stem = dir / (pdf.stem().string() + "-" + std::to_string(dpi));
      const fs::path raster_log = dir / "pdftoppm.log";
      ASSERT_EQ(RunProgram({"pdftoppm", "-r", std::to_string(dpi), "-gray", "-singlefile", pdf.string(), stem.string()},
                           raster_log),
                0)
          << ReadText(raster_log);
      ImbSetting at = s;
      at.dpi = dpi;
      ExpectImbReads(
          at, ReadPgm(stem.string() + ".pgm"),
          s.code + " in LibreOffice Calc at " + std::to_string(s.points) + " pt, " + std::to_string(dpi) + " dpi");
    }
  }
}

}  // namespace
