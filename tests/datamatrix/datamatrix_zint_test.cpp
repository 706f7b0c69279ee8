// SPDX-License-Identifier: Apache-2.0
// Data Matrix against zint (`zint -b 71 --dump`), an independent encoder:
// never a larger symbol than zint's for the same text over a corpus of mixed
// texts, square and with rectangles, GS1 too; and module for module the same
// symbol where both must write the same codewords (digits in every size).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "datamatrix/datamatrix_tables.hpp"
#include "kavrel/datamatrix.hpp"
#include "peers/zint.hpp"
#include "support/temp_dir.hpp"

namespace {

using kavrel::peers::ShellQuote;
using kavrel::peers::ZintDump;

// The data codewords of a size, by its rows and columns.
std::size_t CapacityOf(std::size_t rows, std::size_t columns) {
  // Linear search of the size table. A shape it does not list gives 0, which the callers assert
  // against before they compare capacities.
  for (const auto& s : kavrel::datamatrix::kSizes)
    if (s.rows == rows && s.columns == columns) return s.data;
  return 0;
}

// zint's symbol: its rows, its columns (the bottom row is solid) and capacity.
struct ZintSymbol {
  std::size_t rows = 0, columns = 0, capacity = 0;
};
std::optional<ZintSymbol> Zint(const std::string& args) {
  const auto dump = ZintDump("--barcode=71 --esc " + args);
  if (!dump) return std::nullopt;
  // The dump drops the light modules at the end of each row, so most rows can be shorter than the
  // symbol. The last row is solid and keeps its full length, so the width is taken from there.
  ZintSymbol z{dump->size(), dump->back().size(), 0};
  z.capacity = CapacityOf(z.rows, z.columns);
  return z;
}

// zint's --esc form of a text: \\ and \xNN for what the shell cannot carry.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    // Without the cast a byte from 128 up could be negative: it would pass for a control character
    // and print with extra leading F digits. As unsigned, 0xC3 becomes the four characters \xC3.
    const auto c = static_cast<unsigned char>(ch);
    char buf[8];
    // With --esc a backslash starts an escape, so a literal one has to be doubled.
    if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c >= 127 || c == '\'') {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  return out;
}

// Sixteen fixed texts, then 44 generated ones. The fixed ones must stay first and stay sixteen,
// because NeverMoreCodewords takes them by position.
std::vector<std::string> Corpus() {
  std::vector<std::string> texts = {
      "Hello, World",
      "https://www.example.com/product?id=12345&lot=A7",
      "PART-4711-0815/REV.C",
      "The quick brown fox jumps over the lazy dog",
      "THE QUICK BROWN FOX 0123456789",
      "123456789012345678901234567890",
      "A1B2C3D4E5F6G7H8I9J0",
      "ISO/IEC 16022:2006",
      "X12*DATA>SEGMENT*123\r",
      "EDIFACT:UNB+UNOA:3+SENDER",
      "lower case text with spaces and digits 2026",
      "M\xC3\xBCnchen \xE2\x82\xAC 42",
      "\x01\x02\x03\x04\x05\x06",
      "[)>\x1E"
      "06\x1DP12345\x1DQ10\x1E\x04",
      "ABCdefGHIjklMNOpqrSTUvwxYZ",
      "00000000000000000000000000000000000000001",
  };
  // A fixed seed, and plain remainders instead of the library's distributions, give the same texts
  // on every run and platform, so a failure can be repeated.
  std::mt19937 rng(71);
  const std::string classes[] = {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ", "abcdefghijklmnopqrstuvwxyz ",
                                 ".-/:+ABCXYZ019"};
  for (int i = 0; i < 44; ++i) {
    std::string t;
    // 3 to 42 characters for the first 30 texts, 3 to 402 for the last 14.
    const std::size_t n = 3 + rng() % (i < 30 ? 40 : 400);
    for (std::size_t k = 0; k < n; ++k) {
      // The divisor is drawn anew for each character, so the class changes at irregular points.
      // With i = 0 and k = 8, a divisor of 9 gives class 0 (digits) and a divisor of 4 gives class
      // 2 (lower case). The first character is of class i % 4.
      const std::string& c = classes[(k / (1 + rng() % 9) + static_cast<std::size_t>(i)) % 4];
      t += c[rng() % c.size()];
    }
    texts.push_back(t);
  }
  return texts;
}

