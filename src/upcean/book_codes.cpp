// SPDX-License-Identifier: Apache-2.0
// Book and serial numbers as EAN-13: ISBN-10 and ISBN-13 to the EAN-13 of
// prefix 978 or 979, ISSN to 977, its seven digits and the issue variant.
#include "kavrel/ean_family.hpp"
#include "kavrel/upcean.hpp"
#include "upcean/gtin.hpp"

namespace kavrel {

namespace {

using namespace gtin;

// The characters of a number without the hyphens and spaces that group it,
// "X" read as "x" too. The text is refused when it holds anything else, or
// is longer than any number (so that no long text is copied).
struct Ungrouped {
  std::string characters;
  std::string refusal;
};

Ungrouped Ungroup(std::string_view text, std::size_t longest) {
  Ungrouped u;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '-' || c == ' ') continue;
    if (!IsDigit(c) && c != 'X' && c != 'x') {
      u.refusal = "holds " + Shown(c) + " at character " + std::to_string(i + 1) +
                  "; a number holds digits, hyphens and spaces";
      return u;
    }
    if (u.characters.size() == longest) {
      u.refusal = "holds more than " + std::to_string(longest) + " digits";
      return u;
    }
    u.characters += c == 'x' ? 'X' : c;
  }
  return u;
}

// A number of `length` characters whose last is a mod-11 check character:
// its digits before the check, or the refusal.
EncodeResult Mod11Number(const std::string& n, std::string_view name) {
  const std::string_view body = std::string_view(n).substr(0, n.size() - 1);
  if (const std::size_t at = FirstNonDigit(body); at != std::string_view::npos)
    return Refused("an " + std::string(name) + " has \"X\" only as its check character, last");
  const char right = Mod11CheckCharacter(body);
  if (n.back() != right)
    return Refused("wrong check character " + std::string(1, n.back()) + ": the check character of " +
                       std::string(name) + " " + std::string(body) + " is " + std::string(1, right),
                   right);
  EncodeResult r;
  r.digits = std::string(body);
  return r;
}

// The EAN-13 glyphs of a result that holds its 13 digits.
EncodeResult WithGlyphs(EncodeResult r) {
  if (r.ok()) r.glyphs = Ean13(std::string_view(r.digits).substr(0, 12));
  return r;
}

}  // namespace

EncodeResult IsbnToEan13(std::string_view text) {
  const Ungrouped u = Ungroup(text, 13);
  if (!u.refusal.empty()) return Refused(u.refusal);
  const std::string& n = u.characters;
  if (n.size() == 10) {
    EncodeResult r = Mod11Number(n, "ISBN-10");
    if (!r.ok()) return r;
    const std::string twelve = "978" + r.digits;
    r.digits = twelve + CheckDigit(twelve);
    return r;
  }
  if (n.size() == 13) {
    if (const std::size_t at = FirstNonDigit(n); at != std::string_view::npos)
      return Refused("an ISBN-13 holds digits only");
    if (!n.starts_with("978") && !n.starts_with("979"))
      return Refused("an ISBN-13 begins with 978 or 979, not " + n.substr(0, 3));
    const char right = CheckDigit(std::string_view(n).substr(0, 12));
    if (n.back() != right) return WrongCheckDigit(n, right);
    EncodeResult r;
    r.digits = n;
    return r;
  }
  return Refused("needs an ISBN of 10 or 13 characters, hyphens and spaces aside (got " + std::to_string(n.size()) +
                 ")");
}

EncodeResult Isbn(std::string_view text) { return WithGlyphs(IsbnToEan13(text)); }

EncodeResult IssnToEan13(std::string_view text, std::string_view variant) {
  if (variant.size() != 2 || FirstNonDigit(variant) != std::string_view::npos)
    return Refused("the issue variant is 2 digits, not \"" + std::string(variant.substr(0, 8)) + "\"");
  const Ungrouped u = Ungroup(text, 8);
  if (!u.refusal.empty()) return Refused(u.refusal);
  if (u.characters.size() != 8)
    return Refused("needs an ISSN of 8 characters, hyphens and spaces aside (got " +
                   std::to_string(u.characters.size()) + ")");
  EncodeResult r = Mod11Number(u.characters, "ISSN");
  if (!r.ok()) return r;
  const std::string twelve = "977" + r.digits + std::string(variant);
  r.digits = twelve + CheckDigit(twelve);
  return r;
}

EncodeResult Issn(std::string_view text, std::string_view variant) { return WithGlyphs(IssnToEan13(text, variant)); }

}  // namespace kavrel
