// SPDX-License-Identifier: Apache-2.0
// The escape notation of --escapes: \t (tab), \xHH (the byte of hex code HH)
// and \\ (one backslash), read in the texts and written in the glyph strings.
#ifndef KAVREL_CLI_ESCAPES_HPP
#define KAVREL_CLI_ESCAPES_HPP

#include <string>
#include <string_view>

namespace kavrel::cli {

// Replaces `out` with the text `in` with its escapes read; false (and `out`
// unspecified) for a backslash that begins no escape.
bool Unescape(std::string_view in, std::string& out);

// True when `glyphs` cannot stand on a line of its own as it is: it holds a
// line feed, a carriage return or a zero byte.
bool NeedsEscapes(std::string_view glyphs) noexcept;

// Appends `glyphs` to `out` in the notation Unescape reads: a backslash as
// \\, a line feed, carriage return or zero byte as \xHH, every other byte as
// it is.
void AppendEscaped(std::string_view glyphs, std::string& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_ESCAPES_HPP
