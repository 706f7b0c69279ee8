// The GS1 Application Identifiers in current use, each with the format of
// its data: the table of Application Identifiers of the GS1 General
// Specifications (section 3.2), with the element string formats of its
// sections 3.4 to 3.11. Constant data; the parser looks an AI up by its digits.
#ifndef KAVREL_GS1_AI_TABLE_HPP
#define KAVREL_GS1_AI_TABLE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kavrel::gs1 {

// The characters a component may hold.
enum class Charset : std::uint8_t {
  kNumeric,  // "0" to "9"
  kCset82,   // the GS1 AI encodable character set 82 (Figure 7.11-1)
  kCset39,   // "#", "-", "/", "0" to "9", "A" to "Z" (Figure 7.11-2)
  kCset64,   // "A" to "Z", "a" to "z", "0" to "9", "-", "_", with "=" as padding at the end (Figure 7.11-3)
};

// A check on the digits of a numeric component beyond its character set.
enum class Check : std::uint8_t {
  kNone,
  kCheckDigit,     // its last digit is the GS1 modulo-10 check digit of the others
  kYymmdd,         // a date YYMMDD
  kYymmd0,         // a date YYMMDD whose day may be 00 (month only)
  kYymmddhh,       // a date and an hour, YYMMDDHH
  kYymmddhhmm,     // a date and a time, YYMMDDHHMM
  kHhmm,           // a time of day, HHMM
  kMinuteSecond,   // MM or MMSS
  kYyyymmdd,       // a date with the full year, YYYYMMDD
  kYyyymmddhhmm,   // the same with HHMM
  kYesNo,          // "0" or "1"
};

// One component of an AI's data: a fixed length (min == max) or up to max
// characters. An optional component may be left out, but only at the end.
struct Component {
  Charset charset = Charset::kNumeric;
  std::uint8_t min = 0;
  std::uint8_t max = 0;
  Check check = Check::kNone;
  bool optional = false;
};

struct AiFormat {
  std::string_view ai;                 // two to four digits
  std::array<Component, 3> parts{};    // the first `count` are used
  std::uint8_t count = 0;
  std::string_view title;              // the data title of the GS1 table
};

namespace detail {

constexpr Component N(int length, Check check = Check::kNone) {
  return {Charset::kNumeric, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length), check};
}
constexpr Component NUpTo(int max) { return {Charset::kNumeric, 1, static_cast<std::uint8_t>(max)}; }
constexpr Component X(int length) {
  return {Charset::kCset82, static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length)};
}
constexpr Component XUpTo(int max) { return {Charset::kCset82, 1, static_cast<std::uint8_t>(max)}; }
constexpr Component Optional(Component c) {
  c.optional = true;
  return c;
}

constexpr AiFormat Ai(std::string_view ai, std::string_view title, Component a) { return {ai, {a}, 1, title}; }
constexpr AiFormat Ai(std::string_view ai, std::string_view title, Component a, Component b) {
  return {ai, {a, b}, 2, title};
}
constexpr AiFormat Ai(std::string_view ai, std::string_view title, Component a, Component b, Component c) {
  return {ai, {a, b, c}, 3, title};
}

using C = Check;

// The AIs whose last digit gives the decimal point's position (310n to
// 369n, 390n to 395n) are listed once per digit by the builder below.
struct Family {
  std::string_view stem;  // three digits
  char last;              // the highest fourth digit, from "0"
  std::string_view title;
  Component a;
  Component b{};
  std::uint8_t count = 1;
};

