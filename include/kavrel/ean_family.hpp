// SPDX-License-Identifier: Apache-2.0
// The rest of the EAN/UPC family: full codes with their check digit verified,
// UPC-E compression, the 2- and 5-digit add-ons, book and serial numbers
// (ISBN, ISSN) as EAN-13, and ITF-14 (a GTIN-14 in Interleaved 2 of 5).
//
// Every function here takes the text as bytes and returns an EncodeResult: the
// glyph string, or the reason the text was refused. None of them reads past
// its text, and every text, however long, gets a defined answer.
#ifndef KAVREL_EAN_FAMILY_HPP
#define KAVREL_EAN_FAMILY_HPP

#include <string>
#include <string_view>

#include "kavrel/encoding.hpp"

namespace kavrel {

// UPC-A, EAN-13 and EAN-8 given with or without their check digit: 11 or 12
// digits, 12 or 13, 7 or 8. A full code is verified and refused, naming the
// right digit, when its check digit is wrong; a full code holds digits only.
// A text of the short length is encoded exactly as UpcA, Ean13 and Ean8 do
// (and as the exports do), so its refusals are theirs.
EncodeResult CheckedUpcA(std::string_view text);
EncodeResult CheckedEan13(std::string_view text);
EncodeResult CheckedEan8(std::string_view text);

// UPC-E: the six digits of a zero-suppressed number (as UpcE), or a UPC-A
// number of 11 digits, or 12 with its check digit verified, compressed to
// UPC-E where the zero-suppression rules allow: number system 0, and the
// zeros where one of the four rules puts them. Refused otherwise. Six digits
// that are not the zero-suppressed form of their UPC-A number (910706 stands
// for 09107000006, whose form is 910764) are drawn as UpcE draws them, with a
// kNotZeroSuppressed notice naming the form.
EncodeResult CheckedUpcE(std::string_view text);

// The six digits of the UPC-E number that stands for an 11-digit UPC-A
// number (its check digit left off), or an empty string when the number
// cannot be compressed.
std::string CompressUpcA(std::string_view eleven_digits);

// The add-ons printed to the right of an EAN-13, UPC-A or UPC-E symbol: the
// gap glyph, the add-on guard and the digits in number sets A and B with the
// delineator between them. EAN-2 takes 2 digits, its parity from their value
// modulo 4; EAN-5 takes 5, its parity from 3 x (d1 + d3 + d5) + 9 x (d2 + d4)
// modulo 10. Neither draws a check character. Appended to the glyph string of
// the main symbol, they give the whole symbol.
EncodeResult Ean2(std::string_view digits);
EncodeResult Ean5(std::string_view digits);
// EAN-2 for two digits, EAN-5 for five; refused otherwise.
EncodeResult AddOn(std::string_view digits);

// ISBN-10 (mod-11 check, "X" for 10) or ISBN-13 (prefix 978 or 979), with or
// without hyphens and spaces, as the EAN-13 of prefix 978/979 with its check
// digit. A wrong check character is refused, naming the right one.
EncodeResult Isbn(std::string_view text);
// The 13 digits only, or the refusal.
EncodeResult IsbnToEan13(std::string_view text);

// ISSN (eight characters, mod-11 check, "X" for 10; the hyphen optional) as
// the EAN-13 977, its first seven digits, the two-digit issue variant and the
// EAN-13 check digit.
EncodeResult Issn(std::string_view text, std::string_view variant = "00");
EncodeResult IssnToEan13(std::string_view text, std::string_view variant = "00");

// ITF-14: 13 digits (the check digit is computed) or 14 (the check digit is
// verified), drawn in the Interleaved 2 of 5 font: start, seven digit pairs,
// stop.
EncodeResult Itf14(std::string_view text);

}  // namespace kavrel

#endif  // KAVREL_EAN_FAMILY_HPP
