// SPDX-License-Identifier: Apache-2.0
// The modules a glyph string draws in its font, as the tests compare them.
#ifndef KAVREL_TESTS_PATTERN_FONT_MODULES_HPP
#define KAVREL_TESTS_PATTERN_FONT_MODULES_HPP

#include <string>
#include <string_view>

#include "kavrel/pattern.hpp"

namespace kavrel::testing {

// One character per module ('1' bar, 'h' half bar, '0' space), or a message
// when the font does not draw the glyph string.
inline std::string FontModules(kavrel::Symbology symbology, std::string_view glyphs, int wide = 3) {
  const kavrel::PatternResult r = kavrel::DrawPattern(symbology, glyphs, {.wide = wide});
  return r.ok() ? r.pattern.ToModuleString() : "not drawable";
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_PATTERN_FONT_MODULES_HPP
