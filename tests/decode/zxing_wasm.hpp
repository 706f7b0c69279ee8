// SPDX-License-Identifier: Apache-2.0
// zxing-wasm, a newer zxing-cpp built for WebAssembly, read under Node
// (tests/decode/zxing_wasm/read.mjs): a whole batch of pictures in one run.
#ifndef KAVREL_TESTS_DECODE_ZXING_WASM_HPP
#define KAVREL_TESTS_DECODE_ZXING_WASM_HPP

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/render.hpp"

namespace kavrel::decode {

// Whether npm could install zxing-wasm (the tests skip its read-backs if not).
inline bool ZxingWasmInstalled() {
  return std::filesystem::exists(std::filesystem::path(KAVREL_ZXING_WASM_DIR) / "node_modules" / "zxing-wasm" /
                                 "package.json");
}

// What zxing-wasm read in one picture: the symbology identifier and the
// bytes, or nothing when it found no symbol.
struct WasmReading {
  std::string identifier;
  std::string bytes;
};

// Writes every picture as a PNG file in `dir` and reads them all in one run
// of read.mjs with `flags` (such as "--formats=QRCode --pure"). One reading
// for each picture, in their order; nothing when the run itself failed.
inline std::optional<std::vector<std::optional<WasmReading>>> ZxingWasmRead(const std::vector<render::Bitmap>& pictures,
                                                                            std::string_view flags,
                                                                            const std::filesystem::path& dir) {
  std::string command = "node \"" KAVREL_ZXING_WASM_DIR "/read.mjs\" " + std::string(flags);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const std::filesystem::path png = dir / ("wasm" + std::to_string(i) + ".png");
    const std::vector<std::uint8_t> bytes = render::EncodePng(pictures[i], 300);
    std::ofstream(png, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    command += " \"" + png.string() + "\"";
  }
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string output;
  char buffer[65536];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) output.append(buffer, n);
  if (pclose(p) != 0) return std::nullopt;
  std::vector<std::optional<WasmReading>> out;
  std::istringstream lines(output);
  for (std::string line; out.size() < pictures.size() && std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
      out.emplace_back();  // "-": no symbol found
      continue;
    }
    WasmReading r{line.substr(0, space), {}};
    for (std::size_t i = space + 1; i + 1 < line.size(); i += 2)
      r.bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
    out.emplace_back(std::move(r));
  }
  if (out.size() != pictures.size()) return std::nullopt;
  return out;
}

}  // namespace kavrel::decode

#endif  // KAVREL_TESTS_DECODE_ZXING_WASM_HPP
