// The diagnostic exports: they encode nothing, and answer with a fixed or
// simply derived value.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/frame.hpp"
#include "kavrel/kavrel.h"

namespace {

constexpr const char* kSquareRootMessage = "Can't take square root of 0 or negative number";

void ShowMessage(const char* text) {
#ifdef _WIN32
  MessageBoxA(nullptr, text, "Kavrel", MB_OK);
#else
  std::fprintf(stderr, "%s\n", text);
#endif
}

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
  // All bytes of the argument, zero bytes included, through toupper of the C locale.
  const UINT len = SysStringByteLen(text);
  BSTR result = SysAllocStringByteLen(nullptr, len);
  if (result == nullptr) return nullptr;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  auto* out = reinterpret_cast<unsigned char*>(result);
  for (UINT i = 0; i < len; ++i) {
    const unsigned char c = in[i];
    out[i] = (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  }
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
