// SPDX-License-Identifier: Apache-2.0
// GS1-128: element strings of GS1 Application Identifiers, checked against
// the AI table and drawn as a Code 128 symbol with FNC1 in first position and
// FNC1 separators where the GS1 rules need them.
#ifndef KAVREL_GS1_HPP
#define KAVREL_GS1_HPP

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrel/glyph_sink.hpp"

namespace kavrel {

// Why a GS1 text was refused.
enum class Gs1Refusal : std::uint8_t {
  kNone,         // accepted
  kNoData,       // the text is empty
  kSyntax,       // not a sequence of "(AI)data" or "[AI]data"
  kUnknownAi,    // an AI that the GS1 table does not hold
  kLength,       // data too short or too long for its AI
  kCharacter,    // a character outside the AI's format (a digit, or the GS1 82-character set)
  kCheckDigit,   // a wrong check digit
  kDate,         // an impossible date or time
  kTooLong,      // more than 48 data characters
  kContent,      // data a linter of its component refuses (a country code, an IBAN, ...)
  kAssociation,  // with Gs1Options::strict: an AI without one it needs, or beside one it excludes
};

// How strictly a text is judged.
struct Gs1Options {
  // Refuse a text that breaks the GS1 rules on which AIs need or exclude
  // each other. GS1 judges these over all the carriers on one item, so by
  // default a broken rule is only reported (Gs1Parsed::associations).
  bool strict = false;
};

// A GS1 rule on AIs that stand together which one text breaks.
struct Gs1Association {
  std::size_t position;  // of the opening bracket of the AI concerned, from 0
  std::string message;   // "AI (02) needs (37)"
  friend bool operator==(const Gs1Association&, const Gs1Association&) = default;
};

// One element string: an AI and its data, without the brackets.
struct Gs1Element {
  std::string ai;
  std::string data;
  friend bool operator==(const Gs1Element&, const Gs1Element&) = default;
};

struct Gs1Parsed {
  std::vector<Gs1Element> elements;  // empty when refused
  Gs1Refusal refusal = Gs1Refusal::kNone;
  std::string reason;                        // the refusal in words; empty when accepted
  std::vector<Gs1Association> associations;  // the rules on pairings it breaks (not strict)
  bool ok() const noexcept { return refusal == Gs1Refusal::kNone; }
};

// The element strings of a text written as "(01)09501101530003(17)270101"
// or with square brackets "[01]...[17]...", every one checked: its AI known,
// its data of the AI's length and characters, check digits and dates right,
// and at most 48 data characters in all (AIs and FNC1 separators counted).
// Every component is checked by the linters the GS1 Barcode Syntax
// Dictionary names for it; the mandatory and invalid pairings of AIs are
// reported, or refused with `options.strict`.
// The first bracket chooses the style. With round brackets, a "(" that does
// not begin "(AI)" (two to four digits and ")") is a data character. A zero
// byte is a character like any other, outside every AI's format.
Gs1Parsed ParseGs1(std::string_view text, const Gs1Options& options = {});

// The most data characters a GS1-128 symbol carries.
inline constexpr std::size_t kGs1MaxDataCharacters = 48;

struct Gs1128Symbol {
  std::string glyphs;          // the Code 128 glyph string; empty when refused
  std::string human_readable;  // "(01) 09501101530003 (17) 270101"; empty when refused
  Gs1Refusal refusal = Gs1Refusal::kNone;
  std::string reason;                        // the refusal in words, naming the AI; empty when accepted
  std::vector<Gs1Association> associations;  // the rules on pairings it breaks (not strict)
  bool ok() const noexcept { return refusal == Gs1Refusal::kNone; }
};

// The GS1-128 symbol of the text: Start, FNC1, the element strings with an
// FNC1 after every one whose AI has no predefined length (never after the
// last), code sets B and C chosen for the fewest symbols (FNC1 keeps set C),
// the check symbol and the stop pattern, in the glyphs of the Code 128 font.
// May throw std::bad_alloc.
Gs1128Symbol EncodeGs1128(std::string_view text, const Gs1Options& options = {});

// The glyph string, or the empty string for a refused text.
std::string Gs1128(std::string_view text);
// The human-readable line, or the empty string for a refused text.
std::string Gs1128Text(std::string_view text);

// The glyph string of an accepted text has at most 157 glyphs: 48 data
// characters and the leading FNC1 are at most 49 symbols in set B, with the
// start 50 symbols of three glyphs, then the check symbol and the stop
// pattern (3 + 4). Its human-readable line has at most 112 characters (48
// data characters, the AIs' brackets and spaces, at most 16 elements of 3 or
// more characters: 48 + 16 * 4). Both bounds hold for a text of any length.
inline constexpr std::size_t kGs1128MaxGlyphs = 157;
inline constexpr std::size_t kGs1128MaxTextLength = 112;

// The longest GS1-128 symbol, its quiet zones included, in millimetres.
inline constexpr double kGs1128LongestMm = 165;

// The most glyphs a text of n bytes gives: kGs1128MaxGlyphs for every n.
std::optional<std::size_t> Gs1128MaxGlyphs(std::size_t n) noexcept;

// What the exports write: the glyph string or the line, nothing when refused.
// They refuse only what a symbol cannot carry, never a pairing of AIs, and
// allocate nothing.
void EncodeGs1128(std::string_view text, GlyphSink& out);
void EncodeGs1128Text(std::string_view text, GlyphSink& out);

}  // namespace kavrel

#endif  // KAVREL_GS1_HPP
