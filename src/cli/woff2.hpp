// SPDX-License-Identifier: Apache-2.0
// WOFF2 files of the fonts, for the web, through Google's woff2 library
// (Debian's libwoff1), loaded when a WOFF2 file is asked for: the tool starts
// without it (and without the C++ runtime it brings) for everything else.
#ifndef KAVREL_CLI_WOFF2_HPP
#define KAVREL_CLI_WOFF2_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavrel::cli {

// The WOFF2 file of a TrueType font; nothing, and the reason in `why`, when
// the library is not there or refuses the font.
std::optional<std::vector<std::uint8_t>> ToWoff2(const std::vector<std::uint8_t>& ttf, std::string& why);

}  // namespace kavrel::cli

#endif  // KAVREL_CLI_WOFF2_HPP
