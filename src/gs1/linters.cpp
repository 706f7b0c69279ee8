// SPDX-License-Identifier: Apache-2.0
#include "gs1/linters.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "ascii/ascii.hpp"
#include "upcean/gtin.hpp"

namespace kavrel::gs1 {
namespace {

using ascii::IsDigit;

// The characters before a fault: a fault at `position` of `length`.
constexpr bool Fail(LintFault& fault, std::size_t position, std::size_t length = 1) noexcept {
  // Both values are stored in eight bits, so a position or a length has to stay below 256 to be
  // kept exactly.
  fault.position = static_cast<std::uint8_t>(position);
  fault.length = static_cast<std::uint8_t>(length);
  // The constant false lets a check be written as `condition || Fail(...)`: the fault is filled in
  // just when the condition fails, and the check's result is then false.
  return false;
}

// Nothing is tested here: the characters must be digits already, and few enough for an int, which
// nine digits are sure to fit. Leading zeros vanish, so "008" gives 8, and an empty text gives 0.
constexpr int Number(std::string_view digits) noexcept {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// The number of the two digits at `at`.
constexpr int Two(std::string_view v, std::size_t at) noexcept { return (v[at] - '0') * 10 + (v[at + 1] - '0'); }

// An empty text counts as all digits, since there is no character to refuse.
constexpr bool AllDigits(std::string_view s) noexcept {
  return std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c); });
}

// ISO 3166-1: the numeric and alpha-2 codes of every country and territory.
struct Country {
  // Kept as a plain number without its leading zeros, so the code "008" is found as 8, which is
  // what Number makes of it.
  std::uint16_t number;
  // Two letters and the terminating zero of the string literal.
  char alpha2[3];
};
// The checks don't search this list; they read the bool tables built from it below, so its order
// matters to a reader and not to the code.
constexpr Country kCountries[] = {
    {4, "AF"},   {8, "AL"},   {10, "AQ"},  {12, "DZ"},  {16, "AS"},  {20, "AD"},  {24, "AO"},  {28, "AG"},  {31, "AZ"},
    {32, "AR"},  {36, "AU"},  {40, "AT"},  {44, "BS"},  {48, "BH"},  {50, "BD"},  {51, "AM"},  {52, "BB"},  {56, "BE"},
    {60, "BM"},  {64, "BT"},  {68, "BO"},  {70, "BA"},  {72, "BW"},  {74, "BV"},  {76, "BR"},  {84, "BZ"},  {86, "IO"},
    {90, "SB"},  {92, "VG"},  {96, "BN"},  {100, "BG"}, {104, "MM"}, {108, "BI"}, {112, "BY"}, {116, "KH"}, {120, "CM"},
    {124, "CA"}, {132, "CV"}, {136, "KY"}, {140, "CF"}, {144, "LK"}, {148, "TD"}, {152, "CL"}, {156, "CN"}, {158, "TW"},
    {162, "CX"}, {166, "CC"}, {170, "CO"}, {174, "KM"}, {175, "YT"}, {178, "CG"}, {180, "CD"}, {184, "CK"}, {188, "CR"},
    {191, "HR"}, {192, "CU"}, {196, "CY"}, {203, "CZ"}, {204, "BJ"}, {208, "DK"}, {212, "DM"}, {214, "DO"}, {218, "EC"},
    {222, "SV"}, {226, "GQ"}, {231, "ET"}, {232, "ER"}, {233, "EE"}, {234, "FO"}, {238, "FK"}, {239, "GS"}, {242, "FJ"},
    {246, "FI"}, {248, "AX"}, {250, "FR"}, {254, "GF"}, {258, "PF"}, {260, "TF"}, {262, "DJ"}, {266, "GA"}, {268, "GE"},
    {270, "GM"}, {275, "PS"}, {276, "DE"}, {288, "GH"}, {292, "GI"}, {296, "KI"}, {300, "GR"}, {304, "GL"}, {308, "GD"},
    {312, "GP"}, {316, "GU"}, {320, "GT"}, {324, "GN"}, {328, "GY"}, {332, "HT"}, {334, "HM"}, {336, "VA"}, {340, "HN"},
    {344, "HK"}, {348, "HU"}, {352, "IS"}, {356, "IN"}, {360, "ID"}, {364, "IR"}, {368, "IQ"}, {372, "IE"}, {376, "IL"},
    {380, "IT"}, {384, "CI"}, {388, "JM"}, {392, "JP"}, {398, "KZ"}, {400, "JO"}, {404, "KE"}, {408, "KP"}, {410, "KR"},
    {414, "KW"}, {417, "KG"}, {418, "LA"}, {422, "LB"}, {426, "LS"}, {428, "LV"}, {430, "LR"}, {434, "LY"}, {438, "LI"},
    {440, "LT"}, {442, "LU"}, {446, "MO"}, {450, "MG"}, {454, "MW"}, {458, "MY"}, {462, "MV"}, {466, "ML"}, {470, "MT"},
    {474, "MQ"}, {478, "MR"}, {480, "MU"}, {484, "MX"}, {492, "MC"}, {496, "MN"}, {498, "MD"}, {499, "ME"}, {500, "MS"},
    {504, "MA"}, {508, "MZ"}, {512, "OM"}, {516, "NA"}, {520, "NR"}, {524, "NP"}, {528, "NL"}, {531, "CW"}, {533, "AW"},
    {534, "SX"}, {535, "BQ"}, {540, "NC"}, {548, "VU"}, {554, "NZ"}, {558, "NI"}, {562, "NE"}, {566, "NG"}, {570, "NU"},
    {574, "NF"}, {578, "NO"}, {580, "MP"}, {581, "UM"}, {583, "FM"}, {584, "MH"}, {585, "PW"}, {586, "PK"}, {591, "PA"},
    {598, "PG"}, {600, "PY"}, {604, "PE"}, {608, "PH"}, {612, "PN"}, {616, "PL"}, {620, "PT"}, {624, "GW"}, {626, "TL"},
    {630, "PR"}, {634, "QA"}, {638, "RE"}, {642, "RO"}, {643, "RU"}, {646, "RW"}, {652, "BL"}, {654, "SH"}, {659, "KN"},
    {660, "AI"}, {662, "LC"}, {663, "MF"}, {666, "PM"}, {670, "VC"}, {674, "SM"}, {678, "ST"}, {682, "SA"}, {686, "SN"},
    {688, "RS"}, {690, "SC"}, {694, "SL"}, {702, "SG"}, {703, "SK"}, {704, "VN"}, {705, "SI"}, {706, "SO"}, {710, "ZA"},
    {716, "ZW"}, {724, "ES"}, {728, "SS"}, {729, "SD"}, {732, "EH"}, {740, "SR"}, {744, "SJ"}, {748, "SZ"}, {752, "SE"},
    {756, "CH"}, {760, "SY"}, {762, "TJ"}, {764, "TH"}, {768, "TG"}, {772, "TK"}, {776, "TO"}, {780, "TT"}, {784, "AE"},
    {788, "TN"}, {792, "TR"}, {795, "TM"}, {796, "TC"}, {798, "TV"}, {800, "UG"}, {804, "UA"}, {807, "MK"}, {818, "EG"},
    {826, "GB"}, {831, "GG"}, {832, "JE"}, {833, "IM"}, {834, "TZ"}, {840, "US"}, {850, "VI"}, {854, "BF"}, {858, "UY"},
    {860, "UZ"}, {862, "VE"}, {876, "WF"}, {882, "WS"}, {887, "YE"}, {894, "ZM"},
};
// A row lost or doubled while editing changes the count and stops the build.
static_assert(std::size(kCountries) == 249, "ISO 3166-1 has 249 countries and territories");

