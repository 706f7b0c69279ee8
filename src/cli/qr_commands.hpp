// SPDX-License-Identifier: Apache-2.0
// The tool's command for GS1 Digital Link.
#ifndef KAVREL_CLI_QR_COMMANDS_HPP
#define KAVREL_CLI_QR_COMMANDS_HPP

#include <string_view>

#include "cli/options.hpp"
#include "kavrel/encoding.hpp"

namespace kavrel::cli {

class Output;
struct Encoding;

// qrcode --structured-append: the Structured Append series of the text (its
// `count` symbols, 0: the fewest that hold it) with the row's options `eo`:
// the first symbol into out.matrix, the others into out.more, their glyph
// strings one after the other with an empty line between; a refusal into
// out.report.
void EncodeQrSeries(std::string_view text, int count, const EncodeOptions& eo, Encoding& out);

// gs1-dl: element strings to their Digital Link URI, a URI to its element
// strings; one line for each text.
int RunDigitalLink(const Invocation& invocation, Output& out);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_QR_COMMANDS_HPP