TEST(DataMatrixZint, NeverALargerSymbol) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  int smaller = 0, same = 0;
  for (const std::string& text : Corpus()) {
    for (bool rect : {false, true}) {
      SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(text) << (rect ? " with rectangles" : ""));
      const kavrel::DataMatrixSymbol ours = kavrel::EncodeDataMatrix(text, {.rectangular = rect});
      ASSERT_TRUE(ours.ok()) << ours.refusal;
      // --square is left out exactly when our side may use rectangles, so that both encoders
      // choose under the same condition.
      const auto theirs =
          Zint(std::string(rect ? "--binary " : "--binary --square ") + "-d " + ShellQuote(Escaped(text)));
      ASSERT_TRUE(theirs && theirs->capacity > 0);
      EXPECT_LE(ours.capacity, theirs->capacity)
          << ours.rows << "x" << ours.columns << " against zint's " << theirs->rows << "x" << theirs->columns;
      (ours.capacity < theirs->capacity ? smaller : same) += 1;
    }
  }
  // The tally is only printed; the expectations in the loop decide the test.
  std::printf("Data Matrix against zint: %d symbols smaller, %d the same size\n", smaller, same);
}

// The data codewords of zint's symbol, read back by dmtxread (--codewords),
// without the padding (129, then the pads of the 253-state algorithm).
std::optional<std::size_t> ZintDataCodewords(const std::string& args, const std::string& png) {
  if (kavrel::testing::Shell("zint --barcode=71 --esc --scale=4 --quietzones -o " + png + " " + args +
                             " >/dev/null 2>&1")
          .status != 0)
    return std::nullopt;
  // The exit status is not looked at: a failed read shows as output without codewords, which
  // returns nullopt below.
  const kavrel::testing::Outcome r = kavrel::testing::Shell("dmtxread --codewords " + png + " 2>/dev/null");
  std::vector<unsigned> data;
  // Each data codeword follows a "d:" mark. Three characters are enough for a value up to 255, and
  // stoul stops at the first one that is not a digit.
  for (std::size_t at = r.out.find("d:"); at != std::string::npos; at = r.out.find("d:", at + 2))
    data.push_back(static_cast<unsigned>(std::stoul(r.out.substr(at + 2, 3))));
  if (data.empty()) return std::nullopt;
  // True if everything from index n on is padding. An n at the end counts as true, for a symbol
  // filled exactly, and this also guarantees that the search below stops.
  const auto pads_from = [&](std::size_t n) {
    if (n == data.size()) return true;
    if (data[n] != 129) return false;
    for (std::size_t k = n + 1; k < data.size(); ++k) {
      // The pad depends on its position counted from 1, hence k + 1. At k = 1 it is 129 + 45 + 1 =
      // 175; at k = 2 it is 129 + 194 + 1 = 324, which wraps to 70.
      unsigned v = 129 + 149 * static_cast<unsigned>(k + 1) % 253 + 1;
      if (v > 254) v -= 254;
      if (data[k] != v) return false;
    }
    return true;
  };
  // Searching upwards finds the longest tail that is all padding, and n is then the number of
  // codewords before it.
  std::size_t n = 0;
  while (!pads_from(n)) ++n;
  return n;
}

