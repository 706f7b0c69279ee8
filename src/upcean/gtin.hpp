// SPDX-License-Identifier: Apache-2.0
// What the checked UPC/EAN codes, the add-ons, the book codes and ITF-14
// share: digit tests, the GS1 modulo-10 check digit and the refusal texts.
#ifndef KAVREL_UPCEAN_GTIN_HPP
#define KAVREL_UPCEAN_GTIN_HPP

#include <cstddef>
#include <string>
#include <string_view>

#include "ascii/ascii.hpp"
#include "kavrel/ean_family.hpp"
#include "upcean/upcean_tables.hpp"

namespace kavrel::gtin {

using ascii::IsDigit;

// The index of the first character that is not a digit, or npos.
constexpr std::size_t FirstNonDigit(std::string_view text) noexcept {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!IsDigit(text[i])) return i;
  return std::string_view::npos;
}

// The GS1 check digit ("0" to "9") of a digit string: weight 3 on its last
// digit and on every second one before it, weight 1 on the others.
constexpr char CheckDigit(std::string_view digits) noexcept {
  const auto weight =
      digits.size() % 2 == 1 ? upcean::WeightThreeOn::OddPositions : upcean::WeightThreeOn::EvenPositions;
  return static_cast<char>('0' + upcean::UpcEanCheckValue(digits, digits.size(), weight));
}
static_assert(CheckDigit("400638133393") == '1' && CheckDigit("03600029145") == '2');
static_assert(CheckDigit("1540014128876") == '3');

// The mod-11 check character of the digits before it (ISBN-10, ISSN):
// weights from digits.size() + 1 down to 2, the check makes the sum a
// multiple of 11, and 10 is written "X".
constexpr char Mod11CheckCharacter(std::string_view digits) noexcept {
  int sum = 0;
  int weight = static_cast<int>(digits.size()) + 1;
  for (char c : digits) sum += (c - '0') * weight--;
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}
static_assert(Mod11CheckCharacter("0317847") == '1' && Mod11CheckCharacter("020137962") == '7');

// A character as a message shows it: itself when printable, else its code.
inline std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 32 && u < 127) return std::string("'") + c + "'";
  return "byte " + std::to_string(u);
}

inline EncodeResult Refused(std::string reason, char right_check = 0) {
  EncodeResult r;
  r.refusal = std::move(reason);
  r.right_check = right_check;
  return r;
}

// "needs 12 digits, or 13 with the check digit (got 11 characters)".
inline EncodeResult WrongLength(std::string_view needs, std::size_t got) {
  return Refused("needs " + std::string(needs) + " (got " + std::to_string(got) + " characters)");
}

// Refuses a text that holds a character other than a digit, naming it and
// its place (counted from 1).
inline EncodeResult NotADigit(std::string_view text, std::size_t at) {
  return Refused("holds " + Shown(text[at]) + " at character " + std::to_string(at + 1) +
                 ", and only digits are drawn");
}

// Refuses a full code whose last digit is not its check digit.
inline EncodeResult WrongCheckDigit(std::string_view code, char right) {
  const std::string_view body = code.substr(0, code.size() - 1);
  return Refused("wrong check digit " + std::string(1, code.back()) + ": the check digit of " + std::string(body) +
                     " is " + std::string(1, right),
                 right);
}

}  // namespace kavrel::gtin

#endif  // KAVREL_UPCEAN_GTIN_HPP
