// zint, an independent barcode encoder, as a peer for the tests: the modules
// (1 bar, 0 space) it draws for a symbol, read from its "--dump" output.
#ifndef KAVREL_TESTS_PEERS_ZINT_HPP
#define KAVREL_TESTS_PEERS_ZINT_HPP

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrel::peers {

inline bool ZintAvailable() {
  static const bool available = std::system("command -v zint >/dev/null 2>&1") == 0;
  return available;
}

// The text in single quotes for the shell.
inline std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

// One string of modules per row of the symbol zint draws for the data with
// the given barcode number and options, each without its trailing spaces.
// Nothing when zint is missing or refuses the data.
inline std::optional<std::vector<std::string>> ZintModules(int barcode, std::string_view data,
                                                           std::string_view options = {}) {
  if (!ZintAvailable()) return std::nullopt;
  const std::string cmd = "zint --barcode=" + std::to_string(barcode) + " --dump " + std::string(options) +
                          " -d " + ShellQuote(data) + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return std::nullopt;
  std::string out;
  std::array<char, 4096> buf;
  std::size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
  if (pclose(p) != 0) return std::nullopt;

  std::vector<std::string> rows(1);
  for (char c : out) {
    if (c == '\n') {
      rows.emplace_back();
      continue;
    }
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;  // the spaces between bytes
    for (int bit = 3; bit >= 0; --bit) rows.back() += ((v >> bit) & 1) ? '1' : '0';
  }
  for (std::string& row : rows) row.erase(row.find_last_not_of('0') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty()) return std::nullopt;
  return rows;
}

}  // namespace kavrel::peers

#endif  // KAVREL_TESTS_PEERS_ZINT_HPP
