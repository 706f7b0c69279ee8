// SPDX-License-Identifier: Apache-2.0
// The tool's font commands:
//   kavrel font NAME -o FILE [--reduce PERCENT] [--height MODULES]
//   kavrel font --all DIR [--reduce PERCENT] [--height MODULES]
//   kavrel font-size SYMBOLOGY [--dpi N] [--module MM]
#ifndef KAVREL_CLI_FONT_COMMANDS_HPP
#define KAVREL_CLI_FONT_COMMANDS_HPP

#include "cli/options.hpp"

namespace kavrel::cli {

class Output;

// Writes one font (NAME: a family, its file name or an encoder's command)
// or all of them into a folder.
int RunFont(const Invocation& invocation, Output& out);

// Prints the font size at which a module is a whole number of printer dots
// nearest the X-dimension asked, and says when that X-dimension is outside
// the symbology's limits.
int RunFontSize(const Invocation& invocation, Output& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_FONT_COMMANDS_HPP