// ISO 4217: the numeric codes of the currencies and funds in use.
constexpr std::uint16_t kCurrencies[] = {
    8,   12,  32,  36,  44,  48,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 108, 116, 124, 132, 136, 144,
    152, 156, 170, 174, 188, 192, 203, 208, 214, 222, 230, 232, 238, 242, 262, 270, 292, 320, 324, 328, 332, 340, 344,
    348, 352, 356, 360, 364, 368, 376, 388, 392, 398, 400, 404, 408, 410, 414, 417, 418, 422, 426, 430, 434, 446, 454,
    458, 462, 480, 484, 496, 498, 504, 512, 516, 524, 532, 533, 548, 554, 558, 566, 578, 586, 590, 598, 600, 604, 608,
    634, 643, 646, 654, 682, 690, 702, 704, 706, 710, 728, 748, 752, 756, 760, 764, 776, 780, 784, 788, 800, 807, 818,
    826, 834, 840, 858, 860, 882, 886, 901, 924, 925, 926, 927, 928, 929, 930, 933, 934, 936, 938, 940, 941, 943, 944,
    946, 947, 948, 949, 950, 951, 952, 953, 955, 956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 967, 968, 969, 970,
    971, 972, 973, 975, 976, 977, 978, 979, 980, 981, 984, 985, 986, 990, 994, 997, 999,
};

// One entry for each value three digits can have, 000 to 999, so a three-digit code can be the
// index without a range test.
constexpr std::array<bool, 1000> BuildCountryNumbers() {
  std::array<bool, 1000> in{};
  for (const Country& c : kCountries) in[c.number] = true;
  return in;
}
// A pair of letters is a number in base 26: "AA" is 0, "DE" is 3 * 26 + 4 = 82 and "ZZ" is 675,
// the last entry.
constexpr std::array<bool, 26 * 26> BuildCountryLetters() {
  std::array<bool, 26 * 26> in{};
  for (const Country& c : kCountries)
    in[static_cast<std::size_t>((c.alpha2[0] - 'A') * 26 + (c.alpha2[1] - 'A'))] = true;
  return in;
}
// The same layout as the country numbers, indexed by the three-digit currency code.
constexpr std::array<bool, 1000> BuildCurrencyNumbers() {
  std::array<bool, 1000> in{};
  for (std::uint16_t c : kCurrencies) in[c] = true;
  return in;
}
// These three tables are computed at compile time, where an index outside the array is an error,
// so a code above 999 or a letter outside A to Z in the lists would not build.
constexpr std::array<bool, 1000> kCountryNumbers = BuildCountryNumbers();
constexpr std::array<bool, 26 * 26> kCountryLetters = BuildCountryLetters();
constexpr std::array<bool, 1000> kCurrencyNumbers = BuildCurrencyNumbers();

constexpr bool IsUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAlpha2Country(char a, char b) noexcept {
  // The two IsUpper tests come first because they keep the index within 0 to 675; with another
  // character it would fall outside the table.
  return IsUpper(a) && IsUpper(b) && kCountryLetters[static_cast<std::size_t>((a - 'A') * 26 + (b - 'A'))];
}

