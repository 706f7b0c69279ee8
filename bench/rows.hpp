// SPDX-License-Identifier: Apache-2.0
// What the benchmarks measure: every encoder export on the corpus of texts its
// hosts typically send, the floor beside it (allocating and freeing a result
// BSTR of the same length, which no export can avoid) and, where zint encodes
// the same symbology, zint's ZBarcode_Encode on the same texts.
#ifndef KAVREL_BENCH_ROWS_HPP
#define KAVREL_BENCH_ROWS_HPP

#include <zint.h>

#include <string>
#include <string_view>
#include <vector>

#include "corpus.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::bench {

using Export = BSTR (*)(BSTR);

struct Row {
  std::string_view name;             // export/corpus, the benchmark's name
  Export encode;                     // the export, called as a host calls it
  Corpus corpus;                     // the texts
  int zint_symbology = 0;            // zint's symbology for the same texts, 0 for none
  int zint_option_2 = 0;             // zint's check-digit option, where it has one
  std::string_view zint_frame = {};  // characters zint wants around the text (Codabar's start and stop)
  bool zint_plain = false;           // zint wants the text without its separators: "[01]" for "(01)", no hyphens
};

// The rows of the descriptors (src/*/descriptor.toml).
inline constexpr Row kRows[] = {
#include "rows.inc"
};

// A row's texts as the BSTR arguments a host passes; they free themselves.
class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) args_.push_back(SysAllocStringByteLen(t.data(), static_cast<UINT>(t.size())));
  }
  ~Arguments() {
    for (BSTR a : args_) SysFreeString(a);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  BSTR operator[](std::size_t i) const { return args_[i]; }
  std::size_t size() const { return args_.size(); }

 private:
  std::vector<BSTR> args_;
};

// The results of a row, kept so that the floor copies as many bytes as the
// export writes.
inline std::vector<std::string> Results(const Row& row, const Arguments& args) {
  std::vector<std::string> results;
  for (std::size_t i = 0; i < args.size(); ++i) {
    BSTR r = row.encode(args[i]);
    results.emplace_back(reinterpret_cast<const char*>(r), SysStringByteLen(r));
    SysFreeString(r);
  }
  return results;
}

// The texts as zint wants them.
inline std::vector<std::string> ZintTexts(const Row& row, const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (std::string t : texts) {
    if (row.zint_plain) {
      std::string plain;
      for (char c : t) {
        if (c == '-') continue;
        plain += c == '(' ? '[' : c == ')' ? ']' : c;
      }
      t = plain;
    }
    if (row.zint_frame.size() == 2) t = row.zint_frame[0] + t + row.zint_frame[1];
    out.push_back(t);
  }
  return out;
}

inline void PrepareZint(zint_symbol* symbol, const Row& row) {
  ZBarcode_Clear(symbol);
  symbol->symbology = row.zint_symbology;
  symbol->option_2 = row.zint_option_2;
}

}  // namespace kavrel::bench

#endif  // KAVREL_BENCH_ROWS_HPP
