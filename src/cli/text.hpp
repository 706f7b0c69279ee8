// SPDX-License-Identifier: Apache-2.0
// What the tool makes of the texts people type: UTF-8 read as characters for
// the symbologies that take Latin-1, and texts made into picture file names.
#ifndef KAVREL_CLI_TEXT_HPP
#define KAVREL_CLI_TEXT_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace kavrel::cli {

struct Latin1Text {
  enum class Kind {
    kAsIs,       // nothing to convert: ASCII only, or bytes that are not UTF-8
    kConverted,  // valid UTF-8 of characters in Latin-1: `out` holds their bytes
    kBeyond,     // valid UTF-8 holding a character beyond Latin-1
  };
  Kind kind = Kind::kAsIs;
  std::size_t position = 0;  // kBeyond: the character's place, counted from 1
  char32_t character = 0;    // kBeyond: the character
};

// The Latin-1 bytes of `in` when it is valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF) of characters up to U+00FF, written
// into `out`, as a spreadsheet hands such a text to the encoders. Any other
// text is left as it is: its bytes are the encoders' bytes.
Latin1Text ToLatin1(std::string_view in, std::string& out);

// `text` as a part of a file name: letters and digits of ASCII, '-', '_' and
// '.' as they are, every run of other bytes as one '_', a leading '.' as '_'
// (no hidden names, no ".."), at most 64 bytes; "_" for an empty text.
std::string SafeFileName(std::string_view text);

// The picture name `pattern` for line `line` of `lines`: "{n}" as the line
// number padded with zeros to the width of `lines`, "{text}" as
// SafeFileName(text).
std::string PictureName(std::string_view pattern, std::size_t line, std::size_t lines, std::string_view text);

// Appends the HTML element that draws `glyphs` in the font family `family`:
// a <span> in that family with white-space: pre, its glyphs escaped so that
// no glyph reads as markup (& < > " ' as character references) and every
// byte stands for the same character whatever the page's encoding (bytes 128
// to 255, and the line breaks of a 2D glyph string, as &#N;).
void AppendHtml(std::string_view family, std::string_view glyphs, std::string& out);

// The name of picture `number` of a series: "label.png" -> "label-2.png" (the
// number before the extension of the file's own name; after a name without one).
std::string NumberedName(std::string_view name, std::size_t number);

// Whether a picture name holds "{n}" or "{text}".
bool NamesEachLine(std::string_view pattern) noexcept;

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_TEXT_HPP
