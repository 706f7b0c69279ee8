// SPDX-License-Identifier: Apache-2.0
// The Windows runner of Kavrel.dll, run under wine by CTest:
//   kavrel_wine_test.exe [exports|module|square-root|vba-load]...
// With no group named it runs them all. Exit status 0 when every check held.
#include <cstdio>
#include <cstring>

#include "harness.hpp"

namespace kavrel::wine {
void RunExportTests();
void RunModuleTests();
void RunSquareRootTests();
void RunVbaLoadTests();
}  // namespace kavrel::wine

int main(int argc, char** argv) {
  struct Group {
    const char* name;
    void (*run)();
  };
  static constexpr Group kGroups[] = {
      {"exports", kavrel::wine::RunExportTests},
      {"module", kavrel::wine::RunModuleTests},
      {"square-root", kavrel::wine::RunSquareRootTests},
      {"vba-load", kavrel::wine::RunVbaLoadTests},
  };
  int ran = 0;
  for (const Group& g : kGroups) {
    bool wanted = argc < 2;
    for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], g.name) == 0;
    if (!wanted) continue;
    std::printf("== %s (%d-bit)\n", g.name, static_cast<int>(sizeof(void*) * 8));
    g.run();
    ++ran;
  }
  if (ran == 0) {
    std::fprintf(stderr, "usage: kavrel_wine_test [exports|module|square-root|vba-load]...\n");
    return 2;
  }
  const int failures = kavrel::wine::Failures();
  std::printf("%d failure%s\n", failures, failures == 1 ? "" : "s");
  return failures == 0 ? 0 : 1;
}
