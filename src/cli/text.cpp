// SPDX-License-Identifier: Apache-2.0
#include "cli/text.hpp"

namespace kavrel::cli {

namespace {

// Turns typed text into what the tool hands on: Latin-1 bytes, file names and HTML. ToLatin1 walks
// its input through Decode twice, first to judge the whole text and then to write it. PictureName
// fills a pattern, passing the text through SafeFileName, and NamesEachLine looks for the same two
// fields. Nothing is kept between calls; results go back by value or into the caller's string.
constexpr std::string_view kLineField = "{n}";
constexpr std::string_view kTextField = "{text}";
constexpr std::size_t kMaxNamePart = 64;

// The UTF-8 sequence at in[i]: its character and length, or length 0 when
// no valid sequence starts there (RFC 3629).
std::size_t Decode(std::string_view in, std::size_t i, char32_t& c) noexcept {
  // `b` checks no bound, so `i` must lie inside `in`; `cont` tests the bound before it reads, so a
  // sequence cut off at the end yields 0.
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(in[i + k]); };
  const auto cont = [&](std::size_t k) { return i + k < in.size() && (b(k) & 0xC0) == 0x80; };
  const unsigned char lead = b(0);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  // C0 and C1 are left out: they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF && cont(1)) {
    c = static_cast<char32_t>((lead & 0x1F) << 6 | (b(1) & 0x3F));
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF && cont(1) && cont(2)) {
    c = static_cast<char32_t>((lead & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
    // E0 80 80 passes the byte tests but decodes to 0, below 0x800, and is refused here.
    return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4 && cont(1) && cont(2) && cont(3)) {
    c = static_cast<char32_t>((lead & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F));
    return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
  }
  return 0;
}

}  // namespace

Latin1Text ToLatin1(std::string_view in, std::string& out) {
  Latin1Text r;
  std::size_t i = 0;
  while (i < in.size() && static_cast<unsigned char>(in[i]) < 0x80) ++i;
  if (i == in.size()) return r;  // ASCII: its bytes are its characters
  // Checked whole before anything is written: a text that is not UTF-8 stays
  // as it is, and the first character beyond Latin-1 is the one named.
  std::size_t characters = i;
  Latin1Text beyond{.kind = Latin1Text::Kind::kBeyond};
  for (std::size_t at = i; at < in.size(); ++characters) {
    char32_t c = 0;
    const std::size_t n = Decode(in, at, c);
    if (n == 0) return r;
    // In "aé€" the € is position 3. The loop still runs on, because a malformed byte further along
    // makes the whole text kAsIs.
    if (c > 0xFF && beyond.position == 0) {
      beyond.position = characters + 1;
      beyond.character = c;
    }
    at += n;
  }
  if (beyond.position != 0) return beyond;
  out.assign(in.substr(0, i));  // never longer than `in`
  // The first pass proved each sequence valid and at most 0xFF, so `at` always advances and the
  // cast loses nothing. `in` must not view `out`, which changes while `in` is read.
  for (std::size_t at = i; at < in.size();) {
    char32_t c = 0;
    at += Decode(in, at, c);
    out += static_cast<char>(static_cast<unsigned char>(c));
  }
  r.kind = Latin1Text::Kind::kConverted;
  return r;
}

std::string SafeFileName(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (out.size() >= kMaxNamePart) break;
    // "..a/?b" becomes "_.a_b". Different texts can share a name: "a/b" and "a?b" both give "a_b".
    const bool safe = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                      ch == '_' || (ch == '.' && !out.empty());
    if (safe) {
      out += ch;
    } else if (out.empty() || out.back() != '_') {
      out += '_';
    }
  }
  return out.empty() ? std::string("_") : out;
}

std::string PictureName(std::string_view pattern, std::size_t line, std::size_t lines, std::string_view text) {
  std::string number = std::to_string(line);
  const std::size_t width = std::to_string(lines).size();
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern.substr(i).starts_with(kLineField)) {
      out += number;
      i += kLineField.size();
    } else if (pattern.substr(i).starts_with(kTextField)) {
      out += SafeFileName(text);
      i += kTextField.size();
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

void AppendHtml(std::string_view family, std::string_view glyphs, std::string& out) {
  out.append("<span style=\"font-family: '").append(family).append("'; white-space: pre\">");
  for (const char g : glyphs) {
    // Unsigned, so that byte 0xE9 is written as 233 even where char is signed.
    const auto b = static_cast<unsigned char>(g);
    if (b >= 0x80 || b < 0x20 || g == '&' || g == '<' || g == '>' || g == '"' || g == '\'') {
      out.append("&#").append(std::to_string(b)).push_back(';');
    } else {
      out += g;
    }
  }
  out.append("</span>");
}

std::string NumberedName(std::string_view name, std::size_t number) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = name.rfind('.');
  // A dot in a folder's name or at the start of the file's own name begins no extension:
  // "out.d/label" becomes "out.d/label-2", and ".png" becomes ".png-2".
  if (dot == std::string_view::npos || dot <= base) dot = name.size();
  std::string out(name.substr(0, dot));
  out.append("-").append(std::to_string(number)).append(name.substr(dot));
  return out;
}

bool NamesEachLine(std::string_view pattern) noexcept {
  return pattern.find(kLineField) != std::string_view::npos || pattern.find(kTextField) != std::string_view::npos;
}

}  // namespace kavrel::cli
