// SPDX-License-Identifier: Apache-2.0
// Every encoder export on a large seeded corpus, compared with the outputs of
// an earlier implementation kept as one hash per export: a change anywhere in
// an encoder that alters a single byte for a single text shows up here, while
// the tables of cases keep saying which bytes each text must give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kavrel/kavrel.h"
#include "kavrel/symbology.hpp"
#include "support/splitmix64.hpp"

namespace {

// splitmix64: the same numbers on every platform and compiler.
class Random : public kavrel::testing::SplitMix64 {
 public:
  using SplitMix64::SplitMix64;
  int Below(int k) { return static_cast<int>(Next() % static_cast<std::uint64_t>(k)); }
};

// Texts for every encoder: mostly digits (so that the fixed-length encoders
// see texts they accept, with a stray character now and then), upper and
// lower case, controls, "/", bytes of 128 to 255 and now and then a zero byte;
// lengths that each encoder takes and long ones.
std::string RandomText(Random& rng) {
  static constexpr int kLengths[] = {0, 1, 2, 3, 4, 5, 6, 6, 7, 7, 8, 11, 11, 12, 12, 13, 14, 20, 33, 64, 130};
  const int length = kLengths[rng.Below(static_cast<int>(std::size(kLengths)))];
  const int digit_share = rng.Below(11);  // out of 10: the share of digits, all digits at 10
  std::string text;
  for (int i = 0; i < length; ++i) {
    if (rng.Below(10) < digit_share) {
      text += static_cast<char>('0' + rng.Below(10));
      continue;
    }
    switch (rng.Below(8)) {
      case 0: text += static_cast<char>('A' + rng.Below(26)); break;
      case 1: text += static_cast<char>('a' + rng.Below(26)); break;
      case 2: text += static_cast<char>(1 + rng.Below(31)); break;
      case 3: text += static_cast<char>(32 + rng.Below(96)); break;
      case 4: text += "/-.$+%*"[rng.Below(7)]; break;
      case 5: text += static_cast<char>(128 + rng.Below(128)); break;
      case 6: text += "ABCDabcdTN*E"[rng.Below(12)]; break;
      default: text += rng.Below(20) == 0 ? '\0' : static_cast<char>(rng.Below(128)); break;
    }
  }
  return text;
}

// Element strings for GS1-128: AIs of every kind of format (fixed and
// variable, numeric and alphanumeric, with check digits and dates) with data
// of lengths around the AI's own, check digits mostly right, now and then a
// wrong character, in round or square brackets.
std::string RandomGs1Text(Random& rng) {
  struct Ai {
    const char* ai;
    int length;  // the usual length of its data (the longest, when it varies)
    bool fixed;
    bool numeric;
    bool check;  // the last digit is a check digit
  };
  static constexpr Ai kAis[] = {
      {"00", 18, true, true, true},     {"01", 14, true, true, true},      {"02", 14, true, true, true},
      {"10", 20, false, false, false},  {"11", 6, true, true, false},      {"15", 6, true, true, false},
      {"17", 6, true, true, false},     {"20", 2, true, true, false},      {"21", 20, false, false, false},
      {"30", 8, false, true, false},    {"37", 8, false, true, false},     {"240", 30, false, false, false},
      {"253", 13, true, true, true},    {"3103", 6, true, true, false},    {"3922", 15, false, true, false},
      {"400", 30, false, false, false}, {"410", 13, true, true, true},     {"414", 13, true, true, true},
      {"420", 20, false, false, false}, {"4321", 1, true, true, false},    {"7003", 10, true, true, false},
      {"8018", 18, true, true, true},   {"8020", 25, false, false, false}, {"8200", 70, false, false, false},
      {"90", 30, false, false, false},  {"91", 90, false, false, false},   {"04", 2, true, true, false},
  };
  const bool square = rng.Below(4) == 0;
  const int elements = 1 + rng.Below(4);
  std::string text;
  for (int e = 0; e < elements; ++e) {
    const Ai& a = kAis[rng.Below(static_cast<int>(std::size(kAis)))];
    text += square ? '[' : '(';
    text += a.ai;
    text += square ? ']' : ')';
    const int length = a.fixed ? a.length + (rng.Below(12) == 0 ? rng.Below(3) - 1 : 0) : 1 + rng.Below(a.length);
    std::string data;
    for (int i = 0; i < length; ++i) {
      if (a.numeric) {
        // Dates of the usual form: a year, a month of 01 to 12 now and then 13.
        if (length >= 6 && !a.check && (i == 2 || i == 4)) {
          data += static_cast<char>('0' + rng.Below(2));
        } else {
          data += static_cast<char>('0' + rng.Below(10));
        }
      } else {
        data += "ABCXYZabc0123456789-./_"[rng.Below(23)];
      }
    }
    if (a.check && !data.empty() && rng.Below(8) != 0) {
      int sum = 0;
      for (std::size_t k = 0; k + 1 < data.size(); ++k) sum += (data[data.size() - 2 - k] - '0') * (k % 2 == 0 ? 3 : 1);
      data.back() = static_cast<char>('0' + (10 - sum % 10) % 10);
    }
    if (rng.Below(30) == 0 && !data.empty())
      data[static_cast<std::size_t>(rng.Below(static_cast<int>(data.size())))] = " #\xE9"[rng.Below(3)];
    text += data;
  }
  return text;
}

// FNV-1a over the length and the bytes of every result, a null one included.
class Hash {
 public:
  void Add(BSTR result) {
    if (result == nullptr) {
      Byte(0xFF);
      return;
    }
    const UINT n = SysStringByteLen(result);
    for (int k = 0; k < 4; ++k) Byte(static_cast<unsigned char>(n >> (8 * k)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(result);
    for (UINT i = 0; i < n; ++i) Byte(bytes[i]);
  }
  std::uint64_t value() const { return h_; }

 private:
  void Byte(unsigned char b) { h_ = (h_ ^ b) * 0x100000001B3ull; }
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

struct GoldenCase {
  const char* name;
  BSTR (*encode)(BSTR);
  std::uint64_t hash;
};

BSTR OCode39Native(BSTR t) { return KV_OCode39(t, 1, 0); }
BSTR OCode39FullAscii(BSTR t) { return KV_OCode39(t, 0, 0); }
BSTR OCode39FullAsciiCheck(BSTR t) { return KV_OCode39(t, 0, 1); }
BSTR OCode39OtherMode(BSTR t) { return KV_OCode39(t, 2, 1); }
BSTR OInter25NoCheck(BSTR t) { return KV_OInter25(t, 0); }
BSTR OInter25OtherCheck(BSTR t) { return KV_OInter25(t, -3); }

TEST(GoldenCorpus, EveryExportGivesTheBytesItAlwaysGave) {
  constexpr int kTexts = 20000;
  const GoldenCase cases[] = {
      {"KV_Code39", KV_Code39, 0x68ff54c211df1b48ull},
      {"KV_SCode39", KV_SCode39, 0xc9cf475bb07a182aull},
      {"KV_OCode39 native", OCode39Native, 0x68ff54c211df1b48ull},
      {"KV_OCode39 full ASCII", OCode39FullAscii, 0xe8d9247b1677a77full},
      {"KV_OCode39 full ASCII with check", OCode39FullAsciiCheck, 0x204fb8e261592629ull},
      {"KV_OCode39 mode 2 check 1", OCode39OtherMode, 0xe8d9247b1677a77full},
      {"KV_Code128", KV_Code128, 0x31883127863ded92ull},
      {"KV_C128test", KV_C128test, 0x8b491d243ca51ed3ull},
      {"KV_Inter25", KV_Inter25, 0xe844537faa5300ddull},
      {"KV_OInter25 no check", OInter25NoCheck, 0xc687825c5bf2e03dull},
      {"KV_OInter25 check -3", OInter25OtherCheck, 0xe844537faa5300ddull},
      {"KV_PostNet", KV_PostNet, 0x915d0d45609bd8aull},
      {"KV_Codabar", KV_Codabar, 0x8cd71895658bd1efull},
      {"KV_UPCA", KV_UPCA, 0xca3f992d0db7161bull},
      {"KV_UPCE", KV_UPCE, 0x727cb053d9fc5231ull},
      {"KV_EAN13", KV_EAN13, 0xf0e1558c2ad83c73ull},
      {"KV_EAN8", KV_EAN8, 0x5ef547a967fb55bfull},
      {"KV_ITF14", KV_ITF14, 0x445166c7cc196318ull},
      {"KV_EAN2", KV_EAN2, 0x30a159ae59c05b89ull},
      {"KV_EAN5", KV_EAN5, 0xc286c707bcf2d1d9ull},
  };
  for (const GoldenCase& c : cases) {
    Random rng(15417);
    Hash hash;
    for (int i = 0; i < kTexts; ++i) {
      const std::string text = RandomText(rng);
      BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
      BSTR result = c.encode(arg);
      hash.Add(result);
      SysFreeString(result);
      SysFreeString(arg);
    }
    EXPECT_EQ(hash.value(), c.hash) << c.name << ": 0x" << std::hex << hash.value();
  }
}

// GS1-128 on element strings (the texts above rarely begin with an AI): the
// hashes of the glyph strings and lines that the hand-typed AI table gave,
// kept by the table generated from the GS1 Barcode Syntax Dictionary.
TEST(GoldenCorpus, Gs1128GivesTheBytesItAlwaysGave) {
  const GoldenCase cases[] = {
      {"KV_GS1128", KV_GS1128, 0x4b96d3e0c79ac807ull},
      {"KV_GS1128Text", KV_GS1128Text, 0x3672fa509cc3120bull},
  };
  for (const GoldenCase& c : cases) {
    Random rng(2001);
    Hash hash;
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
      const std::string text = RandomGs1Text(rng);
      BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
      BSTR result = c.encode(arg);
      hash.Add(result);
      accepted += SysStringByteLen(result) > 0 ? 1 : 0;
      SysFreeString(result);
      SysFreeString(arg);
    }
    EXPECT_EQ(accepted, 8183) << c.name;  // the corpus mixes accepted and refused texts
    EXPECT_EQ(hash.value(), c.hash) << c.name << ": 0x" << std::hex << hash.value();
  }
}

// An encoder writes the same glyphs with and without a report. It writes
// through a pointer without checks where the sink has room
// for its bound on the text, and checks every glyph otherwise: into a sink of
// any smaller room it writes the same glyphs as far as they fit, and marks the
// overflow where they do not.
TEST(GoldenCorpus, EveryRowWritesTheSameGlyphsIntoASinkOfAnyRoom) {
  for (const kavrel::SymbologyRow& row : kavrel::Symbologies()) {
    SCOPED_TRACE(std::string(row.name));
    Random rng(103);
    for (int i = 0; i < 2000; ++i) {
      std::string text = RandomText(rng);
      if (i % 3 == 0) text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
      kavrel::EncodeOptions options;
      if ((row.options & kavrel::kFullAsciiOption) != 0) options.full_ascii = i % 2 == 0;
      if ((row.options & kavrel::kCheckOption) != 0) options.check = i % 4 < 2;
      const std::optional<std::size_t> most = row.max_glyphs(text.size());
      ASSERT_TRUE(most.has_value());
      std::string full(*most, '\0');
      kavrel::GlyphSink full_sink(full.data(), full.size());
      kavrel::EncodeReport report;
      row.encode(text, options, full_sink, &report);
      ASSERT_FALSE(full_sink.overflowed());
      const std::string glyphs(full_sink.view());
      // Without a report (the exports' path) the same glyphs.
      std::string quiet(*most, '\0');
      kavrel::GlyphSink quiet_sink(quiet.data(), quiet.size());
      row.encode(text, options, quiet_sink, nullptr);
      ASSERT_EQ(quiet_sink.view(), glyphs) << ::testing::PrintToString(text);
      for (std::size_t room : {glyphs.size(), glyphs.size() - (glyphs.empty() ? 0 : 1), glyphs.size() / 2}) {
        std::string buffer(room, '\0');
        kavrel::GlyphSink sink(buffer.data(), buffer.size());
        row.encode(text, options, sink, &report);
        ASSERT_EQ(sink.overflowed(), room < glyphs.size()) << ::testing::PrintToString(text);
        // A matrix is written whole or not at all: a cut one would scan as another symbol.
        const std::string_view expected = row.two_dimensional() && room < glyphs.size()
                                              ? std::string_view()
                                              : std::string_view(glyphs).substr(0, room);
        ASSERT_EQ(sink.view(), expected) << ::testing::PrintToString(text);
      }
    }
  }
}

}  // namespace