// The IBAN lengths of ISO 13616 by country are not checked: its check digits
// (modulo 97) and its characters are.
bool Iban(std::string_view v, LintFault& f) noexcept {
  // The shortest value that can be read has the country's two letters, two check digits and one
  // character after them. This test also makes the reads of v[0] to v[3] below valid.
  if (v.size() < 5) return Fail(f, 0, v.size());
  if (!IsAlpha2Country(v[0], v[1])) return Fail(f, 0, 2);
  for (std::size_t i = 2; i < v.size(); ++i) {
    const char c = v[i];
    // Positions 2 and 3 are the check digits and take digits alone; from position 4 on capital
    // letters are allowed too. The sum below relies on this, as it treats whatever is not a digit
    // as a capital letter.
    if (i < 4 ? !IsDigit(c) : !(IsDigit(c) || IsUpper(c))) return Fail(f, i);
  }
  // The BBAN, then the country and the check digits, letters as 10 to 35.
  int remainder = 0;
  // Appends one character to a long decimal number of which just the remainder modulo 97 is kept,
  // so the length of the IBAN can't overflow the int.
  auto add = [&](char c) {
    if (IsDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else {
      // A letter stands for two decimal digits, so the number shifts by 100 and not by 10. With a
      // remainder of 5, "A" (10) gives 510 % 97 = 25.
      remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
    }
  };
  // The first four characters are moved to the end by reading from position 4 first and from 0
  // afterwards; no copy of the value is needed.
  for (std::size_t i = 4; i < v.size(); ++i) add(v[i]);
  for (std::size_t i = 0; i < 4; ++i) add(v[i]);
  // A correct IBAN leaves the remainder 1. A wrong sum can't tell which character is mistaken, so
  // the fault is put on the two check digits.
  return remainder == 1 || Fail(f, 2, 2);
}

// The month must be 1 to 12, as it becomes an index; Date tests it before the call.
constexpr int DaysIn(int month, int year) noexcept {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 has a 29 February and 1900 has not. A two-digit year 00 arrives as 0, which 400 divides,
  // and so is a leap year like 2000.
  if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) return 29;
  return kDays[static_cast<std::size_t>(month - 1)];
}

// A date of a year and the digits MMDD at `at`; a two-digit year is of the
// century in which every fourth year is a leap year (2000 to 2099 and the
// GS1 sliding window alike).
constexpr bool Date(int year, std::string_view v, std::size_t at, bool day_zero, LintFault& f) noexcept {
  // Four digits must stand from `at` on; neither the length nor the characters are tested here.
  const int month = Two(v, at);
  const int day = Two(v, at + 2);
  // The month has to be settled before DaysIn uses it as an index. Its fault lies at `at` and the
  // day's two further on, and DescribeLintFault tells month from day by that distance.
  if (month < 1 || month > 12) return Fail(f, at, 2);
  // Day 00 passes just where `day_zero` allows it. For 230229 the year is 23, February has 28
  // days, and the fault is at position 4 with length 2.
  if (day == 0 ? !day_zero : day > DaysIn(month, year)) return Fail(f, at + 2, 2);
  return true;
}

constexpr bool Below(std::string_view v, int limit, LintFault& f) noexcept {
  // The fault covers the whole value, so a caller with a longer text passes in the part to be
  // tested, as the HHMM check does with its first two digits.
  return Number(v) < limit || Fail(f, 0, v.size());
}

// The GS1 Company Prefix at the start of a key: without the list of
// prefixes at hand, the digits every prefix begins with.
constexpr std::size_t kGcpDigitsChecked = 2;
bool GcpAt(std::string_view v, std::size_t at, LintFault& f) noexcept {
  for (std::size_t i = at; i < at + kGcpDigitsChecked; ++i) {
    // The length 0 marks data that ends too early, in contrast to a wrong character, which has
    // length 1; DescribeLintFault chooses its words by it. The position is the start of the
    // prefix, not the place where the data ran out.
    if (i >= v.size()) return Fail(f, at, 0);  // too short for any prefix
    if (!IsDigit(v[i])) return Fail(f, i);
  }
  return true;
}

// The GS1 alphanumeric check pair: the characters' CSET 82 values (their
// order in Figure 7.11-1, which is that of ASCII) weighted by the primes
// from the rightmost character leftwards, modulo 1021, written as two
// characters of CSET 32.
constexpr std::string_view kCset82 =
    "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
// One weight for each character counted from the right. The 24 primes set the longest text a check
// pair can cover, 24 characters, or 26 with the pair.
constexpr int kPrimes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83, 89};

bool CsumAlpha(std::string_view v, LintFault& f) noexcept {
  // At least one character must stand before the pair. The first test also protects the second:
  // with fewer than two characters `v.size() - 2` would wrap round to a huge number.
  if (v.size() < 3 || v.size() - 2 > std::size(kPrimes)) return Fail(f, 0, v.size());
  char pair[2];
  Gs1CheckPair(v.substr(0, v.size() - 2), pair);
  // The pair is compared as a whole and the fault covers both characters, since each of them comes
  // from the same sum.
  return (v[v.size() - 2] == pair[0] && v[v.size() - 1] == pair[1]) || Fail(f, v.size() - 2, 2);
}

// Percent-encoding: every "%" followed by two hexadecimal digits.
constexpr bool IsHex(char c) noexcept { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool PercentEncoded(std::string_view v, LintFault& f) noexcept {
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Characters outside an escape are not judged here.
    if (v[i] != '%') continue;
    // An escape cut off by the end, such as "%4", is at fault from its "%" to the end of the
    // value, which is one or two characters.
    if (i + 2 >= v.size()) return Fail(f, i, v.size() - i);
    if (!IsHex(v[i + 1]) || !IsHex(v[i + 2])) return Fail(f, i, 3);
    // Together with the loop's own step this moves past the whole escape: "%2541" is read as "%25"
    // followed by the plain characters "41".
    i += 2;
  }
  return true;
}

