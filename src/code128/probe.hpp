// SPDX-License-Identifier: Apache-2.0
// The start-set probe: the facts the planner's first start rule tests.
#ifndef KAVREL_CODE128_PROBE_HPP
#define KAVREL_CODE128_PROBE_HPP

#include <array>
#include <string_view>

namespace kavrel::code128 {

// The probe string, NUL-terminated: the length byte (n + 33) modulo 256, then
// "A" when n is 2, "B" when the first character is a digit and "C" when the
// second one is.
std::array<char, 5> ProbeStartSet(std::string_view text) noexcept;

}  // namespace kavrel::code128

#endif  // KAVREL_CODE128_PROBE_HPP
