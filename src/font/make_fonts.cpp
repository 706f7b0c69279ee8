// SPDX-License-Identifier: Apache-2.0
// Writes the Kavrel fonts into the folder given: what the build runs.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "kavrel/font.hpp"

// Builds and writes one family at a time, stopping at the first failure with earlier files left in
// place; exits 1 then, 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavrel_make_fonts DIR\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    // The streams below cannot create folders; one that already exists is no error.
    std::filesystem::create_directories(dir);
    for (const kavrel::font::Family& family : kavrel::font::Families()) {
      const std::vector<std::uint8_t> bytes = kavrel::font::BuildFont(family);
      std::ofstream out(dir / family.file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Catches a failed open or write too, since the stream keeps its error state; the destructor
      // would hide a late one.
      if (!out.flush()) {
        std::fprintf(stderr, "kavrel_make_fonts: cannot write %s\n", (dir / family.file).string().c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kavrel_make_fonts: %s\n", e.what());
    return 1;
  }
  return 0;
}
