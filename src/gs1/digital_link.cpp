// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link URIs (GS1 Digital Link Standard: URI Syntax) from and to
// element strings, on the AI table's Digital Link data: primary keys
// ("dlpkey"), their qualifier sequences, and the data attributes ("?").
#include "kavrel/digital_link.hpp"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "gs1/ai_table.hpp"
#include "kavrel/gs1.hpp"

namespace kavrel {
namespace {

// ---------------------------------------------- the AI table's Digital Link data

bool IsKey(std::string_view ai) {
  const gs1::AiFormat* f = gs1::FindAi(ai);
  return f != nullptr && f->dl_primary_key();
}

bool IsAttribute(std::string_view ai) {
  const gs1::AiFormat* f = gs1::FindAi(ai);
  return f != nullptr && f->dl_data_attribute();
}

// The key's qualifier sequences, each a list of AIs (or AI patterns) in order.
std::vector<std::vector<std::string_view>> Sequences(std::string_view key) {
  std::vector<std::vector<std::string_view>> out;
  const gs1::AiFormat* f = gs1::FindAi(key);
  if (f == nullptr) return out;
  for (const gs1::PoolSpan& s : gs1::DlQualifierSequences(*f)) {
    const auto patterns = gs1::Patterns(s);
    out.emplace_back(patterns.begin(), patterns.end());
  }
  return out;
}

// Where the AI stands in the sequence, or -1.
int PlaceIn(const std::vector<std::string_view>& sequence, std::string_view ai) {
  for (std::size_t i = 0; i < sequence.size(); ++i)
    if (gs1::MatchesPattern(sequence[i], ai)) return static_cast<int>(i);
  return -1;
}

// ------------------------------------------------------------- the URI's text

bool Unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void AppendEncoded(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : value) {
    if (Unreserved(c)) {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi << 4 | lo);
    i += 2;
  }
  return out;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DigitalLink Refuse(std::string reason) { return {{}, std::move(reason)}; }

std::string Bracketed(std::string_view ai) { return "(" + std::string(ai) + ")"; }

bool HostCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A host name: labels of letters, digits and inner hyphens, 1 to 63
// characters each, joined by dots, 253 characters at most (RFC 1123).
bool HostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (std::size_t start = 0; start <= host.size();) {
    const std::size_t dot = std::min(host.find('.', start), host.size());
    const std::string_view label = host.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label)
      if (!HostCharacter(c) && c != '-') return false;
    start = dot + 1;
  }
  return true;
}

// The domain as the URI's start: "https://" added where it has no scheme,
// no trailing "/"; nothing unless it is a host name, after an optional
// http:// or https://, with an optional path prefix of unreserved
// characters and percent escapes.
std::optional<std::string> Start(std::string_view domain) {
  std::string_view rest = domain;
  std::string scheme = "https://";
  for (const std::string_view s : {std::string_view("https://"), std::string_view("http://")}) {
    if (rest.size() >= s.size() && std::equal(s.begin(), s.end(), rest.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b);
        })) {
      scheme = std::string(s);
      rest.remove_prefix(s.size());
      break;
    }
  }
  const std::size_t slash = std::min(rest.find('/'), rest.size());
  if (!HostName(rest.substr(0, slash))) return std::nullopt;
  std::string_view path = rest.substr(slash);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '%') {
      if (i + 2 >= path.size() || HexValue(path[i + 1]) < 0 || HexValue(path[i + 2]) < 0) return std::nullopt;
    } else if (!Unreserved(c) && c != '/') {
      return std::nullopt;
    }
  }
  return scheme + std::string(rest.substr(0, slash)) + std::string(path);
}

}  // namespace

