// Real decoders read the glyph strings back. Each glyph is drawn with the bar
// pattern that the barcode font gives it (the guard and number-set patterns of
// EAN/UPC, typed here from the symbology's own tables), the picture goes to a
// file, and two independent readers, ZXingReader (zxing-cpp-tools) and zbarimg
// (zbar-tools), decode it: they check the guards, the parity, the check digit
// and, for UPC-E, the zero expansion on their own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kavrel/upcean.hpp"
#include "upcean/upcean_tables.hpp"

namespace {

namespace fs = std::filesystem;

// Number set A of EAN/UPC, digits 0 to 9, "1" a bar module. Set C is set A
// with bars and spaces swapped; set B is set C read backwards.
constexpr std::array<std::string_view, 10> kNumberSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                          "0110001", "0101111", "0111011", "0110111", "0001011"};

std::string NumberSetC(int d) {
  std::string p(kNumberSetA[static_cast<std::size_t>(d)]);
  for (char& m : p) m = m == '1' ? '0' : '1';
  return p;
}

std::string NumberSetB(int d) {
  const std::string c = NumberSetC(d);
  return {c.rbegin(), c.rend()};
}

// The bar pattern the font draws for one glyph.
std::string Modules(char glyph) {
  switch (glyph) {
    case '.': return "101";
    case '/': return "01010";
    case '-': return "010101";
    default: break;
  }
  if (glyph >= '0' && glyph <= '9') return std::string(kNumberSetA[static_cast<std::size_t>(glyph - '0')]);
  if (glyph >= ':' && glyph <= 'C') return NumberSetC(glyph - ':');
  if (glyph >= 'D' && glyph <= 'M') return NumberSetB(glyph - 'D');
  ADD_FAILURE() << "not a UPC/EAN glyph: " << int{glyph};
  return "";
}

// Writes the glyph string as a grey-map picture with quiet zones.
void WritePicture(const fs::path& file, std::string_view glyphs) {
  constexpr int kQuiet = 11, kModulePixels = 2, kHeight = 40;
  std::string modules(kQuiet, '0');
  for (char g : glyphs) modules += Modules(g);
  modules += std::string(kQuiet, '0');
  std::string row;
  for (char m : modules) row.append(kModulePixels, m == '1' ? '\0' : '\xFF');
  std::ofstream out(file, std::ios::binary);
  out << "P5\n" << row.size() << ' ' << kHeight << "\n255\n";
  for (int y = 0; y < kHeight; ++y) out << row;
}

std::string RunCommand(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf;
  std::size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
  pclose(p);
  return out;
}

bool HaveTool(const char* name) { return RunCommand(std::string("command -v ") + name + " 2>/dev/null").size() > 0; }

// A directory of pictures for one test, removed afterwards.
class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kavrel-upcean-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // Draws every glyph string, has ZXingReader read them all, and returns
  // what it read from each: "FORMAT TEXT", or "" where it read nothing.
  std::vector<std::string> ZXingRead(const std::vector<std::string>& glyph_strings, std::string_view format) {
    std::string cmd = "ZXingReader -1 -format " + std::string(format);
    for (std::size_t i = 0; i < glyph_strings.size(); ++i) {
      WritePicture(Picture(i), glyph_strings[i]);
      cmd += ' ';
      cmd += Picture(i).string();
    }
    std::map<std::string, std::string> by_file;
    std::istringstream lines(RunCommand(cmd + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
      const auto space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string rest = line.substr(space + 1);
      std::erase(rest, '"');
      by_file[line.substr(0, space)] = rest;
    }
    std::vector<std::string> read;
    for (std::size_t i = 0; i < glyph_strings.size(); ++i) read.push_back(by_file[Picture(i).string()]);
    return read;
  }

  // zbarimg, one picture at a time: "TYPE:DIGITS", or "" where it read nothing.
  std::string ZbarRead(std::string_view glyphs) {
    const fs::path file = dir_ / "zbar.pgm";
    WritePicture(file, glyphs);
    std::string out = RunCommand("zbarimg -q " + file.string() + " 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  fs::path Picture(std::size_t i) const {
    std::string name = std::to_string(i);
    name += ".pgm";
    return dir_ / name;
  }

  fs::path dir_;
};

std::vector<std::string> RandomDigitTexts(std::size_t length, std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> digit('0', '9');
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) {
    std::string t(length, '0');
    for (char& ch : t) ch = static_cast<char>(digit(rng));
    texts.push_back(t);
  }
  return texts;
}