// The coupon codes of North America (AIs 8110 and 8112), read field by
// field; `at` moves along the data.
class Fields {
 public:
  // The fault is held by reference, so what the methods report lands directly in the caller's
  // LintFault, which must outlive this object, as must the characters behind the view.
  Fields(std::string_view v, LintFault& f) : v_(v), f_(f) {}
  bool done() const noexcept { return at_ >= v_.size(); }
  std::size_t at() const noexcept { return at_; }
  // `n` digits as a number, or -1 when the data ends first (the fault at
  // the field, of length 0).
  int Take(std::size_t n) noexcept {
    // Tested before anything is read. On failure `at_` stays at the field, and the -1 tells the
    // caller that the fault has been recorded.
    if (at_ + n > v_.size()) {
      Fail(f_, at_, 0);
      return -1;
    }
    // More than nine digits might not fit an int, so longer fields give 0. For those just the sign
    // of the result has a meaning: 0 or more says the digits were there.
    const int value = n <= 9 ? Number(v_.substr(at_, n)) : 0;
    at_ += n;
    return value;
  }
  // One digit that must be one of `allowed`.
  bool Code(std::string_view allowed) noexcept {
    // Remembered because Take moves on past the digit, while the fault has to point at it.
    const std::size_t where = at_;
    const int d = Take(1);
    // The data has ended and Take has already filled in the fault; calling Fail here would replace
    // its length 0 by 1 and change the message.
    if (d < 0) return false;
    return allowed.find(static_cast<char>('0' + d)) != std::string_view::npos || Fail(f_, where);
  }
  // A length digit from `low` to `high` (and 9 where `nine` means "none"),
  // then base + that many digits.
  bool Vli(int low, int high, int base, bool nine_none = false) noexcept {
    const std::size_t where = at_;
    const int d = Take(1);
    if (d < 0) return false;
    // This has to precede the range test, where 9 is above `high` and would be refused. No digits
    // follow a 9 of this kind.
    if (nine_none && d == 9) return true;
    if (d < low || d > high) return Fail(f_, where);
    // With base 6 a length digit 2 is followed by 8 digits. If they are missing, the fault stands
    // after the length digit, where the digits should begin.
    return Take(static_cast<std::size_t>(base + d)) >= 0;
  }
  bool Date() noexcept {
    const std::size_t where = at_;
    if (Take(6) < 0) return false;
    // Lint sees just the six digits and counts from their start, so its position is moved by
    // `where`: a bad month at 2 in a date that starts at 20 is reported at 22.
    LintFault inner;
    return gs1::Lint(Linter::kYymmdd, v_.substr(where, 6), inner) || Fail(f_, where + inner.position, inner.length);
  }
  bool Fault(std::size_t where, std::size_t n = 1) noexcept { return Fail(f_, where, n); }

 private:
  std::string_view v_;
  LintFault& f_;
  std::size_t at_ = 0;
};

// AI 8110: the company prefix, offer code, save value, primary purchase
// requirement, code and family, then optional fields 1 to 6 and 9 once each
// and in that order (the North American coupon code of GS1 US).
bool CouponCode(std::string_view v, LintFault& f) noexcept {
  Fields d(v, f);
  // This has to come before the first Take, because the numbers are formed by subtracting '0'
  // without a test. The fault is the first character that is not a digit.
  if (!AllDigits(v))
    return Fail(
        f, static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](char c) { return !IsDigit(c); }) - v.begin()));
  // The order of the calls is the order of the fields, as each one moves the reading position. The
  // chain stops at the first failure, so the fault recorded is that of the leftmost bad field. The
  // prefix takes 6 to 12 digits after its length digit.
  if (!d.Vli(0, 6, 6) || d.Take(6) < 0 || !d.Vli(1, 5, 0) || !d.Vli(1, 5, 0) || !d.Code("012349") || d.Take(3) < 0)
    return false;
  // Starting from 0 makes a field number 0 fail the test for rising numbers as well.
  int last = 0;
  while (!d.done()) {
    const std::size_t where = d.at();
    const int field = d.Take(1);
    // Strictly rising numbers rule out both a repeated field and one out of order: after 4,
    // another 4 or a 2 is refused. 7 and 8 are excluded by name, and nothing can follow 9.
    if (field <= last || (field > 6 && field != 9)) return d.Fault(where);
    last = field;
    switch (field) {
      case 1:  // second qualifying purchase
        // The same parts as the primary purchase, led by a code of 0 to 3 and closed by a company
        // prefix of its own; a length digit 9 there says that no prefix is given.
        if (!d.Code("0123") || !d.Vli(1, 5, 0) || !d.Code("012349") || d.Take(3) < 0 || !d.Vli(0, 6, 6, true))
          return false;
        break;
      case 2:  // third qualifying purchase
        if (!d.Vli(1, 5, 0) || !d.Code("012349") || d.Take(3) < 0 || !d.Vli(0, 6, 6, true)) return false;
        break;
      case 3:  // expiration date
      case 4:  // start date
        if (!d.Date()) return false;
        break;
      case 5:  // serial number
        // 6 to 15 digits follow the length digit. Take gives 0 for the longer ones, which Vli
        // counts as success.
        if (!d.Vli(0, 9, 6)) return false;
        break;
      case 6:  // retailer
        // 7 to 13 digits follow the length digit.
        if (!d.Vli(1, 7, 6)) return false;
        break;
      default:  // 9: save value code, applies to item, store coupon, do not multiply
        // The third code allows all ten digits, so it can fail just by being absent; it is there
        // to move the reading position.
        if (!d.Code("01256") || !d.Code("012") || !d.Code("0123456789") || !d.Code("01")) return false;
        break;
    }
  }
  return true;
}

// AI 8112: the format (0 or 1), the funder's company prefix, offer code and
// serial number; nothing after them.
bool CouponPosOffer(std::string_view v, LintFault& f) noexcept {
  Fields d(v, f);
  // As in CouponCode, the digits are tested before Fields makes numbers of them.
  if (!AllDigits(v))
    return Fail(
        f, static_cast<std::size_t>(std::find_if(v.begin(), v.end(), [](char c) { return !IsDigit(c); }) - v.begin()));
  if (!d.Code("01") || !d.Vli(0, 6, 6) || d.Take(6) < 0 || !d.Vli(0, 9, 6)) return false;
  // Data after the serial number is refused, with the fault covering all that is left.
  return d.done() || d.Fault(d.at(), v.size() - d.at());
}

