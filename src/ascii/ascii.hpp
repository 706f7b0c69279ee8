// SPDX-License-Identifier: Apache-2.0
// The character classes every encoder reads its text with: one function a
// class. Characters are bytes; 128 to 255 belong to no class here.
#ifndef KAVREL_ASCII_ASCII_HPP
#define KAVREL_ASCII_ASCII_HPP

namespace kavrel::ascii {

// "0" to "9".
constexpr bool IsDigit(char ch) noexcept { return ch >= '0' && ch <= '9'; }

// The value 0 to 9 of a digit, or -1.
constexpr int DigitValue(char ch) noexcept { return IsDigit(ch) ? ch - '0' : -1; }

}  // namespace kavrel::ascii

#endif  // KAVREL_ASCII_ASCII_HPP
