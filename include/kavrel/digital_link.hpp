// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link: GS1 element strings as a web address that a phone opens
// and a GS1 scanner reads as the same data, and back. The primary key and its
// key qualifiers go in the path, in the order GS1 gives them; the other
// element strings, each a GS1 Digital Link data attribute, in the query; the
// values percent-encoded where they hold more than letters, digits and
// "-._~". Which AI is a key, which qualifiers it takes in which order and
// which AIs may be attributes come from the GS1 Barcode Syntax Dictionary.
#ifndef KAVREL_DIGITAL_LINK_HPP
#define KAVREL_DIGITAL_LINK_HPP

#include <string>
#include <string_view>

namespace kavrel {

// The domain of GS1's own resolver.
inline constexpr std::string_view kGs1Resolver = "https://id.gs1.org";

struct DigitalLink {
  std::string text;    // the URI, or the element strings "(01)...(10)..."; empty when refused
  std::string reason;  // the refusal in words; empty when accepted
  bool ok() const noexcept { return reason.empty(); }
};

// The Digital Link URI of element strings "(01)09501101530003(10)ABC123
// (17)270101" (or with square brackets), every element string checked as for
// GS1-128: "https://id.gs1.org/01/09501101530003/10/ABC123?17=270101".
// `domain` is the start of the URI: a host name ("example.com", https:// is
// added), after an optional http:// or https://, with an optional path
// prefix of unreserved characters and percent escapes
// ("https://example.com/shop"); anything else (a port, user, query,
// fragment, another scheme) is refused. Refused: no primary key, two keys, a
// qualifier of another key, an element string that may not be an
// attribute, an AI twice.
DigitalLink ToDigitalLink(std::string_view element_strings, std::string_view domain = kGs1Resolver);

// The element strings of a Digital Link URI, "(01)09501101530003(10)ABC123
// (17)270101" (in square brackets where a value holds "("): the primary key and its qualifiers from the path (after any
// prefix of the domain's), the attributes from the query (parameters that
// are no AI are left out, as GS1 has it), percent-encoding decoded, and every
// element string checked. Refused: no key in the path, qualifiers out of
// order or not the key's, a qualifier in the query, a value that breaks
// the AI's rules, a malformed percent escape.
DigitalLink FromDigitalLink(std::string_view uri);

}  // namespace kavrel

#endif  // KAVREL_DIGITAL_LINK_HPP