// UN/ECE Recommendation 21, the codes for types of packages (AI 7041).
constexpr std::string_view kPackageTypes[] = {
    "1A",  "1B",  "1D",  "1F",  "1G",  "1W",  "2C",  "3A",  "3H",  "43",  "44",  "4A",  "4B",  "4C",  "4D",  "4F",
    "4G",  "4H",  "5H",  "5L",  "5M",  "6H",  "6P",  "7A",  "7B",  "8A",  "8B",  "8C",  "AA",  "AB",  "AC",  "AD",
    "AE",  "AF",  "AG",  "AH",  "AI",  "AJ",  "AL",  "AM",  "AP",  "APE", "AT",  "AV",  "B4",  "BB",  "BC",  "BD",
    "BE",  "BF",  "BG",  "BGE", "BH",  "BI",  "BJ",  "BK",  "BL",  "BM",  "BME", "BN",  "BO",  "BP",  "BQ",  "BR",
    "BRI", "BS",  "BT",  "BU",  "BV",  "BW",  "BX",  "BY",  "BZ",  "CA",  "CB",  "CBL", "CC",  "CCE", "CD",  "CE",
    "CF",  "CG",  "CH",  "CI",  "CJ",  "CK",  "CL",  "CM",  "CN",  "CO",  "CP",  "CQ",  "CR",  "CS",  "CT",  "CU",
    "CV",  "CW",  "CX",  "CY",  "CZ",  "DA",  "DB",  "DC",  "DG",  "DH",  "DI",  "DJ",  "DK",  "DL",  "DM",  "DN",
    "DP",  "DPE", "DR",  "DS",  "DT",  "DU",  "DV",  "DW",  "DX",  "DY",  "E1",  "E2",  "E3",  "EC",  "ED",  "EE",
    "EF",  "EG",  "EH",  "EI",  "EN",  "FB",  "FC",  "FD",  "FE",  "FI",  "FL",  "FO",  "FOB", "FP",  "FPE", "FR",
    "FT",  "FW",  "FX",  "GB",  "GI",  "GL",  "GR",  "GU",  "GY",  "GZ",  "HA",  "HB",  "HC",  "HG",  "HN",  "HR",
    "IA",  "IB",  "IC",  "ID",  "IE",  "IF",  "IG",  "IH",  "IK",  "IL",  "IN",  "IZ",  "JB",  "JC",  "JG",  "JR",
    "JT",  "JY",  "KG",  "KI",  "LAB", "LE",  "LG",  "LT",  "LU",  "LV",  "LZ",  "MA",  "MB",  "MC",  "ME",  "MPE",
    "MR",  "MS",  "MT",  "MW",  "MX",  "NA",  "NE",  "NF",  "NG",  "NS",  "NT",  "NU",  "NV",  "O1",  "O2",  "O3",
    "O4",  "O5",  "O6",  "O7",  "O8",  "O9",  "OA",  "OB",  "OC",  "OD",  "OE",  "OF",  "OG",  "OH",  "OI",  "OJ",
    "OK",  "OL",  "OM",  "ON",  "OP",  "OQ",  "OR",  "OS",  "OT",  "OU",  "OV",  "OW",  "OX",  "OY",  "OZ",  "P1",
    "P2",  "P3",  "P4",  "PA",  "PAE", "PB",  "PC",  "PD",  "PE",  "PF",  "PG",  "PH",  "PI",  "PJ",  "PK",  "PL",
    "PLP", "PN",  "PO",  "POP", "PP",  "PR",  "PT",  "PU",  "PUE", "PV",  "PX",  "PY",  "PZ",  "QA",  "QB",  "QC",
    "QD",  "QF",  "QG",  "QH",  "QJ",  "QK",  "QL",  "QM",  "QN",  "QP",  "QQ",  "QR",  "QS",  "RB1", "RB2", "RB3",
    "RCB", "RD",  "RG",  "RJ",  "RK",  "RL",  "RO",  "RT",  "RZ",  "S1",  "SA",  "SB",  "SC",  "SD",  "SE",  "SEC",
    "SH",  "SI",  "SK",  "SL",  "SM",  "SO",  "SP",  "SS",  "ST",  "STL", "SU",  "SV",  "SW",  "SX",  "SY",  "SZ",
    "T1",  "TB",  "TC",  "TD",  "TE",  "TEV", "TG",  "TI",  "TK",  "TL",  "TN",  "TO",  "TR",  "TRE", "TS",  "TT",
    "TTE", "TU",  "TV",  "TW",  "TWE", "TY",  "TZ",  "UC",  "UN",  "VA",  "VG",  "VI",  "VK",  "VL",  "VN",  "VO",
    "VP",  "VQ",  "VR",  "VS",  "VY",  "WA",  "WB",  "WC",  "WD",  "WF",  "WG",  "WH",  "WJ",  "WK",  "WL",  "WM",
    "WN",  "WP",  "WQ",  "WR",  "WRP", "WS",  "WT",  "WU",  "WV",  "WW",  "WX",  "WY",  "WZ",  "X11", "X12", "X13",
    "X14", "X15", "X16", "X17", "X18", "X19", "X20", "X21", "X22", "X23", "X24", "X25", "X26", "X27", "X28", "X29",
    "X30", "X31", "X32", "X33", "X34", "X35", "X36", "X37", "X38", "X39", "X40", "XA",  "XB",  "XC",  "XD",  "XF",
    "XG",  "XH",  "XJ",  "XK",  "YA",  "YB",  "YC",  "YD",  "YF",  "YG",  "YH",  "YJ",  "YK",  "YL",  "YM",  "YN",
    "YP",  "YQ",  "YR",  "YS",  "YT",  "YV",  "YW",  "YX",  "YY",  "YZ",  "ZA",  "ZB",  "ZC",  "ZD",  "ZF",  "ZG",
    "ZH",  "ZJ",  "ZK",  "ZL",  "ZM",  "ZN",  "ZP",  "ZQ",  "ZR",  "ZS",  "ZT",  "ZU",  "ZV",  "ZW",  "ZX",  "ZY",
    "ZZ",
};
static_assert(
    [] {
      // The strict comparison refuses duplicates as well as a wrong order. It goes character by
      // character, digits before letters and a shorter code before its extensions: "AP", "APE",
      // "AT".
      for (std::size_t i = 1; i < std::size(kPackageTypes); ++i)
        if (!(kPackageTypes[i - 1] < kPackageTypes[i])) return false;
      return true;
    }(),
    "the package types in order, for a binary search");

