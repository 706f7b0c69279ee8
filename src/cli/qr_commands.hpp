// SPDX-License-Identifier: Apache-2.0
// The tool's command for GS1 Digital Link.
#ifndef KAVREL_CLI_QR_COMMANDS_HPP
#define KAVREL_CLI_QR_COMMANDS_HPP

#include "cli/options.hpp"

namespace kavrel::cli {

class Output;

// gs1-dl: element strings to their Digital Link URI, a URI to its element
// strings; one line for each text.
int RunDigitalLink(const Invocation& invocation, Output& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_QR_COMMANDS_HPP
