// SPDX-License-Identifier: Apache-2.0
// The BSTR where OLE Automation is not at hand: the same memory layout as the
// real one, so that callers that build BSTRs by hand keep working. A string
// is one heap block: a 32-bit byte length, the data, two zero bytes; the BSTR
// points at the data.
#ifndef _WIN32

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kavrel/kavrel.h"

namespace {

constexpr std::size_t kPrefix = sizeof(std::uint32_t);
constexpr std::size_t kTerminator = 2;

// A new string of byte_len bytes copied from src (uninitialised when src is
// null), or null when the block cannot be had or its length does not fit the
// 32-bit prefix.
BSTR Allocate(const void* src, std::uint64_t byte_len) noexcept {
  constexpr std::uint64_t kMaxLen = std::numeric_limits<std::uint32_t>::max() - kPrefix - kTerminator;
  if (byte_len > kMaxLen) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + byte_len + kTerminator));
  if (block == nullptr) return nullptr;
  const auto len32 = static_cast<std::uint32_t>(byte_len);
  std::memcpy(block, &len32, kPrefix);
  unsigned char* data = block + kPrefix;
  if (src != nullptr && byte_len != 0) std::memcpy(data, src, byte_len);
  data[byte_len] = 0;
  data[byte_len + 1] = 0;
  return reinterpret_cast<BSTR>(data);
}

}  // namespace

extern "C" {

KAVREL_API UINT SysStringByteLen(BSTR s) {
  if (s == nullptr) return 0;
  std::uint32_t len;
  std::memcpy(&len, reinterpret_cast<const unsigned char*>(s) - kPrefix, kPrefix);
  return len;
}

KAVREL_API BSTR SysAllocStringLen(const OLECHAR* src, UINT len) {
  return Allocate(src, std::uint64_t{len} * sizeof(OLECHAR));
}

KAVREL_API BSTR SysAllocStringByteLen(const char* src, UINT len) { return Allocate(src, len); }

KAVREL_API void SysFreeString(BSTR s) {
  if (s != nullptr) std::free(reinterpret_cast<unsigned char*>(s) - kPrefix);
}

}  // extern "C"

#endif  // !_WIN32