bool PackageType(std::string_view v, LintFault& f) noexcept {
  // The entire value must equal an entry, case included, so "1a" is refused where "1A" is found.
  return std::binary_search(std::begin(kPackageTypes), std::end(kPackageTypes), v) || Fail(f, 0, v.size());
}

// The base64url characters and "=" an importer index may be (AI 7040).
constexpr bool IsImporterIndex(char c) noexcept {
  return IsDigit(c) || IsUpper(c) || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

using Function = bool (*)(std::string_view, LintFault&) noexcept;

struct LinterRow {
  // Lint finds a row by its index, not by this field; it is here so that the assertion after the
  // table can compare the two.
  Linter linter;
  // True accepts the value; false comes with the fault filled in. Lint never passes an empty
  // value, so a check may read the first character at once.
  Function check;
  std::string_view subject;  // what a refused value is not
};

// One row per linter of the dictionary, in the order of its enumeration.
constexpr LinterRow kLinterRows[] = {
    {Linter::kCouponcode, CouponCode, "a North American coupon code"},
    {Linter::kCouponposoffer, CouponPosOffer, "a positive offer coupon code"},
    {Linter::kCsum,
     [](std::string_view v, LintFault& f) noexcept {
       // `back()` needs a character, which Lint guarantees. The digits before the last are summed
       // anew and the result compared as a character.
       return v.back() == Gs1CheckDigit(v.substr(0, v.size() - 1)) || Fail(f, v.size() - 1);
     },
     ""},
    {Linter::kCsumalpha, CsumAlpha, ""},
    {Linter::kGcppos1, [](std::string_view v, LintFault& f) noexcept { return GcpAt(v, 0, f); },
     "a key beginning with a GS1 Company Prefix"},
    {Linter::kGcppos2, [](std::string_view v, LintFault& f) noexcept { return GcpAt(v, 1, f); },
     "a key with a GS1 Company Prefix from its second character"},
    {Linter::kHasnondigit,
     [](std::string_view v, LintFault& f) noexcept { return !AllDigits(v) || Fail(f, 0, v.size()); },
     "a value with a character that is not a digit"},
    {Linter::kHh, [](std::string_view v, LintFault& f) noexcept { return Below(v, 24, f); }, "an hour HH"},
    {Linter::kHhmi,
     [](std::string_view v, LintFault& f) noexcept {
       // The minutes are looked at just when the hour is good: "2460" is at fault at 0 and "2360"
       // at 2. DescribeLintFault chooses between hour and minute by that position.
       return Below(v.substr(0, 2), 24, f) && (Number(v.substr(2, 2)) < 60 || Fail(f, 2, 2));
     },
     "a time HHMM"},
    {Linter::kHyphen, [](std::string_view v, LintFault& f) noexcept { return v == "-" || Fail(f, 0); },
     "a hyphen \"-\""},
    {Linter::kIban, Iban, "an IBAN"},
    {Linter::kImporteridx,
     [](std::string_view v, LintFault& f) noexcept { return (v.size() == 1 && IsImporterIndex(v[0])) || Fail(f, 0); },
     "an importer index"},
    {Linter::kIso3166,
     [](std::string_view v, LintFault& f) noexcept {
       // The value must be no more than three digits, so that the index stays below 1000.
       return kCountryNumbers[static_cast<std::size_t>(Number(v))] || Fail(f, 0, 3);
     },
     "an ISO 3166 country code"},
    {Linter::kIso3166999,
     [](std::string_view v, LintFault& f) noexcept {
       // 999 is not a country of the table, so it is let through before the lookup.
       return v == "999" || kCountryNumbers[static_cast<std::size_t>(Number(v))] || Fail(f, 0, 3);
     },
     "an ISO 3166 country code or 999"},
    {Linter::kIso3166alpha2,
     [](std::string_view v, LintFault& f) noexcept { return IsAlpha2Country(v[0], v[1]) || Fail(f, 0, 2); },
     "an ISO 3166 alpha-2 country code"},
    {Linter::kIso4217,
     [](std::string_view v, LintFault& f) noexcept {
       return kCurrencyNumbers[static_cast<std::size_t>(Number(v))] || Fail(f, 0, 3);
     },
     "an ISO 4217 currency code"},
    {Linter::kIso5218,
     [](std::string_view v, LintFault& f) noexcept {
       return v == "0" || v == "1" || v == "2" || v == "9" || Fail(f, 0);
     },
     "an ISO/IEC 5218 sex code (0, 1, 2 or 9)"},
    {Linter::kLatitude,
     [](std::string_view v, LintFault& f) noexcept {
       // Comparing as text gives the numeric order just because both sides have ten digits with
       // leading zeros: "0900000000" is below the limit by its first character. It also avoids a
       // number too large for an int.
       return v <= std::string_view("1800000000") || Fail(f, 0, v.size());
     },
     "a latitude (0 to 1800000000)"},
    {Linter::kLongitude,
     [](std::string_view v, LintFault& f) noexcept {
       return v <= std::string_view("3600000000") || Fail(f, 0, v.size());
     },
     "a longitude (0 to 3600000000)"},
    {Linter::kMediatype,
     [](std::string_view v, LintFault& f) noexcept {
       const int n = Number(v);
       // Two digits reach 99 at most, so the upper range needs no limit; 11 to 79 are refused.
       return (n >= 1 && n <= 10) || n >= 80 || Fail(f, 0, 2);
     },
     "an AIDC media type (01 to 10, or 80 to 99)"},
    {Linter::kMi, [](std::string_view v, LintFault& f) noexcept { return Below(v, 60, f); }, "a minute MM"},
    {Linter::kNonzero, [](std::string_view v, LintFault& f) noexcept { return Number(v) != 0 || Fail(f, 0, v.size()); },
     "a number other than zero"},
    {Linter::kNozeroprefix,
     [](std::string_view v, LintFault& f) noexcept { return v.size() == 1 || v[0] != '0' || Fail(f, 0); },
     "a number without a leading zero"},
    {Linter::kPackagetype, PackageType, "a UN/ECE Recommendation 21 package type"},
    {Linter::kPcenc, PercentEncoded, "percent-encoded text"},
    {Linter::kPieceoftotal,
     [](std::string_view v, LintFault& f) noexcept {
       const int piece = Number(v.substr(0, 2));
       const int total = Number(v.substr(2, 2));
       // Tested first, so a fault at position 0 always means piece 00, which is how
       // DescribeLintFault words it. "0503" passes here and fails below at position 2, since piece
       // 5 is beyond a total of 3.
       if (piece == 0) return Fail(f, 0, 2);
       if (total == 0 || piece > total) return Fail(f, 2, 2);
       return true;
     },
     "a piece of a total (piece 01 to the total)"},
    {Linter::kPosinseqslash,
     [](std::string_view v, LintFault& f) noexcept {
       // The length is tested before the characters are read. The digits are compared as
       // characters further down, which is enough for single ones: "2/2" passes and "2/1" is at
       // fault at 2.
       if (v.size() != 3 || !IsDigit(v[0]) || v[0] == '0') return Fail(f, 0);
       if (v[1] != '/') return Fail(f, 1);
       if (!IsDigit(v[2]) || v[2] < v[0]) return Fail(f, 2);
       return true;
     },
     "a position in a sequence (\"1/2\")"},
    {Linter::kSs, [](std::string_view v, LintFault& f) noexcept { return Below(v, 60, f); }, "a second SS"},
    {Linter::kWinding,
     [](std::string_view v, LintFault& f) noexcept { return v == "0" || v == "1" || v == "9" || Fail(f, 0); },
     "a winding direction (0, 1 or 9)"},
    {Linter::kYesno, [](std::string_view v, LintFault& f) noexcept { return v == "0" || v == "1" || Fail(f, 0); },
     "0 (no) or 1 (yes)"},
    {Linter::kYymmd0, [](std::string_view v, LintFault& f) noexcept { return Date(Two(v, 0), v, 2, true, f); },
     "a date YYMMDD or YYMM00"},
    {Linter::kYymmdd, [](std::string_view v, LintFault& f) noexcept { return Date(Two(v, 0), v, 2, false, f); },
     "a date YYMMDD"},
    {Linter::kYyyymmdd,
     [](std::string_view v, LintFault& f) noexcept { return Date(Two(v, 0) * 100 + Two(v, 2), v, 4, false, f); },
     "a date YYYYMMDD"},
    {Linter::kZero, [](std::string_view v, LintFault& f) noexcept { return v == "0" || Fail(f, 0); }, "the digit 0"},
};
// With the next assertion this ties the table to the enumeration: Lint and LinterSubject use the
// enumerator as the index, so a missing or misplaced row would run another linter's check.
static_assert(std::size(kLinterRows) == kLinterCount, "a row for every linter the dictionary names");
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kLinterRows); ++i)
        if (static_cast<std::size_t>(kLinterRows[i].linter) != i) return false;
      return true;
    }(),
    "the rows in the order of the enumeration");

