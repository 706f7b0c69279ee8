// SPDX-License-Identifier: Apache-2.0
// The texts the benchmarks encode, made from a fixed seed so that every run
// and every machine sees the same ones: what hosts typically send each export.
#ifndef KAVREL_BENCH_CORPUS_HPP
#define KAVREL_BENCH_CORPUS_HPP

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/splitmix64.hpp"

namespace kavrel::bench {

// splitmix64, so that the texts do not depend on the standard library.
class Random : public testing::SplitMix64 {
 public:
  using SplitMix64::SplitMix64;
  std::size_t Below(std::size_t k) { return static_cast<std::size_t>(Next() % k); }
  char Digit() { return static_cast<char>('0' + Below(10)); }
  char Upper() { return static_cast<char>('A' + Below(26)); }
  char Lower() { return static_cast<char>('a' + Below(26)); }
};

// How many texts each corpus holds; the benchmarks cycle through them.
inline constexpr std::size_t kCorpusSize = 256;

enum class Corpus {
  kPartNumbers,  // Code 128: 20 characters, upper case, digits and dashes ("QX-40417-TB-5530-ZK1")
  kGs1Digits,    // Code 128: GS1-like element strings of digits only, 16 to 34 long
  kMixedWords,   // Code 128: mixed-case words and spaces, about 20 characters
  kCode39,       // Code 39: 10 characters of upper case and digits
  kInter25,      // Interleaved 2 of 5: 14 digits
  kEan13,        // EAN-13: 12 digits
  kUpcA,         // UPC-A: 11 digits
  kUpcE,         // UPC-E: 6 digits
  kEan8,         // EAN-8: 7 digits
  kPostNet,      // POSTNET: a ZIP+4 code, 9 digits
  kCodabar,      // Codabar: 12 digits with a "-" or "$" now and then
  kGs1,          // GS1-128: (01) GTIN-14, (17) a date, (10) a batch, check digits right
  kItf14,        // ITF-14: 13 digits
  kEan2,         // EAN-2 add-on: 2 digits
  kEan5,         // EAN-5 add-on: 5 digits
  kIsbn,         // ISBN-13 of prefix 978, check digit right, with hyphens
  kImb,          // Intelligent Mail: 20-digit tracking code (second digit 0 to 4), "-", 11 routing digits
};

// The GS1 check digit of a string of digits: weight 3 on the last, then 1
// and 3 alternately towards the first.
inline char Gs1CheckDigit(std::string_view digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[digits.size() - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

inline std::string MakeText(Corpus corpus, Random& rng) {
  std::string t;
  auto digits = [&](std::size_t k) {
    for (std::size_t i = 0; i < k; ++i) t += rng.Digit();
  };
  switch (corpus) {
    case Corpus::kPartNumbers:
      // Two letters, digits and letters in dash-separated groups.
      t += rng.Upper();
      t += rng.Upper();
      t += '-';
      digits(5);
      t += '-';
      t += rng.Upper();
      t += rng.Upper();
      t += '-';
      digits(4);
      t += '-';
      t += rng.Upper();
      t += rng.Upper();
      t += rng.Digit();
      break;
    case Corpus::kGs1Digits: {
      // (01) GTIN-14, then a date (17) or (11), then a batch or serial of digits.
      t += "01";
      digits(14);
      t += rng.Below(2) == 0 ? "17" : "11";
      digits(6);
      if (rng.Below(2) == 0) {
        t += rng.Below(2) == 0 ? "10" : "21";
        digits(2 + rng.Below(9));
      }
      break;
    }
    case Corpus::kMixedWords: {
      static constexpr std::string_view kWords[] = {"Order", "Box",   "pallet", "Lot",  "Item", "bin",
                                                    "Shelf", "north", "Dock",   "Rack", "unit", "Zone"};
      while (t.size() < 17) {
        if (!t.empty()) t += ' ';
        t += kWords[rng.Below(std::size(kWords))];
      }
      break;
    }
    case Corpus::kCode39:
      for (int i = 0; i < 10; ++i) t += rng.Below(3) == 0 ? rng.Upper() : rng.Digit();
      break;
    case Corpus::kInter25: digits(14); break;
    case Corpus::kEan13: digits(12); break;
    case Corpus::kUpcA: digits(11); break;
    case Corpus::kUpcE:
      t += '0';
      digits(5);
      break;
    case Corpus::kEan8: digits(7); break;
    case Corpus::kPostNet: digits(9); break;
    case Corpus::kCodabar:
      for (int i = 0; i < 12; ++i) t += rng.Below(6) == 0 ? "-$"[rng.Below(2)] : rng.Digit();
      break;
    case Corpus::kGs1: {
      std::string gtin;
      for (int i = 0; i < 13; ++i) gtin += rng.Digit();
      gtin += Gs1CheckDigit(gtin);
      t = "(01)" + gtin + "(17)2" + std::to_string(5 + rng.Below(5));
      const std::size_t month = 1 + rng.Below(12), day = 1 + rng.Below(28);
      t += static_cast<char>('0' + month / 10);
      t += static_cast<char>('0' + month % 10);
      t += static_cast<char>('0' + day / 10);
      t += static_cast<char>('0' + day % 10);
      t += "(10)";
      for (std::size_t i = 0, k = 3 + rng.Below(6); i < k; ++i) t += rng.Below(2) == 0 ? rng.Upper() : rng.Digit();
      break;
    }
    case Corpus::kItf14: digits(13); break;
    case Corpus::kEan2: digits(2); break;
    case Corpus::kEan5: digits(5); break;
    case Corpus::kIsbn: {
      std::string d = "978";
      for (int i = 0; i < 9; ++i) d += rng.Digit();
      int sum = 0;  // EAN-13: weight 1 on the first digit, 3 on the second, ...
      for (std::size_t i = 0; i < d.size(); ++i) sum += (d[i] - '0') * (i % 2 == 0 ? 1 : 3);
      d += static_cast<char>('0' + (10 - sum % 10) % 10);
      t = d.substr(0, 3) + "-" + d.substr(3, 1) + "-" + d.substr(4, 4) + "-" + d.substr(8, 4) + "-" + d.substr(12);
      break;
    }
    case Corpus::kImb:
      digits(1);
      t += static_cast<char>('0' + rng.Below(5));
      digits(18);
      t += '-';
      digits(11);
      break;
  }
  return t;
}

inline std::vector<std::string> MakeCorpus(Corpus corpus) {
  Random rng(0x4B4156 + static_cast<std::uint64_t>(corpus));
  std::vector<std::string> texts;
  texts.reserve(kCorpusSize);
  for (std::size_t i = 0; i < kCorpusSize; ++i) texts.push_back(MakeText(corpus, rng));
  return texts;
}

// The words of the matrix and stacked symbols' benchmark texts: words,
// numbers and punctuation, as a label or a message has them.
inline constexpr std::array<const char*, 14> kLabelWords = {"Kavrel", "label",    "order", "2026", "item",
                                                            "No.",    "12345678", "ship",  "to:",  "Main",
                                                            "St.",    "quantity", "42",    "batch"};

// n characters of words drawn from `words` with a fixed seed, a space after
// each word.
inline std::string LabelText(std::size_t n, std::uint32_t seed, std::span<const char* const> words = kLabelWords) {
  std::mt19937 rng(seed);
  std::string t;
  while (t.size() < n) {
    t += words[rng() % words.size()];
    t += ' ';
  }
  t.resize(n);
  return t;
}

}  // namespace kavrel::bench

#endif  // KAVREL_BENCH_CORPUS_HPP
