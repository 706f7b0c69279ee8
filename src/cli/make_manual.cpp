// SPDX-License-Identifier: Apache-2.0
// Writes the generated sections of the manual page (cli/manual.hpp):
//   kavrel_make_manual PAGE          rewrites PAGE when they differ
//   kavrel_make_manual --check PAGE  rewrites nothing; exit status 1 when they differ
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/manual.hpp"

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: kavrel_make_manual [--check] PAGE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "kavrel_make_manual: cannot read %s\n", path);
    return 2;
  }
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<std::string> made = kavrel::cli::WithGeneratedSections(page);
  if (!made) {
    std::fprintf(stderr, "kavrel_make_manual: %s lacks a BEGIN or END line of its generated sections\n", path);
    return 2;
  }
  if (*made == page) return 0;
  if (check) {
    std::fprintf(stderr,
                 "kavrel_make_manual: the commands or options of %s differ from the descriptors and the option "
                 "table; run kavrel_make_manual %s\n",
                 path, path);
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << *made;
  return out ? 0 : 2;
}