inline constexpr AiFormat kSingleAis[] = {
    Ai("00", "SSCC", N(18, C::kCheckDigit)),
    Ai("01", "GTIN", N(14, C::kCheckDigit)),
    Ai("02", "CONTENT", N(14, C::kCheckDigit)),
    Ai("10", "BATCH/LOT", XUpTo(20)),
    Ai("11", "PROD DATE", N(6, C::kYymmd0)),
    Ai("12", "DUE DATE", N(6, C::kYymmd0)),
    Ai("13", "PACK DATE", N(6, C::kYymmd0)),
    Ai("15", "BEST BEFORE or BEST BY", N(6, C::kYymmd0)),
    Ai("16", "SELL BY", N(6, C::kYymmd0)),
    Ai("17", "USE BY or EXPIRY", N(6, C::kYymmd0)),
    Ai("20", "VARIANT", N(2)),
    Ai("21", "SERIAL", XUpTo(20)),
    Ai("22", "CPV", XUpTo(20)),
    Ai("235", "TPX", XUpTo(28)),
    Ai("240", "ADDITIONAL ID", XUpTo(30)),
    Ai("241", "CUST. PART No.", XUpTo(30)),
    Ai("242", "MTO VARIANT", NUpTo(6)),
    Ai("243", "PCN", XUpTo(20)),
    Ai("250", "SECONDARY SERIAL", XUpTo(30)),
    Ai("251", "REF. TO SOURCE", XUpTo(30)),
    Ai("253", "GDTI", N(13, C::kCheckDigit), Optional(XUpTo(17))),
    Ai("254", "GLN EXTENSION COMPONENT", XUpTo(20)),
    Ai("255", "GCN", N(13, C::kCheckDigit), Optional(NUpTo(12))),
    Ai("30", "VAR. COUNT", NUpTo(8)),
    Ai("37", "COUNT", NUpTo(8)),
    Ai("400", "ORDER NUMBER", XUpTo(30)),
    Ai("401", "GINC", XUpTo(30)),
    Ai("402", "GSIN", N(17, C::kCheckDigit)),
    Ai("403", "ROUTE", XUpTo(30)),
    Ai("410", "SHIP TO LOC", N(13, C::kCheckDigit)),
    Ai("411", "BILL TO", N(13, C::kCheckDigit)),
    Ai("412", "PURCHASE FROM", N(13, C::kCheckDigit)),
    Ai("413", "SHIP FOR LOC", N(13, C::kCheckDigit)),
    Ai("414", "LOC No.", N(13, C::kCheckDigit)),
    Ai("415", "PAY TO", N(13, C::kCheckDigit)),
    Ai("416", "PROD/SERV LOC", N(13, C::kCheckDigit)),
    Ai("417", "PARTY", N(13, C::kCheckDigit)),
    Ai("420", "SHIP TO POST", XUpTo(20)),
    Ai("421", "SHIP TO POST", N(3), XUpTo(9)),
    Ai("422", "ORIGIN", N(3)),
    Ai("423", "COUNTRY - INITIAL PROCESS", N(3), Optional(NUpTo(12))),
    Ai("424", "COUNTRY - PROCESS", N(3)),
    Ai("425", "COUNTRY - DISASSEMBLY", N(3), Optional(NUpTo(12))),
    Ai("426", "COUNTRY - FULL PROCESS", N(3)),
    Ai("427", "ORIGIN SUBDIVISION", XUpTo(3)),
    Ai("4300", "SHIP TO COMP", XUpTo(35)),
    Ai("4301", "SHIP TO NAME", XUpTo(35)),
    Ai("4302", "SHIP TO ADD1", XUpTo(70)),
    Ai("4303", "SHIP TO ADD2", XUpTo(70)),
    Ai("4304", "SHIP TO SUB", XUpTo(70)),
    Ai("4305", "SHIP TO LOC", XUpTo(70)),
    Ai("4306", "SHIP TO REG", XUpTo(70)),
    Ai("4307", "SHIP TO COUNTRY", X(2)),
    Ai("4308", "SHIP TO PHONE", XUpTo(30)),
    Ai("4309", "SHIP TO GEO", N(20)),
    Ai("4310", "RTN TO COMP", XUpTo(35)),
    Ai("4311", "RTN TO NAME", XUpTo(35)),
    Ai("4312", "RTN TO ADD1", XUpTo(70)),
    Ai("4313", "RTN TO ADD2", XUpTo(70)),
    Ai("4314", "RTN TO SUB", XUpTo(70)),
    Ai("4315", "RTN TO LOC", XUpTo(70)),
    Ai("4316", "RTN TO REG", XUpTo(70)),
    Ai("4317", "RTN TO COUNTRY", X(2)),
    Ai("4318", "RTN TO POST", XUpTo(20)),
    Ai("4319", "RTN TO PHONE", XUpTo(30)),
    Ai("4320", "SRV DESCRIPTION", XUpTo(35)),
    Ai("4321", "DANGEROUS GOODS", N(1, C::kYesNo)),
    Ai("4322", "AUTH TO LEAVE", N(1, C::kYesNo)),
    Ai("4323", "SIG REQUIRED", N(1, C::kYesNo)),
    Ai("4324", "NOT BEF DEL DT", N(10, C::kYymmddhhmm)),
    Ai("4325", "NOT AFT DEL DT", N(10, C::kYymmddhhmm)),
    Ai("4326", "REL DATE", N(6, C::kYymmdd)),
    Ai("4330", "MAX TEMP F.", N(6), Optional(X(1))),
    Ai("4331", "MAX TEMP C.", N(6), Optional(X(1))),
    Ai("4332", "MIN TEMP F.", N(6), Optional(X(1))),
    Ai("4333", "MIN TEMP C.", N(6), Optional(X(1))),
    Ai("7001", "NSN", N(13)),
    Ai("7002", "MEAT CUT", XUpTo(30)),
    Ai("7003", "EXPIRY TIME", N(10, C::kYymmddhhmm)),
    Ai("7004", "ACTIVE POTENCY", NUpTo(4)),
    Ai("7005", "CATCH AREA", XUpTo(12)),
    Ai("7006", "FIRST FREEZE DATE", N(6, C::kYymmdd)),
    Ai("7007", "HARVEST DATE", N(6, C::kYymmdd), Optional(N(6, C::kYymmdd))),
    Ai("7008", "AQUATIC SPECIES", XUpTo(3)),
    Ai("7009", "FISHING GEAR TYPE", XUpTo(10)),
    Ai("7010", "PROD METHOD", XUpTo(2)),
    Ai("7011", "TEST BY DATE", N(6, C::kYymmdd), Optional(N(4, C::kHhmm))),
    Ai("7020", "REFURB LOT", XUpTo(20)),
    Ai("7021", "FUNC STAT", XUpTo(20)),
    Ai("7022", "REV STAT", XUpTo(20)),
    Ai("7023", "GIAI - ASSEMBLY", XUpTo(30)),
    Ai("7040", "UIC+EXT", N(1), X(3)),
    Ai("710", "NHRN PZN", XUpTo(20)),
    Ai("711", "NHRN CIP", XUpTo(20)),
    Ai("712", "NHRN CN", XUpTo(20)),
    Ai("713", "NHRN DRN", XUpTo(20)),
    Ai("714", "NHRN AIM", XUpTo(20)),
    Ai("715", "NHRN NDC", XUpTo(20)),
    Ai("716", "NHRN AIC", XUpTo(20)),
    Ai("7240", "PROTOCOL", XUpTo(20)),
    Ai("7241", "AIDC MEDIA TYPE", N(2)),
    Ai("7242", "VCN", XUpTo(25)),
    Ai("7250", "DOB", N(8, C::kYyyymmdd)),
    Ai("7251", "DOB TIME", N(12, C::kYyyymmddhhmm)),
    Ai("7252", "BIO SEX", N(1)),
    Ai("7253", "FAMILY NAME", XUpTo(40)),
    Ai("7254", "GIVEN NAME", XUpTo(40)),
    Ai("7255", "SUFFIX", XUpTo(10)),
    Ai("7256", "FULL NAME", XUpTo(90)),
    Ai("7257", "PERSON ADDR", XUpTo(70)),
    Ai("7258", "BIRTH SEQUENCE", N(1), X(1), N(1)),
    Ai("7259", "BABY", XUpTo(40)),
    Ai("8001", "DIMENSIONS", N(14)),
    Ai("8002", "CMT No.", XUpTo(20)),
    Ai("8003", "GRAI", N(14, C::kCheckDigit), Optional(XUpTo(16))),
    Ai("8004", "GIAI", XUpTo(30)),
    Ai("8005", "PRICE PER UNIT", N(6)),
    Ai("8006", "ITIP", N(14, C::kCheckDigit), N(2), N(2)),
    Ai("8007", "IBAN", XUpTo(34)),
    Ai("8008", "PROD TIME", N(8, C::kYymmddhh), Optional(Component{Charset::kNumeric, 2, 4, C::kMinuteSecond})),
    Ai("8009", "OPTSEN", XUpTo(50)),
    Ai("8010", "CPID", Component{Charset::kCset39, 1, 30}),
    Ai("8011", "CPID SERIAL", NUpTo(12)),
    Ai("8012", "VERSION", XUpTo(20)),
    Ai("8013", "GMN", XUpTo(25)),
    Ai("8014", "MUDI", XUpTo(25)),
    Ai("8017", "GSRN - PROVIDER", N(18, C::kCheckDigit)),
    Ai("8018", "GSRN - RECIPIENT", N(18, C::kCheckDigit)),
    Ai("8019", "SRIN", NUpTo(10)),
    Ai("8020", "REF No.", XUpTo(25)),
    Ai("8026", "ITIP CONTENT", N(14, C::kCheckDigit), N(2), N(2)),
    Ai("8030", "DIGSIG", Component{Charset::kCset64, 1, 90}),
    Ai("8110", "-", XUpTo(70)),
    Ai("8111", "POINTS", N(4)),
    Ai("8112", "-", XUpTo(70)),
    Ai("8200", "PRODUCT URL", XUpTo(70)),
    Ai("90", "INTERNAL", XUpTo(30)),
};

