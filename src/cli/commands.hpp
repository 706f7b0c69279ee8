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
  std::string_view glyphs;  // the glyph string (may point into `buffer`)
  std::string refusal;      // why the text was refused; empty when it was encoded
  // What the encoder did to an accepted text that makes the symbol unreadable
  // or not what was asked (characters left out, an encoding cut short, ...).
  std::vector<Notice> notices;
  std::string caption;      // the line --text writes under the bars; empty: the text itself
  GlyphBuffer buffer;       // what `glyphs` points into
  EncodeReport report;  // the row encoders' report, kept for its buffers
  std::size_t addon_at = 0;  // where an add-on's glyphs begin in `glyphs`; 0: none
  std::string addon;         // the add-on's digits
  Matrix matrix;             // a two-dimensional symbol's modules (its glyphs are `glyphs`)

  void Clear() noexcept {
    glyphs = {};
    refusal.clear();
    notices.clear();
    addon_at = 0;
    addon.clear();
    caption.clear();
    matrix = Matrix();
  }
};

// A command as its descriptor gives it.
struct CommandDescriptor {
  std::string_view name;
  std::string_view summary;   // one line of help
  std::string_view synopsis;  // the manual's form of a command with arguments of its own; empty: NAME [TEXT]
  std::string_view manual;    // the manual's paragraph: `x` is bold, <X> italic
  std::string_view font;      // the key of the font family its glyph strings are set in; empty: none
  unsigned options;           // the OptionGroups the command accepts
  std::optional<render::Symbology> symbology = std::nullopt;  // the symbology it draws
  int (*run)(const Invocation& invocation, Output& out) = nullptr;
  double longest_mm = 0;
};

struct Command {
  std::string_view name;
  std::string_view summary;  // one line of help
  unsigned options;          // the OptionGroups the command accepts
  // The symbology it draws; none: it draws nothing.
  std::optional<render::Symbology> symbology = std::nullopt;
  // Encodes one text (the bytes before its first zero byte); nothing: through
  // the row of its symbology. May throw std::bad_alloc, which costs that text
  // only.
  void (*encode)(std::string_view text, const Options& options, Encoding& out) = nullptr;
  // Runs a command that is not an encoder of texts; returns the exit status.
  int (*run)(const Invocation& invocation, Output& out) = nullptr;
  // The longest symbol, quiet zones included, that the symbology's standard
  // allows, in millimetres; drawing a longer one warns. 0: no limit.
  double longest_mm = 0;
  std::string_view synopsis = {};
  std::string_view manual = {};
  std::string_view font = {};  // the key of the font family its glyph strings are set in
};

// Every command, the symbology table's first, in a fixed order.
std::span<const Command> Commands();

const Command* FindCommand(std::string_view name);

// Encodes one text through the command: its own encoder, or its row's.
void EncodeText(const Command& command, std::string_view text, const Options& options, Encoding& out);

// Encodes one text through a two-dimensional row: its matrix into
// out.matrix, its glyph string into out.glyphs.
void EncodeMatrixText(const SymbologyRow& row, std::string_view text, const Options& options, Encoding& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_COMMANDS_HPP