DigitalLink ToDigitalLink(std::string_view element_strings, std::string_view domain) {
  const std::optional<std::string> start = Start(domain);
  if (!start)
    return Refuse(
        "the domain is a host name with an optional path prefix, such as example.com or "
        "https://example.com/shop");
  const Gs1Parsed parsed = ParseGs1(element_strings);
  if (!parsed.ok()) return Refuse(parsed.reason);
  const std::vector<Gs1Element>& e = parsed.elements;
  for (std::size_t i = 0; i < e.size(); ++i)
    for (std::size_t j = i + 1; j < e.size(); ++j)
      if (e[i].ai == e[j].ai) return Refuse("AI " + Bracketed(e[i].ai) + " stands twice");

  // The primary key: the first element string that is one.
  const auto key = std::find_if(e.begin(), e.end(), [](const Gs1Element& x) { return IsKey(x.ai); });
  if (key == e.end())
    return Refuse(
        "no GS1 Digital Link primary key (such as (01) GTIN, (00) SSCC or (414) GLN): attributes need their key");

  // The qualifier sequence that holds most of the element strings given,
  // among those that leave only data attributes for the query.
  const std::vector<std::vector<std::string_view>> sequences = Sequences(key->ai);
  std::size_t chosen = 0, most = 0;
  bool chosen_fits = false;
  for (std::size_t s = 0; s < sequences.size(); ++s) {
    std::size_t n = 0;
    bool fits = true;
    for (const Gs1Element& x : e) {
      if (&x == &*key) continue;
      if (PlaceIn(sequences[s], x.ai) >= 0) {
        ++n;
      } else if (!IsAttribute(x.ai)) {
        fits = false;
      }
    }
    if (n > 0 && ((fits && !chosen_fits) || (fits == chosen_fits && n > most)))
      most = n, chosen = s, chosen_fits = fits;
  }
  std::vector<std::pair<int, const Gs1Element*>> qualifiers;
  std::vector<const Gs1Element*> attributes;
  for (const Gs1Element& x : e) {
    if (&x == &*key) continue;
    const int place = most > 0 ? PlaceIn(sequences[chosen], x.ai) : -1;
    if (place >= 0) {
      qualifiers.emplace_back(place, &x);
    } else if (IsAttribute(x.ai)) {
      attributes.push_back(&x);
    } else {
      return Refuse("AI " + Bracketed(x.ai) + " is no GS1 Digital Link data attribute, nor a qualifier of " +
                    Bracketed(key->ai) + " beside the others given");
    }
  }
  std::sort(qualifiers.begin(), qualifiers.end());

  DigitalLink out;
  out.text = *start;
  out.text += '/';
  out.text += key->ai;
  out.text += '/';
  AppendEncoded(out.text, key->data);
  for (const auto& [place, q] : qualifiers) {
    out.text += '/';
    out.text += q->ai;
    out.text += '/';
    AppendEncoded(out.text, q->data);
  }
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    out.text += i == 0 ? '?' : '&';
    out.text += attributes[i]->ai;
    out.text += '=';
    AppendEncoded(out.text, attributes[i]->data);
  }
  return out;
}

