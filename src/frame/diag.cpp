// SPDX-License-Identifier: Apache-2.0
// The diagnostic exports: they encode nothing, and answer with a fixed or
// simply derived value.
#include <cmath>
#include <cstdio>

#include "kavrel/kavrel.h"

namespace {

constexpr const char* kSquareRootMessage = "Can't take square root of 0 or negative number";

// The library's one message. On Windows a modal box with a single OK button,
// titled with the module's name and owned by the caller's active window (the
// host's, when it has one), that returns once the user has closed it. Where
// there is no message box the text goes to standard error.
void ShowMessage(const char* text) {
#ifdef _WIN32
  MessageBoxA(GetActiveWindow(), text, "Kavrel", MB_OK);
#else
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
#endif
}

// toupper of the C locale, whatever locale the host has set: only "a" to "z"
// change.
constexpr unsigned char ToUpperC(unsigned char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
static_assert(ToUpperC('a') == 'A' && ToUpperC('z') == 'Z' && ToUpperC('{') == '{' && ToUpperC(233) == 233);

}  // namespace

extern "C" {

KAVREL_API int KV_CALLER KV_Test(char* buffer) {
  if (buffer == nullptr) return 0;
  const int first = static_cast<signed char>(buffer[0]);
  static constexpr char kFill[6] = {'A', 'B', 'C', 'D', 'E', '\0'};
  for (int i = 0; i < 6; ++i) buffer[i] = kFill[i];
  return first;
}

KAVREL_API int KV_CALLER KV_ITest(void) { return 1997; }

KAVREL_API BSTR KV_CALLEE KV_STest(BSTR text) {
  // All bytes of the argument, zero bytes included.
  const UINT len = SysStringByteLen(text);
  BSTR result = SysAllocStringByteLen(nullptr, len);
  if (result == nullptr) return nullptr;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  auto* out = reinterpret_cast<unsigned char*>(result);
  for (UINT i = 0; i < len; ++i) out[i] = ToUpperC(in[i]);
  return result;
}

KAVREL_API double KV_CALLER KavrelSquareRoot(double x) {
  if (x <= 0.0) {  // an ordered comparison: true for both zeros and negatives, false for a NaN
    ShowMessage(kSquareRootMessage);
    return 0.0;
  }
  return std::sqrt(x);
}

}  // extern "C"
