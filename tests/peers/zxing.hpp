// ZXingReader, the reader of zxing-cpp, as a peer for the tests: it reads a
// row of modules (1 bar, 0 space) back, printed as a plain image.
#ifndef KAVREL_TESTS_PEERS_ZXING_HPP
#define KAVREL_TESTS_PEERS_ZXING_HPP

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel::peers {

inline bool ZxingAvailable() {
  static const bool available = std::system("command -v ZXingReader >/dev/null 2>&1") == 0;
  return available;
}

// The content ZXingReader reads from the modules, drawn 2 pixels a module and
// 40 high between quiet zones of 10 modules; nothing when it reads none.
inline std::optional<std::string> ZxingRead(std::string_view format, std::string_view modules) {
  if (!ZxingAvailable()) return std::nullopt;
  constexpr int kQuiet = 10, kScale = 2, kHeight = 40;
  std::string line(static_cast<std::size_t>(kQuiet * kScale), '\xFF');
  for (char m : modules) line.append(kScale, m == '1' ? '\0' : '\xFF');
  line.append(static_cast<std::size_t>(kQuiet * kScale), '\xFF');

  char path[] = "/tmp/kavrel-zxing-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    unlink(path);
    return std::nullopt;
  }
  std::fprintf(f, "P5 %zu %d 255\n", line.size(), kHeight);
  for (int y = 0; y < kHeight; ++y) std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);

  const std::string cmd = "ZXingReader -format " + std::string(format) + " -bytes " + path + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    std::array<char, 1024> buf;
    std::size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
    if (pclose(p) != 0) out.clear();
  }
  unlink(path);
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace kavrel::peers

#endif  // KAVREL_TESTS_PEERS_ZXING_HPP