// 310n to 369n: a measure of six digits with n decimals (n from 0 to 5);
// 390n to 395n: amounts and prices.
inline constexpr Family kFamilies[] = {
    {"310", '5', "NET WEIGHT (kg)", N(6)},           {"311", '5', "LENGTH (m)", N(6)},
    {"312", '5', "WIDTH (m)", N(6)},                 {"313", '5', "HEIGHT (m)", N(6)},
    {"314", '5', "AREA (m2)", N(6)},                 {"315", '5', "NET VOLUME (l)", N(6)},
    {"316", '5', "NET VOLUME (m3)", N(6)},           {"320", '5', "NET WEIGHT (lb)", N(6)},
    {"321", '5', "LENGTH (in)", N(6)},               {"322", '5', "LENGTH (ft)", N(6)},
    {"323", '5', "LENGTH (yd)", N(6)},               {"324", '5', "WIDTH (in)", N(6)},
    {"325", '5', "WIDTH (ft)", N(6)},                {"326", '5', "WIDTH (yd)", N(6)},
    {"327", '5', "HEIGHT (in)", N(6)},               {"328", '5', "HEIGHT (ft)", N(6)},
    {"329", '5', "HEIGHT (yd)", N(6)},               {"330", '5', "GROSS WEIGHT (kg)", N(6)},
    {"331", '5', "LENGTH (m), log", N(6)},           {"332", '5', "WIDTH (m), log", N(6)},
    {"333", '5', "HEIGHT (m), log", N(6)},           {"334", '5', "AREA (m2), log", N(6)},
    {"335", '5', "VOLUME (l), log", N(6)},           {"336", '5', "VOLUME (m3), log", N(6)},
    {"337", '5', "KG PER m2", N(6)},                 {"340", '5', "GROSS WEIGHT (lb)", N(6)},
    {"341", '5', "LENGTH (in), log", N(6)},          {"342", '5', "LENGTH (ft), log", N(6)},
    {"343", '5', "LENGTH (yd), log", N(6)},          {"344", '5', "WIDTH (in), log", N(6)},
    {"345", '5', "WIDTH (ft), log", N(6)},           {"346", '5', "WIDTH (yd), log", N(6)},
    {"347", '5', "HEIGHT (in), log", N(6)},          {"348", '5', "HEIGHT (ft), log", N(6)},
    {"349", '5', "HEIGHT (yd), log", N(6)},          {"350", '5', "AREA (in2)", N(6)},
    {"351", '5', "AREA (ft2)", N(6)},                {"352", '5', "AREA (yd2)", N(6)},
    {"353", '5', "AREA (in2), log", N(6)},           {"354", '5', "AREA (ft2), log", N(6)},
    {"355", '5', "AREA (yd2), log", N(6)},           {"356", '5', "NET WEIGHT (t oz)", N(6)},
    {"357", '5', "NET VOLUME (oz)", N(6)},           {"360", '5', "NET VOLUME (q)", N(6)},
    {"361", '5', "NET VOLUME (g)", N(6)},            {"362", '5', "VOLUME (q), log", N(6)},
    {"363", '5', "VOLUME (g), log", N(6)},           {"364", '5', "VOLUME (in3)", N(6)},
    {"365", '5', "VOLUME (ft3)", N(6)},              {"366", '5', "VOLUME (yd3)", N(6)},
    {"367", '5', "VOLUME (in3), log", N(6)},         {"368", '5', "VOLUME (ft3), log", N(6)},
    {"369", '5', "VOLUME (yd3), log", N(6)},         {"390", '9', "AMOUNT", NUpTo(15)},
    {"391", '9', "AMOUNT", N(3), NUpTo(15), 2},      {"392", '9', "PRICE", NUpTo(15)},
    {"393", '9', "PRICE", N(3), NUpTo(15), 2},       {"394", '3', "PRCNT OFF", N(4)},
    {"395", '3', "PRICE/UoM", N(6)},
};