struct Symbology {
  std::string_view name;
  std::string_view zxing_format;
  std::string (*encode)(std::string_view);
  std::size_t length;
  std::vector<std::string> examples;
  // What ZXing reports for a text: the digits before the check digit.
  std::string (*data_read)(const std::string& text);
};

const Symbology kSymbologies[] = {
    {"UPC-A", "UPC-A", kavrel::UpcA, 11, {"03600029145", "00000000000", "12345678901"},
     [](const std::string& t) { return t; }},
    {"EAN-8", "EAN-8", kavrel::Ean8, 7, {"9638507", "0000000"}, [](const std::string& t) { return t; }},
    {"EAN-13", "EAN-13", kavrel::Ean13, 12, {"400638133393", "590123412345", "003600029145"},
     [](const std::string& t) { return t; }},
    // UPC-E is read as its number system "0", the six digits and the check digit.
    {"UPC-E", "UPC-E", kavrel::UpcE, 6, {"425261", "123456", "123453", "123454", "000000", "999999"},
     [](const std::string& t) { return "0" + t; }},
};

TEST_F(DecodeTest, ZXingReadsEverySymbology) {
  if (!HaveTool("ZXingReader")) GTEST_SKIP() << "ZXingReader (zxing-cpp-tools) is not installed";
  unsigned seed = 1;
  for (const Symbology& s : kSymbologies) {
    SCOPED_TRACE(s.name);
    std::vector<std::string> texts = s.examples;
    for (const std::string& t : RandomDigitTexts(s.length, 40, seed++)) texts.push_back(t);
    std::vector<std::string> glyphs;
    for (const std::string& t : texts) glyphs.push_back(s.encode(t));
    const std::vector<std::string> read = ZXingRead(glyphs, s.zxing_format);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string data = s.data_read(texts[i]);
      const std::string expected_prefix = std::string(s.name) + " " + data;
      // The reader checked the check digit; it must be the one Kavrel drew.
      EXPECT_EQ(read[i].substr(0, expected_prefix.size()), expected_prefix) << texts[i] << " -> " << glyphs[i];
      EXPECT_EQ(read[i].size(), expected_prefix.size() + 1) << texts[i] << " read as " << read[i];
    }
  }
}

// zbar reads a UPC-E symbol as the EAN-13 number of its expansion: "0", the
// 11 digits of the UPC-A number and the check digit.
TEST_F(DecodeTest, ZbarReadsUpcEAsItsExpansion) {
  if (!HaveTool("zbarimg")) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
  std::vector<std::string> texts = {"425261", "123450", "123452", "123453", "123454", "123455", "999999"};
  for (const std::string& t : RandomDigitTexts(6, 12, 99)) texts.push_back(t);
  for (const std::string& t : texts) {
    const std::string glyphs = kavrel::UpcE(t);
    const std::string read = ZbarRead(glyphs);
    const kavrel::upcean::UpcEExpansion e = kavrel::upcean::UpcEExpand(t);
    const std::string expected_prefix = "EAN-13:0" + std::string(kavrel::upcean::View(e));
    EXPECT_EQ(read.substr(0, expected_prefix.size()), expected_prefix) << t << " -> " << glyphs;
    EXPECT_EQ(read.size(), expected_prefix.size() + 1) << t << " read as " << read;
  }
}

}  // namespace
