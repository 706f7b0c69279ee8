// SPDX-License-Identifier: Apache-2.0
// The tool's commands for QR Code and GS1 Digital Link.
#ifndef KAVREL_CLI_QR_COMMANDS_HPP
#define KAVREL_CLI_QR_COMMANDS_HPP

#include "cli/options.hpp"

namespace kavrel::cli {

class Output;

// qrcode: the glyph string of each text's QR Code symbol for the font
// Kavrel Matrix (lines joined by CR LF, the quiet zone of 4 modules
// included; a batch writes an empty line after each symbol), --svg and
// --png the picture of one; --gs1 GS1 QR of element strings, --gs1-dl the
// symbol of their Digital Link URI.
int RunQrCode(const Invocation& invocation, Output& out);

// gs1-dl: element strings to their Digital Link URI, a URI to its element
// strings; one line for each text.
int RunDigitalLink(const Invocation& invocation, Output& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_QR_COMMANDS_HPP