// Never more data codewords than zint's, texts of every scheme and GS1.
TEST(DataMatrixZint, NeverMoreCodewords) {
  if (!kavrel::peers::ZintAvailable() || kavrel::testing::Shell("command -v dmtxread >/dev/null").status != 0)
    GTEST_SKIP() << "zint or dmtxread is not installed";
  kavrel::testing::TempDir dir("kavrel-datamatrix-zint");
  const std::string png = dir.Path("z.png");
  const std::vector<std::string> corpus = Corpus();
  // Just the fixed texts of the corpus, without the random ones.
  std::vector<std::string> texts(corpus.begin(), corpus.begin() + 16);
  texts.push_back("EDIFACT:UNB+UNOA:3+SENDER");
  texts.push_back("wo j607a100C/Z/J1XBb1");
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const kavrel::DataMatrixSymbol ours = kavrel::EncodeDataMatrix(text);
    // Our codewords come without padding, so zint's must be stripped of theirs for the counts to
    // compare. Each call overwrites the same picture.
    const std::optional<std::size_t> theirs =
        ZintDataCodewords("--binary --square -d " + ShellQuote(Escaped(text)), png);
    ASSERT_TRUE(theirs);
    EXPECT_LE(ours.codewords.size(), *theirs);
  }
  for (const char* text : {"(01)09501101530003(17)270101(10)ABC123", "(01)09501101530003(10)ABC123(17)270101",
                           "(01)09501101530003(21)ABCDEFGHIJKLMNOPQRST"}) {
    SCOPED_TRACE(text);
    std::string square = text;
    // zint's --gs1 takes application identifiers in square brackets, our encoder in parentheses:
    // (01) becomes [01].
    for (char& c : square) c = c == '(' ? '[' : c == ')' ? ']' : c;
    const std::optional<std::size_t> theirs = ZintDataCodewords("--square --gs1 -d " + ShellQuote(square), png);
    ASSERT_TRUE(theirs);
    EXPECT_LE(kavrel::EncodeGs1DataMatrix(text).codewords.size(), *theirs);
  }
}

TEST(DataMatrixZint, Gs1NeverALargerSymbol) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  const char* texts[] = {
      "(01)09501101530003(17)270101(10)ABC123",
      "(01)09501101530003(10)ABC123(17)270101",
      "(01)09501101530003(21)ABCDEFGHIJKLMNOPQRST",
      "(00)106141411234567897",
      "(01)09501101530003(3103)000189",
      "(01)09501101530003(17)270101(10)abc-123/x(21)1234567890",
      "(414)9501101530003(254)A1",
      "(8004)9501101530003ABCD",
      "(01)09501101530003(11)260101(21)SN0001(240)PART42",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const kavrel::DataMatrixSymbol ours = kavrel::EncodeGs1DataMatrix(text);
    ASSERT_TRUE(ours.ok()) << ours.refusal;
    std::string square = text;
    for (char& c : square) c = c == '(' ? '[' : c == ')' ? ']' : c;
    const auto theirs = Zint("--square --gs1 -d " + ShellQuote(square));
    ASSERT_TRUE(theirs && theirs->capacity > 0);
    EXPECT_LE(ours.capacity, theirs->capacity);
  }
}

// Digits are written as digit pairs by any encoder: the same codewords, so
// the same modules in every size zint draws as ISO/IEC 16022 and 21471 do.
TEST(DataMatrixZint, TheSameModulesInEverySize) {
  if (!kavrel::peers::ZintAvailable()) GTEST_SKIP() << "zint is not installed";
  // "1234" is two codewords, 142 and 164, so it fits even 10x10, which holds 3. In the larger
  // sizes the comparison covers the padding and the error correction as well.
  for (int version = 1; version <= 48; ++version) {
    const auto dump = ZintDump("--barcode=71 --vers=" + std::to_string(version) + " -d 1234");
    ASSERT_TRUE(dump);
    const std::size_t rows = dump->size(), columns = dump->back().size();
    SCOPED_TRACE(::testing::Message() << rows << "x" << columns);
    // The size is forced to what zint drew, so the test needs no table from version numbers to
    // sizes.
    const kavrel::DataMatrixSymbol s =
        kavrel::EncodeDataMatrix("1234", {.rows = static_cast<int>(rows), .columns = static_cast<int>(columns)});
    ASSERT_TRUE(s.ok()) << s.refusal;
    for (std::size_t y = 0; y < rows; ++y) {
      std::string row;
      for (std::size_t x = 0; x < columns; ++x) row += s.matrix.dark(x, y) ? '1' : '0';
      // Trims the row as the dump does. For a row with no dark module, find_last_not_of gives
      // npos, npos + 1 is 0, and the whole row is erased.
      row.erase(row.find_last_not_of('0') + 1);
      EXPECT_EQ(row, (*dump)[y]) << "row " << y;
    }
  }
}

}  // namespace
