// SPDX-License-Identifier: Apache-2.0
// The tool's font commands as a user runs them: the fonts it writes are the
// library's bytes, its size table the library's sizes, and its mistakes say
// what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cli/tool.hpp"
#include "kavrel/font.hpp"

namespace {

namespace fs = std::filesystem;
using kavrel::testing::Kavrel;
using kavrel::testing::Outcome;

// The stream is opened in binary so that no byte is translated on the way in. A file that cannot
// be opened is no error here: the first iterator already equals the end iterator, and the result
// is an empty vector.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Braces still pick the constructor that takes a range, because stream iterators do not convert
  // to bytes and so cannot be read as a list of two elements.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test an empty folder of its own under the system's temporary folder and removes it
// afterwards. The tests of this fixture reuse fixed file names within that folder, so they count
// on starting empty.
class FontCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    dir_ = fs::temp_directory_path() / ("kavrel-font-cli-" + std::to_string(::getpid()));
    // Clears what a run that ended before TearDown may have left under the same process id. A
    // folder that does not exist is no error for remove_all.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Compares the folder written by --all with the fonts in KAVREL_FONT_DIR, file by file and byte by
// byte. The names come from the written folder, so the count at the end is needed to notice a
// family that was left out.
TEST_F(FontCli, AllWritesTheSixFontsTheBuildWrites) {
  // The test does not create this subfolder. The command has to, or the directory_iterator below
  // throws.
  const fs::path out = dir_ / "fonts";
  const Outcome r = Kavrel("font --all " + out.string());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    ++files;
    // A written file whose name is unknown in KAVREL_FONT_DIR is compared with an empty vector, so
    // it fails as soon as it holds a byte.
    EXPECT_EQ(ReadFile(entry.path()), ReadFile(fs::path(KAVREL_FONT_DIR) / entry.path().filename()))
        << entry.path().filename();
  }
  EXPECT_EQ(files, kavrel::font::Families().size());
}

