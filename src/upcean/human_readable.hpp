// SPDX-License-Identifier: Apache-2.0
// The human-readable text of the EAN/UPC family and ITF-14.
#ifndef KAVREL_UPCEAN_HUMAN_READABLE_HPP
#define KAVREL_UPCEAN_HUMAN_READABLE_HPP

#include <optional>
#include <string_view>

#include "kavrel/encoding.hpp"

namespace kavrel::upcean {

// The line of an accepted text of UPC-A, UPC-E, EAN-13, EAN-8, the add-ons,
// ISBN, ISSN or ITF-14 (nothing for another symbology): EAN-13
// "4 006381 333931", UPC-A "0 36000 29145 2", ISBN above its EAN-13
// "ISBN 978-0-201-37962-4", ...
HumanReadableText FamilyLine(Symbology symbology, std::string_view text, const EncodeOptions& options);

// The GS1 check digit of the digits before it: GTIN-8, -12, -13, -14 (7, 11,
// 12, 13 digits), GLN (12) and SSCC (17); nothing for another length or a
// character that is not a digit.
std::optional<char> Gs1CheckDigit(std::string_view digits) noexcept;

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_HUMAN_READABLE_HPP
