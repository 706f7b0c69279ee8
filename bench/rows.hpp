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

inline BSTR OCode39FullAsciiCheck(BSTR t) { return KV_OCode39(t, 0, 1); }
inline BSTR OInter25NoCheck(BSTR t) { return KV_OInter25(t, 0); }

struct Row {
  std::string_view name;    // export/corpus, the benchmark's name
  Export encode;            // the export, called as a host calls it
  Corpus corpus;            // the texts
  int zint_symbology = 0;   // zint's symbology for the same texts, 0 for none
  int zint_option_2 = 0;    // zint's check-digit option, where it has one
  std::string_view zint_frame = {};  // characters zint wants around the text (Codabar's start and stop)
  bool zint_plain = false;  // zint wants the text without its separators: "[01]" for "(01)", no hyphens
};

inline constexpr Row kRows[] = {
    {"KV_Code128/part-numbers", KV_Code128, Corpus::kPartNumbers, BARCODE_CODE128},
    {"KV_Code128/gs1-digits", KV_Code128, Corpus::kGs1Digits, BARCODE_CODE128},
    {"KV_Code128/mixed-words", KV_Code128, Corpus::kMixedWords, BARCODE_CODE128},
    {"KV_C128test/part-numbers", KV_C128test, Corpus::kPartNumbers},
    {"KV_EAN13/12-digits", KV_EAN13, Corpus::kEan13, BARCODE_EANX},
    {"KV_UPCA/11-digits", KV_UPCA, Corpus::kUpcA, BARCODE_UPCA},
    {"KV_UPCE/6-digits", KV_UPCE, Corpus::kUpcE, BARCODE_UPCE},
    {"KV_EAN8/7-digits", KV_EAN8, Corpus::kEan8, BARCODE_EANX},
    {"KV_Code39/10-characters", KV_Code39, Corpus::kCode39, BARCODE_CODE39},
    {"KV_SCode39/10-characters", KV_SCode39, Corpus::kCode39, BARCODE_CODE39},
    {"KV_OCode39/full-ascii-check", OCode39FullAsciiCheck, Corpus::kCode39, BARCODE_EXCODE39, 1},
    {"KV_Inter25/14-digits", KV_Inter25, Corpus::kInter25, BARCODE_C25INTER, 1},
    {"KV_OInter25/14-digits", OInter25NoCheck, Corpus::kInter25, BARCODE_C25INTER},
    {"KV_PostNet/9-digits", KV_PostNet, Corpus::kPostNet, BARCODE_POSTNET},
    {"KV_Codabar/12-characters", KV_Codabar, Corpus::kCodabar, BARCODE_CODABAR, 0, "AB"},
    {"KV_GS1128/element-strings", KV_GS1128, Corpus::kGs1, BARCODE_GS1_128, 0, "", true},
    {"KV_GS1128Text/element-strings", KV_GS1128Text, Corpus::kGs1},
    {"KV_ITF14/13-digits", KV_ITF14, Corpus::kItf14, BARCODE_ITF14},
    {"KV_EAN2/2-digits", KV_EAN2, Corpus::kEan2, BARCODE_EANX},
    {"KV_EAN5/5-digits", KV_EAN5, Corpus::kEan5, BARCODE_EANX},
    {"KV_ISBN/13-digits", KV_ISBN, Corpus::kIsbn, BARCODE_ISBNX, 0, "", true},
    // The one diagnostic that takes and returns a BSTR: an upper-case copy.
    {"KV_STest/mixed-words", KV_STest, Corpus::kMixedWords},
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
