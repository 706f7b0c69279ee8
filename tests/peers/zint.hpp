// SPDX-License-Identifier: Apache-2.0
// zint, an independent barcode encoder, as a peer for the tests: the modules
// (1 bar, 0 space) it draws for a symbol, read from its "--dump" output.
#ifndef KAVREL_TESTS_PEERS_ZINT_HPP
#define KAVREL_TESTS_PEERS_ZINT_HPP

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool.hpp"

namespace kavrel::peers {

inline bool ZintAvailable() {
  static const bool available = kavrel::testing::Shell("command -v zint >/dev/null 2>&1").status == 0;
  return available;
}

// The text in single quotes for the shell.
inline std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

// The rows of modules of `zint --dump ARGS`, each without its trailing
// spaces. Nothing when zint is missing or refuses the data.
inline std::optional<std::vector<std::string>> ZintDump(const std::string& args) {
  if (!ZintAvailable()) return std::nullopt;
  const kavrel::testing::Outcome r = kavrel::testing::Shell("zint --dump " + args + " 2>/dev/null");
  if (r.status != 0) return std::nullopt;

  std::vector<std::string> rows(1);
  for (char c : r.out) {
    if (c == '\n') {
      rows.emplace_back();
      continue;
    }
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;  // the spaces between bytes
    for (int bit = 3; bit >= 0; --bit) rows.back() += ((v >> bit) & 1) ? '1' : '0';
  }
  for (std::string& row : rows) row.erase(row.find_last_not_of('0') + 1);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  if (rows.empty()) return std::nullopt;
  return rows;
}

// The rows zint draws for the data with the given barcode number and options.
inline std::optional<std::vector<std::string>> ZintModules(int barcode, std::string_view data,
                                                           std::string_view options = {}) {
  return ZintDump("--barcode=" + std::to_string(barcode) + " " + std::string(options) + " -d " + ShellQuote(data));
}

// The symbol of `zint --dump ARGS` as one character per module, the way the
// renderer's patterns write it: '1' bar, '0' space, and, for a symbol of two
// rows (POSTNET: the full bars above, every bar below), 'h' where only the
// lower row has a bar. A message in place of the modules when zint fails.
inline std::string ZintModuleString(const std::string& args) {
  const auto rows = ZintDump(args);
  if (!rows) return "zint failed: " + args;
  std::string modules = rows->back();
  if (rows->size() == 2) {
    for (std::size_t i = 0; i < modules.size(); ++i)
      if (modules[i] == '1' && (i >= rows->front().size() || rows->front()[i] == '0')) modules[i] = 'h';
  }
  return modules;
}

}  // namespace kavrel::peers

#endif  // KAVREL_TESTS_PEERS_ZINT_HPP