// Indexed by the month less one.
constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};

}  // namespace

// The GS1 modulo-10 check digit of the EAN/UPC family (gtin::CheckDigit,
// which the tests compare it with), for digits only, as every GS1 key's are
// when it is checked: weight 3 on the last digit and every second one before
// it, 1 on the rest, eight digits at a time from the end (the last of them,
// byte 7 of the little-endian word, weighs 3), their bytes summed in 16-bit
// lanes.
char Gs1CheckDigit(std::string_view digits) noexcept {
  // The weights depend on the last of eight digits landing in the top byte of the word, which a
  // big-endian machine would not do.
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  // Keeps bytes 0, 2, 4 and 6, each with an empty byte above it as room for the sum. Shifting the
  // word right by 8 first selects bytes 1, 3, 5 and 7 instead.
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFull;
  int three = 0, one = 0;
  std::size_t left = digits.size();
  // Blocks are taken from the end, and eight is even, so the alternation of 3 and 1 goes on
  // unbroken from one block to the next.
  for (; left >= 8; left -= 8) {
    std::uint64_t x;
    // A copy, because the digits may start at an address that is not aligned for a 64-bit read.
    std::memcpy(&x, digits.data() + left - 8, 8);
    x -= 0x30 * kOnes;  // digits: no byte borrows
    // The multiplication adds the four lanes into the top one and the shift brings it down. Four
    // digits sum to 36 at most, so no lane spills into the next. For "12345678" this gives 2 + 4 +
    // 6 + 8 = 20, and the line below gives 16.
    three += static_cast<int>((((x >> 8) & kLanes) * 0x0001000100010001ull) >> 48);
    one += static_cast<int>(((x & kLanes) * 0x0001000100010001ull) >> 48);
  }
  // The digits left over at the front, at most seven, again counted from their right end, where
  // the weight is 3.
  for (std::size_t k = 0; k < left; ++k) {
    const int d = digits[left - 1 - k] - '0';
    if (k % 2 == 0) {
      three += d;
    } else {
      one += d;
    }
  }
  const int sum = 3 * three + one;
  // The outer modulo turns a 10 into 0. For "1234567" the sums are 16 and 12, 3 * 16 + 12 = 60,
  // and the check digit is 0; without it the character after '9' would result.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

void Gs1CheckPair(std::string_view characters, char pair[2]) noexcept {
  int sum = 0;
  // There are no weights beyond the 24th character from the right, so characters further left
  // don't count. CsumAlpha refuses such lengths before it calls this.
  const std::size_t n = std::min(characters.size(), std::size(kPrimes));
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t value = kCset82.find(characters[characters.size() - 1 - i]);
    // A character outside the set adds nothing to the sum, so it is not reported here.
    sum += static_cast<int>(value == std::string_view::npos ? 0 : value) * kPrimes[i];
  }
  // The remainder is 1020 at most, and 1020 / 32 is 31, so both indexes stay within the 32
  // characters. For "A", value 29 times the prime 2 is 58: 58 / 32 = 1 gives "3", 58 % 32 = 26
  // gives "U", and "A3U" passes CsumAlpha.
  sum %= 1021;
  pair[0] = kCset32[static_cast<std::size_t>(sum / 32)];
  pair[1] = kCset32[static_cast<std::size_t>(sum % 32)];
}