// 7030 to 7039: a processor's approval number with its country; 7230 to
// 7239: certification references; 91 to 99: company internal information.
inline constexpr Family kNumberedFamilies[] = {
    {"703", '9', "PROCESSOR # s", N(3), XUpTo(27), 2},
    {"723", '9', "CERT # s", X(2), XUpTo(28), 2},
};

constexpr std::size_t CountAis() {
  std::size_t n = std::size(kSingleAis);
  for (const Family& f : kFamilies) n += static_cast<std::size_t>(f.last - '0' + 1);
  for (const Family& f : kNumberedFamilies) n += static_cast<std::size_t>(f.last - '0' + 1);
  return n + 9;  // 91 to 99
}

inline constexpr std::size_t kAiCount = CountAis();

// The four-digit AIs of the families, as text: stem followed by the digit.
constexpr std::array<std::array<char, 4>, kAiCount> BuildAiDigits() {
  std::array<std::array<char, 4>, kAiCount> digits{};
  std::size_t i = std::size(kSingleAis);
  auto add_family = [&](const Family& f) {
    for (char d = '0'; d <= f.last; ++d) digits[i++] = {f.stem[0], f.stem[1], f.stem[2], d};
  };
  for (const Family& f : kFamilies) add_family(f);
  for (const Family& f : kNumberedFamilies) add_family(f);
  for (char d = '1'; d <= '9'; ++d) digits[i++] = {'9', d, '\0', '\0'};
  return digits;
}