// Runs the command once per case and asks the library for the same font directly; the two must
// agree byte for byte. The case's family is the library's key, while args may name the font by
// key, by full name in quotes, by file name or by a symbology it draws, as upca does for eanupc.
TEST_F(FontCli, OneFontWithThePrintersOptions) {
  struct Case {
    std::string args;
    const char* family;
    kavrel::font::FontOptions options;
  };
  // Options left out of a case keep the library's defaults. wide_halves counts halves of a module,
  // so --wide 2.5 is expected as 5 and --wide 2 as 4. Values are given both as "--reduce 12" and
  // as "--reduce=30", to cover the two spellings.
  const Case cases[] = {
      {.args = "font code128", .family = "code128", .options = {}},
      {.args = "font 'Kavrel EAN UPC'", .family = "eanupc", .options = {}},
      {.args = "font upca --reduce 12", .family = "eanupc", .options = {.reduce_percent = 12}},
      {.args = "font KavrelITF.ttf --reduce=30 --height 20",
       .family = "itf",
       .options = {.reduce_percent = 30, .height_modules = 20}},
      {.args = "font postnet --reduce 5", .family = "postnet", .options = {.reduce_percent = 5}},
      {.args = "font code39 --wide 2.5", .family = "code39", .options = {.wide_halves = 5}},
      {.args = "font itf14 --wide 2 --reduce 3", .family = "itf14", .options = {.reduce_percent = 3, .wide_halves = 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path file = dir_ / "one.ttf";
    const Outcome r = Kavrel(c.args + " -o " + file.string());
    ASSERT_EQ(r.status, 0);
    // The result of FindFamily is dereferenced unchecked, so a new case must name a family the
    // library knows.
    EXPECT_EQ(ReadFile(file), kavrel::font::BuildFont(*kavrel::font::FindFamily(c.family), c.options));
    // The cases share one file name. Without the removal, a command that wrote nothing could be
    // compared with the font of the case before.
    fs::remove(file);
  }
}

// A reduction in dots: the font of the library, and the size it is made for
// on standard output.
TEST_F(FontCli, ReductionInDotsSaysTheSizeItIsFor) {
  struct Case {
    std::string args;
    const char* family;
    kavrel::font::FontOptions options;
    std::string out;
    bool note = false;  // bars of half a module or less are said on standard error
  };
  // The sizes follow from whole dots. At 203 dpi a module of 2 dots is 2 × 25.4 / 203 = 0.2502 mm;
  // Code 128 has 0.254 mm at 36 pt, which gives 35.47 pt. One dot off a module of 2 is half of it,
  // so that case expects the note; one dot off 3, at 300 dpi, is a third and expects none.
  const Case cases[] = {
      {.args = "font code128 --reduce-dots 1 --dpi 203",
       .family = "code128",
       .options = {.reduce_dots = 1, .dpi = 203},
       .out = "35.47 pt: bars 1 dot narrower at 203 dpi, a module of 2 dots (0.2502 mm), in Kavrel Code 128 D1 203\n",
       .note = true},
      {.args = "font code128 --reduce-dots 1 --dpi 300",
       .family = "code128",
       .options = {.reduce_dots = 1, .dpi = 300},
       .out = "36 pt: bars 1 dot narrower at 300 dpi, a module of 3 dots (0.254 mm), in Kavrel Code 128 D1 300\n"},
      {.args = "font gs1-128 --dpi=203 --reduce-dots=1 --x-dim 0.375 --height 30",
       .family = "code128",
       .options = {.height_modules = 30, .reduce_dots = 1, .dpi = 203, .module_mm = 0.375},
       .out = "53.2 pt: bars 1 dot narrower at 203 dpi, a module of 3 dots (0.3754 mm), in Kavrel Code 128 D1 203 "
              "X0.375 H30\n"},
      {.args = "font ean13 --reduce-dots 2 --dpi 600 --woff2",
       .family = "eanupc",
       .options = {.reduce_dots = 2, .dpi = 600},
       .out = "60 pt: bars 2 dots narrower at 600 dpi, a module of 8 dots (0.3387 mm), in Kavrel EAN UPC D2 600\n"},
      {.args = "font postnet --reduce-dots 1 --dpi 203",
       .family = "postnet",
       .options = {.reduce_dots = 1, .dpi = 203},
       .out = "11.82 pt: bars 1 dot narrower at 203 dpi, bars of 4 dots (0.5005 mm), in Kavrel POSTNET D1 203\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path file = dir_ / "one.ttf";
    const std::string err = (dir_ / "err.txt").string();
    // Standard error goes to a file of its own, so the size line in r.out can be compared whole
    // while the note is looked for separately.
    const Outcome r = Kavrel(c.args + " -o " + file.string(), "", err);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    std::ifstream in(err);
    const std::string message{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Checked in both directions: the note must appear where the case expects it and must be
    // absent elsewhere.
    EXPECT_EQ(message.find("half a module or less") != std::string::npos, c.note) << message;
    // With --woff2 the bytes are not compared with those of BuildFont; that case checks the size
    // line and that a file was written.
    if (c.args.find("--woff2") == std::string::npos)
      EXPECT_EQ(ReadFile(file), kavrel::font::BuildFont(*kavrel::font::FindFamily(c.family), c.options));
    else
      EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
  }
}

// Each case must end with its exit status, say the given words on standard error and leave no font
// behind. The words are fragments, so the rest of a message can change without breaking the test.
TEST_F(FontCli, MistakesAreUsageErrors) {
  const std::string file = (dir_ / "x.ttf").string();
  struct Case {
    std::string args;
    int status;
    std::string says;  // in the message on standard error
  };
  // Status 2 stands for a mistake in the arguments; the one case with 3 has correct arguments but
  // an output path in a folder that was never made. Some values lie just past a limit: --reduce 31
  // fails where 30 is accepted above, and --reduce-dots 3 at 300 dpi would use up a Code 128
  // module of 3 dots.
  const Case cases[] = {
      {.args = "font nosuch -o " + file, .status = 2, .says = "no font is called 'nosuch'"},
      {.args = "font code39", .status = 2, .says = "-o FILE"},
      {.args = "font -o " + file, .status = 2, .says = "a NAME is needed"},
      {.args = "font code39 --all " + dir_.string(), .status = 2, .says = "not both"},
      {.args = "font --all", .status = 2, .says = "--all takes a folder name"},
      {.args = "font code39 --reduce 31 -o " + file, .status = 2, .says = "--reduce"},
      {.args = "font code128 --wide 2 -o " + file, .status = 2, .says = "wide elements"},
      {.args = "font code39 --wide 2.25 -o " + file, .status = 2, .says = "2, 2.5 or 3"},
      {.args = "font --all " + file + "-dir --wide 2", .status = 2, .says = "one font"},
      {.args = "font postnet --height 10 -o " + file, .status = 2, .says = "POSTNET"},
      {.args = "font code39 --svg a.svg -o " + file, .status = 2, .says = "unknown option '--svg'"},
      {.args = "font code39 -o " + (dir_ / "no" / "such" / "x.ttf").string(), .status = 3, .says = "x.ttf"},
      {.args = "font code128 --reduce-dots 3 --dpi 300 -o " + file, .status = 2, .says = "no width; at most 2"},
      {.args = "font code128 --reduce-dots 1 -o " + file, .status = 2, .says = "needs the printer's --dpi"},
      {.args = "font code128 --dpi 300 -o " + file, .status = 2, .says = "are for --reduce-dots"},
      {.args = "font code128 --x-dim 0.3 -o " + file, .status = 2, .says = "are for --reduce-dots"},
      {.args = "font code128 --reduce-dots 1 --dpi 300 --reduce 5 -o " + file, .status = 2, .says = "not both"},
      {.args = "font code128 --reduce-dots 1 --dpi 300 --x-dim 3mm -o " + file, .status = 2, .says = "millimetres"},
      {.args = "font --all " + file + "-dir --reduce-dots 1 --dpi 300", .status = 2, .says = "one font"},
      {.args = "font imb --reduce-dots 1 --dpi 300 -o " + file, .status = 2, .says = "Intelligent Mail"},
      {.args = "font-size nosuch", .status = 2, .says = "no font draws 'nosuch'"},
      {.args = "font-size code128 --x-dim 0.2mm", .status = 2, .says = "--x-dim takes millimetres"},
      {.args = "font-size code128 --module 0.2mm", .status = 2, .says = "--x-dim takes millimetres"},
      {.args = "font-size code128 --dpi 20", .status = 2, .says = "--dpi"},
      {.args = "font-size code128 --engine word", .status = 2, .says = "libreoffice, browser or windows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string err = (dir_ / "err.txt").string();
    const Outcome r = Kavrel(c.args, "", err);
    // An EXPECT rather than an ASSERT, so that a wrong status still lets the message be checked
    // and printed.
    EXPECT_EQ(r.status, c.status);
    std::ifstream in(err);
    const std::string message{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // The path is shared by the cases and not cleared between them, so a file written by one would
    // make the later ones fail too.
    EXPECT_FALSE(fs::exists(file));
  }
}

// The size table: whole dots nearest the X-dimension asked for the pixel
// engines, LibreOffice's own size where it differs, and a warning (status 1)
// for an X-dimension the symbology does not allow.
TEST(FontSizeCli, PointsForWholeDots) {
  struct Case {
    std::string args;
    std::string out;
    int status;
  };
  // The fields are set by position: arguments, output, status. At 300 dpi 3 dots are exactly 0.254
  // mm, which Code 128 has at 36 pt; LibreOffice's 35 pt gives 0.254 × 35 / 36 = 0.2469 mm, 2.78 %
  // narrower. For imb the dots count a bar with its space, so 14 dots at 300 dpi make 300 / 14 =
  // 21.43 bars to the inch.
  const Case cases[] = {
      {"font-size code128 --dpi 300",
       "36 pt: a module of 0.254 mm, 3 dots at 300 dpi, in Kavrel Code 128 (asked 0.254 mm) for browsers and Windows\n"
       "35 pt in LibreOffice and Word-like engines: a module of 0.2469 mm, 2.92 dots at 300 dpi, in Kavrel Code 128 "
       "(asked 0.254 mm, 2.78 % narrower); LibreOffice moves the glyphs at 36 pt\n",
       0},
      {"font-size code39 --dpi 600 --engine windows",
       "36 pt: a module of 0.254 mm, 6 dots at 600 dpi, in Kavrel Code 39 (asked 0.254 mm)\n", 0},
      {"font-size i2of5 --dpi 203 --engine browser",
       "35.47 pt: a module of 0.2502 mm, 2 dots at 203 dpi, in Kavrel ITF (asked 0.254 mm)\n", 0},
      {"font-size ean13 --dpi 300 --engine libreoffice",
       "56.25 pt: a module of 0.3175 mm, 3.75 dots at 300 dpi, in Kavrel EAN UPC (asked 0.33 mm, 3.79 % narrower); "
       "LibreOffice moves the glyphs at 60 pt\n",
       0},
      // One line where one size serves every engine.
      {"font-size code128 --dpi 600 --x-dim 0.21",
       "30 pt: a module of 0.2117 mm, 5 dots at 600 dpi, in Kavrel Code 128 (asked 0.21 mm)\n", 0},
      {"font-size upca --dpi 600 --x-dim 0.33 --engine windows",
       "60 pt: a module of 0.3387 mm, 8 dots at 600 dpi, in Kavrel EAN UPC (asked 0.33 mm)\n", 0},
      {"font-size upca --dpi 600 --module 0.33 --engine windows",
       "60 pt: a module of 0.3387 mm, 8 dots at 600 dpi, in Kavrel EAN UPC (asked 0.33 mm)\n", 0},
      // Commands without a row of their own: the font their descriptor names.
      {"font-size issn --dpi 300 --engine windows",
       "60 pt: a module of 0.3387 mm, 4 dots at 300 dpi, in Kavrel EAN UPC (asked 0.33 mm)\n", 0},
      {"font-size postnet --dpi 300",
       "12 pt: bars of 0.508 mm, 6 dots at 300 dpi, in Kavrel POSTNET (asked 0.508 mm)\n", 0},
      {"font-size imb --dpi 300",
       "10.72 pt: 14 dots a bar and its space at 300 dpi, 21.43 bars to the inch, bars of 0.5218 mm, in Kavrel IMb\n",
       0},
      {"font-size imb --dpi 600",
       "10.33 pt: 27 dots a bar and its space at 600 dpi, 22.22 bars to the inch, bars of 0.5031 mm, in Kavrel IMb\n",
       0},
      {"font-size imb --dpi 50",
       "9.19 pt: 2 dots a bar and its space at 50 dpi, 25 bars to the inch, bars of 0.4472 mm, in Kavrel IMb\n", 1},
      {"font-size code128 --dpi 300 --x-dim 0.17 --engine windows",
       "36 pt: a module of 0.254 mm, 3 dots at 300 dpi, in Kavrel Code 128 (asked 0.17 mm)\n", 1},
      {"font-size code128 --dpi 300 --x-dim 0.17 --engine libreoffice",
       "30 pt: a module of 0.2117 mm, 2.5 dots at 300 dpi, in Kavrel Code 128 (asked 0.17 mm, 24.51 % wider); "
       "LibreOffice moves the glyphs at 36 pt\n",
       1},
      {"font-size ean8 --dpi 300 --module 0.7 --engine windows",
       "105 pt: a module of 0.5927 mm, 7 dots at 300 dpi, in Kavrel EAN UPC (asked 0.7 mm)\n", 1},
      {"font-size codabar --dpi 300 --module 0.1 --engine windows",
       "12 pt: a module of 0.0847 mm, 1 dot at 300 dpi, in Kavrel Codabar (asked 0.1 mm)\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Kavrel(c.args);
    // The whole output is compared, line ends and rounding included. Cases with status 1 still
    // expect the size on standard output, so a warning does not replace the answer.
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, c.status);
  }
}

}  // namespace
