// SPDX-License-Identifier: Apache-2.0
#include "cli/escapes.hpp"

#include <charconv>
#include <cstring>

namespace kavrel::cli {

// Converts between raw bytes and a backslash notation, one pass in each direction. What
// AppendEscaped writes, Unescape turns back into the same bytes, tabs included, since they pass
// through raw. NeedsEscapes looks for line breaks and zero bytes alone, so a string with just
// backslashes reports false although AppendEscaped would double them.
bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) return false;
    const char e = in[++i];
    if (e == '\\') {
      out += '\\';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x') {
      if (in.size() - i < 3) return false;  // two hex digits follow the x
      unsigned value = 0;
      const char* first = in.data() + i + 1;
      // The end check refuses a pair that is half hex, as in \x4G, where parsing stops after the
      // 4.
      const auto [end, ec] = std::from_chars(first, first + 2, value, 16);
      if (ec != std::errc() || end != first + 2) return false;
      out += static_cast<char>(value);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

bool NeedsEscapes(std::string_view glyphs) noexcept {
  // Three fast scans: find_first_of would search the set once for every byte.
  const char* d = glyphs.data();
  const std::size_t n = glyphs.size();
  return n > 0 && (std::memchr(d, '\n', n) != nullptr || std::memchr(d, '\r', n) != nullptr ||
                   std::memchr(d, '\0', n) != nullptr);
}

void AppendEscaped(std::string_view glyphs, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char g : glyphs) {
    const auto b = static_cast<unsigned char>(g);
    if (g == '\\') {
      out += "\\\\";
    } else if (g == '\n' || g == '\r' || g == '\0') {
      out += "\\x";
      // High half first: a line feed, byte 10, gives 0 and A, so \x0A.
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += g;
    }
  }
}

}  // namespace kavrel::cli