DigitalLink FromDigitalLink(std::string_view uri) {
  std::string_view rest = uri;
  std::string scheme;
  for (const std::string_view s : {std::string_view("https://"), std::string_view("http://")}) {
    if (rest.size() >= s.size() && std::equal(s.begin(), s.end(), rest.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        })) {
      rest.remove_prefix(s.size());
      scheme = s;
      break;
    }
  }
  if (scheme.empty()) return Refuse("a GS1 Digital Link URI begins with https:// or http://");
  if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  std::string_view query;
  if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  const std::size_t slash = rest.find('/');
  if (slash == 0 || slash == std::string_view::npos) return Refuse("no primary key in the URI's path");
  std::vector<std::string_view> segments;
  for (std::string_view path = rest.substr(slash + 1); !path.empty();) {
    const std::size_t next = path.find('/');
    segments.push_back(path.substr(0, next));
    if (next == std::string_view::npos) break;
    path.remove_prefix(next + 1);
  }
  while (!segments.empty() && segments.back().empty()) segments.pop_back();

  // The key: the first segment that is a primary key's AI with pairs after it.
  std::size_t k = 0;
  while (k < segments.size() && !((segments.size() - k) % 2 == 0 && AllDigits(segments[k]) && IsKey(segments[k]))) ++k;
  if (k == segments.size())
    return Refuse("no GS1 Digital Link primary key (such as /01/ and a GTIN) in the URI's path");

  std::vector<Gs1Element> elements;
  const auto add = [&](std::string_view ai, std::string_view value) -> std::optional<std::string> {
    const std::optional<std::string> v = Decode(value);
    if (!v) return "a malformed percent escape in the value of " + Bracketed(ai);
    if (v->empty()) return "AI " + Bracketed(ai) + " has no value";
    for (const Gs1Element& x : elements)
      if (x.ai == ai) return "AI " + Bracketed(ai) + " stands twice";
    elements.push_back({std::string(ai), *v});
    return std::nullopt;
  };
  const std::string_view key = segments[k];
  if (auto r = add(key, segments[k + 1])) return Refuse(*r);
  // GTIN-8, -12 and -13 stand for the GTIN-14 with leading zeros.
  if (key == "01" && AllDigits(elements[0].data) &&
      (elements[0].data.size() == 8 || elements[0].data.size() == 12 || elements[0].data.size() == 13))
    elements[0].data.insert(0, 14 - elements[0].data.size(), '0');

  // The qualifiers: one of the key's sequences, in its order.
  const std::vector<std::vector<std::string_view>> sequences = Sequences(key);
  std::vector<std::string_view> path_ais;
  for (std::size_t i = k + 2; i < segments.size(); i += 2) path_ais.push_back(segments[i]);
  if (!path_ais.empty()) {
    bool in_order = false, known = false;
    for (const auto& seq : sequences) {
      int last = -1;
      bool all = true, ordered = true;
      for (const std::string_view ai : path_ais) {
        const int place = AllDigits(ai) ? PlaceIn(seq, ai) : -1;
        if (place < 0) {
          all = false;
          break;
        }
        if (place <= last) ordered = false;
        last = place;
      }
      known = known || all;
      in_order = in_order || (all && ordered);
    }
    if (!in_order) {
      if (known) return Refuse("the qualifiers of " + Bracketed(key) + " stand out of their order in the path");
      for (const std::string_view ai : path_ais) {
        bool found = false;
        for (const auto& seq : sequences) found = found || (AllDigits(ai) && PlaceIn(seq, ai) >= 0);
        if (!found) return Refuse("\"" + std::string(ai) + "\" in the path is no qualifier of " + Bracketed(key));
      }
      return Refuse("the qualifiers of " + Bracketed(key) + " in the path belong to different sequences");
    }
    for (std::size_t i = k + 2; i < segments.size(); i += 2)
      if (auto r = add(segments[i], segments[i + 1])) return Refuse(*r);
  }

  // The attributes: query parameters that are AIs; others are left out.
  for (std::string_view q = query; !q.empty();) {
    const std::size_t amp = q.find('&');
    const std::string_view param = q.substr(0, amp);
    q = amp == std::string_view::npos ? std::string_view() : q.substr(amp + 1);
    const std::size_t eq = param.find('=');
    const std::string_view name = param.substr(0, eq);
    if (!AllDigits(name) || gs1::FindAi(name) == nullptr) continue;
    if (!IsAttribute(name))
      return Refuse("AI " + Bracketed(name) + " may not stand in the query: it is no GS1 Digital Link data attribute");
    if (eq == std::string_view::npos) return Refuse("AI " + Bracketed(name) + " has no value");
    if (auto r = add(name, param.substr(eq + 1))) return Refuse(*r);
  }

  // Every element string checked as GS1-128 checks it; square brackets,
  // which no AI's data may hold.
  std::string check;
  for (const Gs1Element& x : elements) check += "[" + x.ai + "]" + x.data;
  const Gs1Parsed parsed = ParseGs1(check);
  if (!parsed.ok()) return Refuse(parsed.reason);
  // Round brackets, as people write element strings; square ones where a
  // value holds "(", so that the text reads back as the same elements.
  const bool square = std::any_of(elements.begin(), elements.end(),
                                  [](const Gs1Element& x) { return x.data.find('(') != std::string::npos; });
  DigitalLink out;
  for (const Gs1Element& x : elements) out.text += (square ? "[" : "(") + x.ai + (square ? "]" : ")") + x.data;
  return out;
}

}  // namespace kavrel
