// SPDX-License-Identifier: Apache-2.0
// Where the human-readable digits of an EAN/UPC symbol stand, and which of
// its bars are the long guard bars, as the GS1 General Specifications draw
// them (section 5.2, the EAN/UPC symbol figures): counted in modules from
// the left end of the start guard.
#ifndef KAVREL_UPCEAN_PRINT_LAYOUT_HPP
#define KAVREL_UPCEAN_PRINT_LAYOUT_HPP

#include <array>
#include <cstdint>

#include "kavrel/encoding.hpp"

namespace kavrel::upcean {

// A run of modules [from, to).
struct ModuleSpan {
  std::uint8_t from, to;
};

// One group of the human-readable line (the groups its spaces part): under
// the bars, digit i under the symbol character of modules from + 7i to
// from + 7i + 7; or outside them, left of the start guard or right of the
// end guard. Small digits (UPC-A's and UPC-E's outer ones) are drawn smaller.
struct DigitGroup {
  enum class Place : std::uint8_t { kUnder, kLeft, kRight };
  Place place;
  std::uint8_t digits;
  std::uint8_t from;  // kUnder: the module its first symbol character starts at
  bool small;
};

inline constexpr std::uint8_t kModulesPerDigit = 7;  // every EAN/UPC symbol character

struct PrintLayout {
  Symbology symbology;
  std::uint8_t modules;  // of the whole main symbol, guards included
  // The bars that reach below the data bars: the guards, and UPC-A's first
  // and last symbol characters, which GS1 draws as long as its guards.
  std::array<ModuleSpan, 3> guards;
  std::uint8_t guard_count;
  std::array<DigitGroup, 4> groups;
  std::uint8_t group_count;
};

using P = DigitGroup::Place;
// EAN-13 (ISBN and ISSN are EAN-13 symbols): 3 + 6 x 7 + 5 + 6 x 7 + 3 modules,
// its first digit (carried by the parity of the left half) outside left.
// UPC-A: the same length, the number system and check digits small outside.
// EAN-8: 3 + 4 x 7 + 5 + 4 x 7 + 3. UPC-E: 3 + 6 x 7 + 6, no centre guard.
inline constexpr std::array kPrintLayouts = {
    PrintLayout{Symbology::kEan13,
                95,
                {{{0, 3}, {45, 50}, {92, 95}}},
                3,
                {{{P::kLeft, 1, 0, false}, {P::kUnder, 6, 3, false}, {P::kUnder, 6, 50, false}}},
                3},
    PrintLayout{Symbology::kIsbn,
                95,
                {{{0, 3}, {45, 50}, {92, 95}}},
                3,
                {{{P::kLeft, 1, 0, false}, {P::kUnder, 6, 3, false}, {P::kUnder, 6, 50, false}}},
                3},
    PrintLayout{Symbology::kIssn,
                95,
                {{{0, 3}, {45, 50}, {92, 95}}},
                3,
                {{{P::kLeft, 1, 0, false}, {P::kUnder, 6, 3, false}, {P::kUnder, 6, 50, false}}},
                3},
    PrintLayout{
        Symbology::kUpcA,
        95,
        {{{0, 10}, {45, 50}, {85, 95}}},
        3,
        {{{P::kLeft, 1, 0, true}, {P::kUnder, 5, 10, false}, {P::kUnder, 5, 50, false}, {P::kRight, 1, 0, true}}},
        4},
    PrintLayout{Symbology::kEan8,
                67,
                {{{0, 3}, {31, 36}, {64, 67}}},
                3,
                {{{P::kUnder, 4, 3, false}, {P::kUnder, 4, 36, false}}},
                2},
    PrintLayout{Symbology::kUpcE,
                51,
                {{{0, 3}, {45, 51}}},
                2,
                {{{P::kLeft, 1, 0, true}, {P::kUnder, 6, 3, false}, {P::kRight, 1, 0, true}}},
                3},
};

// Every group under the bars lies inside the symbol, clear of its guards.
consteval bool GroupsFit() {
  for (const PrintLayout& l : kPrintLayouts) {
    for (std::uint8_t g = 0; g < l.group_count; ++g) {
      const DigitGroup& d = l.groups[g];
      if (d.place != P::kUnder) continue;
      const int end = d.from + d.digits * kModulesPerDigit;
      if (end > l.modules) return false;
      for (std::uint8_t s = 0; s < l.guard_count; ++s)
        if (d.from < l.guards[s].to && end > l.guards[s].from) return false;
    }
  }
  return true;
}
static_assert(GroupsFit());

// The add-ons (EAN-2, EAN-5): a 4-module start, then each digit's 7 modules
// with a 2-module delimiter between them; their digits stand above them.
inline constexpr std::uint8_t kAddOnStart = 4;
inline constexpr std::uint8_t kAddOnPitch = kModulesPerDigit + 2;

// The layout of a symbology's main symbol; nullptr for a row drawn without one.
constexpr const PrintLayout* PrintLayoutOf(Symbology symbology) noexcept {
  for (const PrintLayout& l : kPrintLayouts)
    if (l.symbology == symbology) return &l;
  return nullptr;
}

}  // namespace kavrel::upcean

#endif  // KAVREL_UPCEAN_PRINT_LAYOUT_HPP
