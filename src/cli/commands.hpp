// The tool's commands: one row each in kCommands (commands.cpp).
//
// A command that encodes texts gives `encode` (and `symbology` when it draws);
// the tool reads the texts, writes one line per text and says what went wrong.
// A command that does something else (writes a font, computes a size) gives
// `run`, which gets the parsed invocation and standard output.
#ifndef KAVREL_CLI_COMMANDS_HPP
#define KAVREL_CLI_COMMANDS_HPP

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.hpp"
#include "kavrel/render.hpp"

namespace kavrel::cli {

class Output;

// What encoding one text gave. Reused from line to line, so that a batch
// allocates nothing once its buffers have grown.
struct Encoding {
  std::string_view glyphs;  // the glyph string (may point into `buffer`)
  std::string refusal;      // why the text was refused; empty when it was encoded
  std::vector<char> buffer;

  void Clear() noexcept {
    glyphs = {};
    refusal.clear();
  }
};

struct Command {
  std::string_view name;
  std::string_view summary;  // one line of help
  unsigned options;          // the OptionGroups the command accepts
  // The symbology it draws; none: it draws nothing.
  std::optional<render::Symbology> symbology = std::nullopt;
  // Encodes one text (the bytes before its first zero byte). May throw
  // std::bad_alloc, which costs that text only.
  void (*encode)(std::string_view text, const Options& options, Encoding& out) = nullptr;
  // Runs a command that is not an encoder of texts; returns the exit status.
  int (*run)(const Invocation& invocation, Output& out) = nullptr;
};

extern const std::span<const Command> kCommands;

const Command* FindCommand(std::string_view name) noexcept;

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_COMMANDS_HPP
