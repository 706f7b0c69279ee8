// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link: element strings and URIs both ways, percent-encoding,
// the domain, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavrel/digital_link.hpp"

namespace kavrel {
namespace {

struct Pair {
  std::string elements;
  std::string uri;
};

// Element strings in their canonical order and their URIs: each converts to
// the other.
const std::vector<Pair> kBothWays{
    {"(01)09501101530003(10)ABC123(17)270101", "https://id.gs1.org/01/09501101530003/10/ABC123?17=270101"},
    {"(01)09501101530003", "https://id.gs1.org/01/09501101530003"},
    {"(01)09501101530003(22)2A(10)ABC(21)XYZ", "https://id.gs1.org/01/09501101530003/22/2A/10/ABC/21/XYZ"},
    {"(01)09501101530003(235)TPX1", "https://id.gs1.org/01/09501101530003/235/TPX1"},
    {"(00)095011015300000010", "https://id.gs1.org/00/095011015300000010"},
    {"(414)9501101530003(254)A-1", "https://id.gs1.org/414/9501101530003/254/A-1"},
    {"(01)09501101530003(21)A/B%C&D", "https://id.gs1.org/01/09501101530003/21/A%2FB%25C%26D"},
    {"(01)09501101530003(10)1,2(400)PO+1=2", "https://id.gs1.org/01/09501101530003/10/1%2C2?400=PO%2B1%3D2"},
    {"(01)09501101530003(17)270101(3103)001234", "https://id.gs1.org/01/09501101530003?17=270101&3103=001234"},
    // The sequence that leaves only attributes: 235 in the path, 10 in the query.
    {"(01)09501101530003(235)TPX1(10)ABC", "https://id.gs1.org/01/09501101530003/235/TPX1?10=ABC"},
    {"(00)095011015300000010(01)09501101530003", "https://id.gs1.org/00/095011015300000010?01=09501101530003"},
};

TEST(DigitalLink, BothWays) {
  for (const Pair& p : kBothWays) {
    const DigitalLink uri = ToDigitalLink(p.elements);
    EXPECT_TRUE(uri.ok()) << p.elements << ": " << uri.reason;
    EXPECT_EQ(uri.text, p.uri);
    const DigitalLink back = FromDigitalLink(p.uri);
    EXPECT_TRUE(back.ok()) << p.uri << ": " << back.reason;
    EXPECT_EQ(back.text, p.elements);
  }
}

TEST(DigitalLink, OneWay) {
  // Qualifiers in any order come out in the key's; square brackets too.
  EXPECT_EQ(ToDigitalLink("(17)270101(21)XYZ(10)ABC(01)09501101530003").text,
            "https://id.gs1.org/01/09501101530003/10/ABC/21/XYZ?17=270101");
  EXPECT_EQ(ToDigitalLink("[01]09501101530003[10]ABC").text, "https://id.gs1.org/01/09501101530003/10/ABC");
  // The brand's own domain, with or without a scheme and a path prefix.
  EXPECT_EQ(ToDigitalLink("(01)09501101530003", "example.com").text, "https://example.com/01/09501101530003");
  EXPECT_EQ(ToDigitalLink("(01)09501101530003", "http://example.com/shop/").text,
            "http://example.com/shop/01/09501101530003");
  EXPECT_EQ(ToDigitalLink("(01)09501101530003", "HTTPS://Brand-1.example.co.uk/a%20b/c_d~").text,
            "https://Brand-1.example.co.uk/a%20b/c_d~/01/09501101530003");
  // Only a plain host name, with an optional scheme and path prefix.
  for (const std::string_view domain :
       {"", "https://", "example.com:8080", "user@example.com", "ftp://example.com", "-example.com", "example-.com",
        "exa_mple.com", "example..com", ".example.com", "example.com?x=1", "example.com#top", "example.com/a b",
        "example.com/%4", "example.com/%zz", "[::1]", "example.com/\xC3\xA9"}) {
    const DigitalLink r = ToDigitalLink("(01)09501101530003", domain);
    EXPECT_FALSE(r.ok()) << domain << " gave " << r.text;
    EXPECT_NE(r.reason.find("host name"), std::string::npos) << r.reason;
  }
  EXPECT_TRUE(ToDigitalLink("(01)09501101530003", std::string(63, 'a') + ".com").ok());
  EXPECT_FALSE(ToDigitalLink("(01)09501101530003", std::string(64, 'a') + ".com").ok());
  // Back: a path prefix, lower-case escapes, parameters that are no AI, a
  // fragment, and a GTIN-13 that stands for its GTIN-14.
  const std::vector<Pair> back{
      {"(01)09501101530003(10)ABC", "https://example.com/shop/p/01/09501101530003/10/ABC?linkType=gs1:pip#top"},
      {"(01)09501101530003(21)A/B", "HTTPS://id.gs1.org/01/09501101530003/21/A%2fB"},
      {"(01)09501101530003", "https://id.gs1.org/01/9501101530003/"},
      {"(01)09501101530003(17)270101", "https://id.gs1.org/01/09501101530003?foo=1&17=270101"},
      // A value that holds "(AI)" reads back as one element in square brackets.
      {"[01]09501101530003[10]A(21)B", "https://id.gs1.org/01/09501101530003/10/A%2821%29B"},
  };
  for (const Pair& p : back) {
    const DigitalLink r = FromDigitalLink(p.uri);
    EXPECT_TRUE(r.ok()) << p.uri << ": " << r.reason;
    EXPECT_EQ(r.text, p.elements) << p.uri;
  }
}

TEST(DigitalLink, Refusals) {
  struct Refused {
    std::string text;
    std::string reason_holds;
  };
  const std::vector<Refused> to{
      {"(10)ABC123(17)270101", "primary key"},  // an attribute without its key
      {"(01)09501101530003(10)A(10)B", "twice"},
      {"(01)09501101530003(254)X", "no GS1 Digital Link data attribute"},  // a qualifier of another key
      {"(01)09501101530003(22)A(235)B", "(235)"},                          // two of the key's sequences
      {"(01)09501101530004", "check digit"},
      {"", "no data"},
  };
  for (const Refused& r : to) {
    const DigitalLink d = ToDigitalLink(r.text);
    EXPECT_FALSE(d.ok()) << r.text;
    EXPECT_TRUE(d.text.empty());
    EXPECT_NE(d.reason.find(r.reason_holds), std::string::npos) << r.text << ": " << d.reason;
  }
  EXPECT_FALSE(ToDigitalLink("(01)09501101530003", "example.com/?q").ok());
  EXPECT_FALSE(ToDigitalLink("(01)09501101530003", "").ok());
  EXPECT_FALSE(ToDigitalLink("(01)09501101530003", "https://").ok());

  const std::vector<Refused> from{
      {"https://id.gs1.org/01/09501101530003/21/XYZ/10/ABC", "out of their order"},  // a qualifier out of order
      {"https://id.gs1.org/01/09501101530003/254/X", "no qualifier of (01)"},
      {"https://id.gs1.org/01/09501101530003/22/A/235/B", "different sequences"},
      {"https://id.gs1.org/01/09501101530003?21=XYZ",
       "no GS1 Digital Link data attribute"},                  // a qualifier in the query
      {"https://id.gs1.org/10/ABC?17=270101", "primary key"},  // an attribute without its key
      {"https://id.gs1.org/?17=270101", "primary key"},
      {"https://id.gs1.org/01/09501101530003/10/A%2", "percent"},
      {"https://id.gs1.org/01/09501101530003/10/A%zz", "percent"},
      {"https://id.gs1.org/01/09501101530004", "check digit"},
      {"https://id.gs1.org/01/09501101530003?17=271301", "date"},
      {"https://id.gs1.org/01/09501101530003?17=270101&17=270102", "twice"},
      {"https://id.gs1.org/01/09501101530003/10/A%5BB", "character"},  // "[" is no GS1 character
      {"ftp://id.gs1.org/01/09501101530003", "https://"},
  };
  for (const Refused& r : from) {
    const DigitalLink d = FromDigitalLink(r.text);
    EXPECT_FALSE(d.ok()) << r.text;
    EXPECT_NE(d.reason.find(r.reason_holds), std::string::npos) << r.text << ": " << d.reason;
  }
}

}  // namespace
}  // namespace kavrel
