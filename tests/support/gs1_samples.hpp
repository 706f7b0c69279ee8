// Data of an AI's format, for the GS1 tests: one maker, so that every test
// builds its element strings the same way.
#ifndef KAVREL_TESTS_SUPPORT_GS1_SAMPLES_HPP
#define KAVREL_TESTS_SUPPORT_GS1_SAMPLES_HPP

#include <algorithm>
#include <cstddef>
#include <string>

#include "gs1/ai_table.hpp"

namespace kavrel::testing {

// A valid data of the AI's format: every fixed component at its length, a
// variable one at `variable` characters (at most its maximum), check digits
// and dates right. With `zeros`, every digit that is no date is 0 (the check
// digits too) and minutes stand without seconds: the plainest data, which
// checks that go beyond the format (a zero required first) take as well.
inline std::string Gs1SampleData(const kavrel::gs1::AiFormat& f, std::size_t variable, bool zeros = false) {
  using kavrel::gs1::Charset;
  using kavrel::gs1::Check;
  std::string out;
  for (std::size_t i = 0; i < f.count; ++i) {
    const auto& c = f.parts[i];
    const std::size_t n = c.min == c.max ? c.max : std::max<std::size_t>(c.min, std::min<std::size_t>(variable, c.max));
    std::string part;
    switch (c.check) {
      case Check::kYymmdd:
      case Check::kYymmd0: part = "270101"; break;
      case Check::kYymmddhh: part = "27010112"; break;
      case Check::kYymmddhhmm: part = "2701011230"; break;
      case Check::kHhmm: part = "1230"; break;
      case Check::kMinuteSecond: part = zeros ? "30" : "3059"; break;
      case Check::kYyyymmdd: part = "20270101"; break;
      case Check::kYyyymmddhhmm: part = "202701011230"; break;
      case Check::kYesNo: part = "1"; break;
      case Check::kNone:
      case Check::kCheckDigit:
        for (std::size_t k = 0; k < n; ++k)
          part += c.charset != Charset::kNumeric ? 'A' : zeros ? '0' : static_cast<char>('1' + k % 9);
        break;
    }
    if (c.check == Check::kCheckDigit) {
      int sum = 0;
      for (std::size_t k = 0; k + 1 < n; ++k) sum += (part[n - 2 - k] - '0') * (k % 2 == 0 ? 3 : 1);
      part.back() = static_cast<char>('0' + (10 - sum % 10) % 10);
    }
    out += part;
  }
  return out;
}

}  // namespace kavrel::testing

#endif  // KAVREL_TESTS_SUPPORT_GS1_SAMPLES_HPP