inline constexpr std::array<std::array<char, 4>, kAiCount> kAiDigits = BuildAiDigits();

constexpr std::array<AiFormat, kAiCount> BuildAiTable() {
  std::array<AiFormat, kAiCount> table{};
  std::size_t i = 0;
  for (const AiFormat& a : kSingleAis) table[i++] = a;
  auto add_family = [&](const Family& f) {
    for (char d = '0'; d <= f.last; ++d) {
      table[i] = {std::string_view(kAiDigits[i].data(), 4), {f.a, f.b}, f.count, f.title};
      ++i;
    }
  };
  for (const Family& f : kFamilies) add_family(f);
  for (const Family& f : kNumberedFamilies) add_family(f);
  for (char d = '1'; d <= '9'; ++d) {
    table[i] = {std::string_view(kAiDigits[i].data(), 2), {XUpTo(90)}, 1, "INTERNAL"};
    ++i;
  }
  return table;
}

}  // namespace detail

// Every AI in current use, each once.
inline constexpr std::array<AiFormat, detail::kAiCount> kAiTable = detail::BuildAiTable();

// The index of the row of the AI whose digits are `ai`, or -1.
constexpr int FindAiRow(std::string_view ai) noexcept {
  for (std::size_t i = 0; i < kAiTable.size(); ++i)
    if (kAiTable[i].ai == ai) return static_cast<int>(i);
  return -1;
}

// The row of the AI whose digits are `ai`, or nothing.
constexpr const AiFormat* FindAi(std::string_view ai) noexcept {
  const int row = FindAiRow(ai);
  return row < 0 ? nullptr : &kAiTable[static_cast<std::size_t>(row)];
}

// True when the element strings of AIs beginning with these two digits have
// a predefined length, so that no FNC1 separator follows them: 00 to 04,
// 11 to 20, 31 to 36 and 41 (GS1 General Specifications, Figure 5.10.1-2).
constexpr bool HasPredefinedLength(std::string_view ai) noexcept {
  if (ai.size() < 2) return false;
  const int prefix = (ai[0] - '0') * 10 + (ai[1] - '0');
  return (prefix >= 0 && prefix <= 4) || (prefix >= 11 && prefix <= 20) || (prefix >= 31 && prefix <= 36) ||
         prefix == 41;
}

// The longest data of an AI: the sum of its components' maxima.
constexpr std::size_t MaxDataLength(const AiFormat& f) noexcept {
  std::size_t n = 0;
  for (std::size_t i = 0; i < f.count; ++i) n += f.parts[i].max;
  return n;
}

static_assert([] {
  // One flag for every AI of two, three and four digits: 100 + 1000 + 10000.
  std::array<bool, 11100> seen{};
  for (const AiFormat& a : kAiTable) {
    if (a.ai.size() < 2 || a.ai.size() > 4 || a.count < 1 || a.count > 3) return false;
    std::size_t index = 0;
    for (char c : a.ai) {
      if (c < '0' || c > '9') return false;
      index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    index += a.ai.size() == 2 ? 0 : a.ai.size() == 3 ? 100 : 1100;
    if (seen[index]) return false;  // each AI once
    seen[index] = true;
    for (std::size_t p = 0; p < a.count; ++p) {
      const Component& c = a.parts[p];
      if (c.max == 0 || c.min > c.max) return false;
      // Only the last component may vary in length or be left out.
      if (p + 1 < a.count && (c.min != c.max || c.optional)) return false;
    }
  }
  return true;
}(), "every AI once, two to four digits, only the last component variable or optional");
static_assert(FindAiRow("01") >= 0 && FindAiRow("3103") >= 0 && FindAiRow("3106") < 0 && FindAiRow("99") >= 0 &&
              FindAiRow("7239") >= 0 && FindAiRow("03") < 0);

}  // namespace kavrel::gs1

#endif  // KAVREL_GS1_AI_TABLE_HPP
