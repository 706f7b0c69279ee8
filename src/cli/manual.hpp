// SPDX-License-Identifier: Apache-2.0
// The manual page's generated sections: the commands from the descriptors'
// command list and the options from the option table, in roff, the same
// sources that --help reads. kavrel_make_manual writes them into
// docs/kavrel.1, and a test checks that the committed page holds them.
#ifndef KAVREL_CLI_MANUAL_HPP
#define KAVREL_CLI_MANUAL_HPP

#include <optional>
#include <string>
#include <string_view>

namespace kavrel::cli {

// A descriptor's prose in roff: `x` bold, <X> italic, dashes and backslashes
// escaped, lines of at most 78 characters.
std::string Roff(std::string_view text);

// The body of the manual's COMMANDS and OPTIONS sections.
std::string ManualCommands();
std::string ManualOptions();

// The page with its generated blocks replaced; nothing when a block's BEGIN
// or END line is missing.
std::optional<std::string> WithGeneratedSections(std::string_view page);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_MANUAL_HPP