bool LintYymmdd(std::string_view value, bool day_zero, LintFault& fault) noexcept {
  // The value must hold at least six digits; unlike Lint, this has no test for an empty one.
  return Date(Two(value, 0), value, 2, day_zero, fault);
}

bool Lint(Linter linter, std::string_view value, LintFault& fault) noexcept {
  const auto i = static_cast<std::size_t>(linter);
  // An empty value and a linter without a row are accepted. The checks count on the first, as
  // several read `v[0]` or `v.back()` straight away.
  if (i >= std::size(kLinterRows) || value.empty()) return true;
  return kLinterRows[i].check(value, fault);
}

std::string_view LinterSubject(Linter linter) noexcept {
  const auto i = static_cast<std::size_t>(linter);
  // A linter outside the table gets an empty subject instead of a read past its end.
  return i < std::size(kLinterRows) ? kLinterRows[i].subject : std::string_view();
}

std::string DescribeLintFault(Linter linter, std::string_view value, const LintFault& fault) {
  // The fault should be the one Lint gave for this same value. The position is capped at the size
  // because `substr` throws beyond it; a length that reaches too far is cut by `substr` itself.
  const std::string_view at = value.substr(std::min<std::size_t>(fault.position, value.size()), fault.length);
  auto quoted = [](std::string_view s) { return "'" + std::string(s) + "'"; };
  switch (linter) {
    case Linter::kCsum:
      // The right digit is worked out again from the value, as the fault holds just a place and a
      // length.
      return "check digit " + std::string(at) + " is wrong; the right check digit is " +
             std::string(1, Gs1CheckDigit(value.substr(0, value.size() - 1)));
    case Linter::kCsumalpha: {
      // There is no pair to compare in so short a value, and the subtraction below would wrap
      // round.
      if (value.size() < 3) return "too short for its check characters";
      char pair[2];
      Gs1CheckPair(value.substr(0, value.size() - 2), pair);
      // The array has no terminating zero, so the length 2 must be given.
      return "check characters " + std::string(at) + " are wrong; the right ones are " + std::string(pair, 2);
    }
    case Linter::kYymmd0:
    case Linter::kYymmdd:
    case Linter::kYyyymmdd: {
      // Counting from the end serves both layouts: the month starts four characters before it, at
      // 2 in YYMMDD and at 4 in YYYYMMDD.
      if (at.size() == 2 && fault.position + 2u == value.size() - 2u) return "month " + std::string(at);
      if (at.size() != 2) return {};
      // The fault is now at the day, and the month is the two digits before it. Date refuses a bad
      // month first, so the index into kMonths is valid. For "230230" the text is "February has no
      // day 30".
      const int month = Number(value.substr(fault.position - 2u, 2));
      if (at == "00") return "day 00";
      return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " has no day " + std::string(at);
    }
    case Linter::kHh:
    case Linter::kHhmi: return (fault.position == 0 ? "hour " : "minute ") + std::string(at);
    case Linter::kMi: return "minute " + std::string(at);
    case Linter::kSs: return "second " + std::string(at);
    case Linter::kPieceoftotal:
      // A fault at 2 means that the piece was good and the total too small, so both numbers are
      // named.
      return fault.position == 0 ? "piece 00"
                                 : "piece " + std::string(value.substr(0, 2)) + " of total " + std::string(at);
    case Linter::kIban:
      // Iban marks the country with position 0 and length 2, the check digits with 2 and 2, and a
      // wrong character with length 1. These numbers choose the text, so a change there has to be
      // matched here.
      if (fault.position == 0 && fault.length == 2) return quoted(at) + " is not a country of ISO 3166";
      if (fault.position == 2 && fault.length == 2) return "its check digits " + std::string(at) + " are wrong";
      if (fault.length == 1) return quoted(at) + " may not stand there";
      return "too short";
    case Linter::kGcppos1:
    case Linter::kGcppos2:
      // The length 0 comes from GcpAt when the value ends before the prefix digits.
      if (fault.length == 0) return "too short for a GS1 Company Prefix";
      return quoted(at) + " is not a digit";
    case Linter::kPcenc: return "bad escape " + quoted(at);
    case Linter::kCouponcode:
    case Linter::kCouponposoffer:
      // Fields::Take sets the length 0 when the data stops; the other coupon faults cover at least
      // one character, which is then quoted.
      if (fault.length == 0) return "the data ends within a field";
      return "a bad field " + quoted(at);
    // The remaining linters have no text of their own here; the subject in their row says what the
    // value is not.
    default: return {};
  }
}

}  // namespace kavrel::gs1
