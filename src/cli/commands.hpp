// SPDX-License-Identifier: Apache-2.0
// The tool's commands, as the descriptors (src/*/descriptor.toml) list them:
// one for each row of the symbology table (kavrel/symbology.hpp), named after
// it, then the descriptors' other commands (cli/command_list.hpp, written by
// scripts/generate.py).
//
// A command of the symbology table encodes through its row, which says why it
// refuses a text and what it did to an accepted one, unless commands.cpp
// gives it an encoder of its own (to accept more options). A command that
// does something else (writes a font, computes a size) names its `run` in its
// descriptor; it gets the parsed invocation and standard output.
#ifndef KAVREL_CLI_COMMANDS_HPP
#define KAVREL_CLI_COMMANDS_HPP

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.hpp"
#include "kavrel/render.hpp"
#include "kavrel/symbology.hpp"

namespace kavrel::cli {

class Output;

// The bytes of a glyph string, grown to an encoder's bound on it (Code 128:
// 9n + 10 for n bytes) without being filled first: only the pages the glyphs
// are written to take memory. Growing keeps the bytes it held.
class GlyphBuffer {
 public:
  char* data() noexcept { return data_.get(); }
  std::size_t size() const noexcept { return size_; }
  char* begin() noexcept { return data_.get(); }
  void resize(std::size_t size) {
    if (size <= size_) return;
    std::unique_ptr<char[]> grown(new char[size]);  // not zero-filled: a 1 GB text's bound would be 9 GB
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    size_ = size;
  }
  void assign(std::string_view bytes) {
    resize(bytes.size());
    if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
  }

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

// What encoding one text gave. Reused from line to line, so that a batch
// allocates nothing once its buffers have grown.
struct Encoding {
  std::string_view glyphs;  // the glyph string (points into `buffer`)
  GlyphBuffer buffer;       // what `glyphs` points into
  // Why the text was refused, what the encoder did to an accepted text that
  // makes the symbol unreadable or not what was asked, the line under the
  // bars and where an add-on begins: the encoder's report, kept for its
  // buffers.
  EncodeReport report;
  Matrix matrix;  // a two-dimensional symbol's modules (its glyphs are `glyphs`); empty: none
  // The symbols after the first of a QR Code Structured Append series; their
  // glyph strings follow the first's in `glyphs`, each after an empty line.
  std::vector<Matrix> more;
};

// A command as its descriptor gives it (cli/command_list.hpp): the rows of
// the symbology table, and the commands that are not rows.
struct Command {
  std::string_view name;
  std::string_view summary;   // one line of help
  std::string_view synopsis;  // the manual's form of a command with arguments of its own; empty: NAME [TEXT]
  std::string_view manual;    // the manual's paragraph: `x` is bold, <X> italic
  std::string_view font;      // the key of the font family its glyph strings are set in; empty: none
  unsigned options;           // the OptionGroups the command accepts
  // The symbology it draws, through whose row it encodes; none: it draws
  // nothing.
  std::optional<kavrel::Symbology> symbology = std::nullopt;
  // Runs a command that is not an encoder of texts; returns the exit status.
  int (*run)(const Invocation& invocation, Output& out) = nullptr;
  // The longest symbol, quiet zones included, that the symbology's standard
  // allows, in millimetres; drawing a longer one warns. 0: no limit.
  double longest_mm = 0;
  // A command that encodes but is no row (c128test): its encoder, by the
  // rows' contract (kavrel/symbology.hpp), and its bound.
  void (*encode)(std::string_view text, const EncodeOptions& options, GlyphSink& out, EncodeReport* report) = nullptr;
  std::optional<std::size_t> (*max_glyphs)(std::size_t n) noexcept = nullptr;
};

// Every command, the symbology table's first, in a fixed order.
std::span<const Command> Commands();

const Command* FindCommand(std::string_view name);

// Encodes one text (the bytes before its first zero byte) through the
// command's row (or its own encoder), with the options the tool gives it. May
// throw std::bad_alloc, which costs that text only.
void EncodeText(const Command& command, std::string_view text, const Options& options, Encoding& out);

// The human-readable text of an accepted encoding of the text by EncodeText;
// nothing for a command that is no row.
HumanReadableText HumanReadableOf(const Command& command, std::string_view text, const Options& options,
                                  const Encoding& encoding);

// Encodes one text through a two-dimensional row with the tool's options on
// top of `eo`: its matrix into out.matrix, its glyph string into out.glyphs.
void EncodeMatrixText(const SymbologyRow& row, std::string_view text, const Options& options, EncodeOptions eo,
                      Encoding& out);

// Out of memory for a glyph buffer of that bound (nothing: it overflows a size_t).
template <class Encode>
void IntoBuffer(Encoding& out, std::optional<std::size_t> bound, Encode&& encode) {
  if (!bound) throw std::bad_alloc();  // no buffer of that size can exist
  if (out.buffer.size() < *bound) out.buffer.resize(*bound);
  GlyphSink sink(out.buffer.data(), *bound);
  encode(sink);
  out.glyphs = sink.view();
}

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_COMMANDS_HPP
