// SPDX-License-Identifier: Apache-2.0
#include "cli/woff2.hpp"

#if defined(__unix__)
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <limits>

namespace kavrel::cli {

#if defined(__unix__)
namespace {

// The library's two entry points, by their C++ names in its ABI (soname
// libwoff2enc.so.1.0.2): woff2::MaxWOFF2CompressedSize(const uint8_t*,
// size_t) and woff2::ConvertTTFToWOFF2(const uint8_t*, size_t, uint8_t*,
// size_t*). Only pointers and sizes cross: nothing of the library's C++
// runtime meets the tool's.
using MaxSize = std::size_t (*)(const std::uint8_t*, std::size_t);
using Convert = bool (*)(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t*);
constexpr const char* kLibraries[] = {"libwoff2enc.so.1.0.2", "libwoff2enc.so.1", "libwoff2enc.so"};
constexpr const char* kMaxSize = "_ZN5woff222MaxWOFF2CompressedSizeEPKhm";
constexpr const char* kConvert = "_ZN5woff217ConvertTTFToWOFF2EPKhmPhPm";

}  // namespace

std::optional<std::vector<std::uint8_t>> ToWoff2(const std::vector<std::uint8_t>& ttf, std::string& why) {
  void* library = nullptr;
  for (const char* name : kLibraries)
    if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
  if (library == nullptr) {
    why = "WOFF2 needs Google's woff2 library (libwoff2enc.so.1.0.2, Debian's package libwoff1)";
    return std::nullopt;
  }
  const auto max_size = reinterpret_cast<MaxSize>(::dlsym(library, kMaxSize));
  const auto convert = reinterpret_cast<Convert>(::dlsym(library, kConvert));
  if (max_size == nullptr || convert == nullptr) {
    why = "the woff2 library found has no ConvertTTFToWOFF2";
    return std::nullopt;  // the library stays loaded: unloading C++ libraries is not worth the risk
  }
  // The library's own bound on the file it writes: the font's size plus its
  // tables' overhead, never below the font's size.
  const std::size_t bound = max_size(ttf.data(), ttf.size());
  if (bound == 0 || bound == std::numeric_limits<std::size_t>::max()) {
    why = "the woff2 library gives no size for the font";
    return std::nullopt;
  }
  std::vector<std::uint8_t> out(bound);
  std::size_t size = out.size();
  // The library reports every font it compresses on standard error ("Compressed
  // 2016 to 696."): the tool's standard error is for what went wrong, so it
  // is kept from the library for the call.
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, 2);
  const bool converted = convert(ttf.data(), ttf.size(), out.data(), &size);
  if (saved >= 0 && null >= 0) ::dup2(saved, 2);
  if (saved >= 0) ::close(saved);
  if (null >= 0) ::close(null);
  if (!converted || size > out.size()) {
    why = "the woff2 library could not convert the font";
    return std::nullopt;
  }
  out.resize(size);
  return out;
}
#else
std::optional<std::vector<std::uint8_t>> ToWoff2(const std::vector<std::uint8_t>&, std::string& why) {
  why = "this build writes no WOFF2 (it loads Google's woff2 library on Linux); convert the .ttf";
  return std::nullopt;
}
#endif

}  // namespace kavrel::cli
