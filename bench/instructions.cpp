// SPDX-License-Identifier: Apache-2.0
// Calls one benchmark row's function a fixed number of times, for counting
// instructions under callgrind (bench/instructions.sh): the export itself, its
// floor (FloorCall: a result BSTR of the same length allocated and freed) or
// zint's ZBarcode_Encode, each on every text of the row's corpus in turn.
//
//   bench_instructions --list             the rows' names
//   bench_instructions --sample ROW       a row's first texts and their glyph counts
//   bench_instructions KIND ROW REPEATS   KIND is kavrel, floor or zint; prints the number of calls
#include <zint.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "rows.hpp"

using kavrel::bench::Row;

extern "C" {

// The floor of one call; callgrind counts what runs inside it.
__attribute__((noinline)) void FloorCall(const char* bytes, UINT n) {
  BSTR result = SysAllocStringByteLen(bytes, n);
  SysFreeString(result);
}

}  // extern "C"

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const Row& row : kavrel::bench::kRows)
      std::printf("%.*s %d\n", static_cast<int>(row.name.size()), row.name.data(), row.zint_symbology != 0);
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--sample") {
    // The first texts of a row and how many glyphs each gives: a row whose
    // texts the export refuses would measure nothing but the refusal.
    for (const Row& r : kavrel::bench::kRows) {
      if (r.name != argv[2]) continue;
      const std::vector<std::string> texts = kavrel::bench::MakeCorpus(r.corpus);
      const kavrel::bench::Arguments args(texts);
      const std::vector<std::string> results = kavrel::bench::Results(r, args);
      for (std::size_t i = 0; i < 3; ++i) std::printf("%s -> %zu glyphs\n", texts[i].c_str(), results[i].size());
    }
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s --list | kavrel|floor|zint ROW REPEATS\n", argv[0]);
    return 2;
  }
  const std::string_view kind = argv[1];
  const Row* row = nullptr;
  for (const Row& r : kavrel::bench::kRows)
    if (r.name == argv[2]) row = &r;
  const long repeats = std::strtol(argv[3], nullptr, 10);
  if (row == nullptr || repeats <= 0) {
    std::fprintf(stderr, "%s: unknown row or bad repeat count\n", argv[0]);
    return 2;
  }

  const std::vector<std::string> texts = kavrel::bench::MakeCorpus(row->corpus);
  const kavrel::bench::Arguments args(texts);
  long calls = 0;
  if (kind == "kavrel") {
    for (long k = 0; k < repeats; ++k) {
      for (std::size_t i = 0; i < args.size(); ++i, ++calls) SysFreeString(row->encode(args[i]));
    }
  } else if (kind == "floor") {
    const std::vector<std::string> results = kavrel::bench::Results(*row, args);
    for (long k = 0; k < repeats; ++k) {
      for (const std::string& r : results) {
        FloorCall(r.data(), static_cast<UINT>(r.size()));
        ++calls;
      }
    }
  } else if (kind == "zint" && row->zint_symbology != 0) {
    const std::vector<std::string> zint_texts = kavrel::bench::ZintTexts(*row, texts);
    zint_symbol* symbol = ZBarcode_Create();
    for (long k = 0; k < repeats; ++k) {
      for (const std::string& t : zint_texts) {
        kavrel::bench::PrepareZint(symbol, *row);
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(t.data()), static_cast<int>(t.size()));
        ++calls;
      }
    }
    ZBarcode_Delete(symbol);
  } else {
    std::fprintf(stderr, "%s: unknown kind %s\n", argv[0], argv[1]);
    return 2;
  }
  std::printf("%ld\n", calls);
  return 0;
}
