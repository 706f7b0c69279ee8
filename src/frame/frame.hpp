// SPDX-License-Identifier: Apache-2.0
// The frame every encoder export runs: read the argument, obtain the scratch
// buffer, let the encoder write the glyph string, make the result, release
// everything else. The encoders themselves never see a BSTR.
#ifndef KAVREL_FRAME_FRAME_HPP
#define KAVREL_FRAME_FRAME_HPP

#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "kavrel/glyph_sink.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::frame {

// The input text of an argument: its bytes before the first zero byte, never
// past its byte length. Nothing for a null argument or one of byte length 0.
inline std::optional<std::string_view> ReadInputText(BSTR arg) noexcept {
  const UINT byte_len = SysStringByteLen(arg);
  if (byte_len < 1) return std::nullopt;
  const auto* bytes = reinterpret_cast<const char*>(arg);
  const void* zero = std::memchr(bytes, 0, byte_len);
  const std::size_t n = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : byte_len;
  return std::string_view(bytes, n);
}

// A further text argument (a domain): its bytes as ReadInputText reads them,
// empty for a null argument or one of byte length 0.
inline std::string_view ReadOptionalText(BSTR arg) noexcept { return ReadInputText(arg).value_or(std::string_view()); }

// A new BSTR holding the bytes, or null when it cannot be had.
inline BSTR NewBstr(std::string_view bytes) noexcept {
  if (bytes.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringByteLen(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Runs one encoder call. units(n) gives the scratch buffer's size in 16-bit
// units for a text of n bytes, or nothing when that size overflows; encode
// writes into a sink over the buffer's 2k bytes. A size that cannot be had,
// a failed allocation or an exception yields a null BSTR, and the scratch
// buffer is freed on every path.
template <class Units, class Encode>
BSTR RunEncoder(BSTR arg, Units units, Encode encode) noexcept {
  const std::optional<std::string_view> text = ReadInputText(arg);
  if (!text) return nullptr;
  const std::optional<std::size_t> k = units(text->size());
  // SysAllocStringLen takes a 32-bit unit count, and the buffer is 2k bytes.
  if (!k || *k > std::numeric_limits<UINT>::max() / 2) return nullptr;
  auto run = [&](char* scratch) noexcept {
    BSTR result = nullptr;
    try {
      GlyphSink sink(scratch, *k * 2);
      encode(*text, sink);
      if (!sink.overflowed()) result = NewBstr(sink.view());
    } catch (...) {
      result = nullptr;  // out of memory for a temporary: no result, nothing leaked
    }
    return result;
  };
  // A scratch buffer that fits on the stack is taken there: the only heap
  // allocation of a call is then its result.
  constexpr std::size_t kStackScratch = 1024;  // bytes; bound: used only when 2k fits
  if (*k * 2 <= kStackScratch) {
    char scratch[kStackScratch];
    return run(scratch);
  }
  BSTR scratch = SysAllocStringLen(nullptr, static_cast<UINT>(*k));
  if (scratch == nullptr) return nullptr;
  BSTR result = run(reinterpret_cast<char*>(scratch));
  SysFreeString(scratch);
  return result;
}

// Runs an export on a copy of exactly the input text; an empty text gives an
// empty (not null) result, a null or empty argument too.
template <class Run>
BSTR RunOnCopy(BSTR arg, Run run) noexcept {
  const std::optional<std::string_view> t = ReadInputText(arg);
  if (!t || t->empty()) return NewBstr({});
  BSTR copy = NewBstr(*t);
  if (copy == nullptr) return nullptr;
  BSTR result = run(copy);
  SysFreeString(copy);
  return result;
}

}  // namespace kavrel::frame

#endif  // KAVREL_FRAME_FRAME_HPP
