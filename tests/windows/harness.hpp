// SPDX-License-Identifier: Apache-2.0
// A small harness for the Windows runner: checks that report and count their
// failures, the DLL as a host loads it, and (on 32-bit) a call that measures
// the bytes a function removes from the stack.
#ifndef KAVREL_TESTS_WINDOWS_HARNESS_HPP
#define KAVREL_TESTS_WINDOWS_HARNESS_HPP

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kavrel::wine {

// Counts a failed check and prints it with its place and what was seen.
void Fail(const char* file, int line, std::string_view what, const std::string& detail);
int Failures();

// The bytes as a C string literal would write them, for failure reports.
std::string Printable(std::string_view bytes);

// The bytes of a BSTR: its byte length, not its 16-bit units.
std::string Bytes(BSTR s);

// Kavrel.dll, found the way a host finds it: beside the program.
inline constexpr const char* kDllName = "Kavrel.dll";
HMODULE Kavrel();

// A function of the DLL by name, and the same by ordinal; null if missing.
void* ByName(HMODULE module, std::string_view name);
void* ByOrdinal(HMODULE module, int ordinal);

#if defined(__i386__)
// Calls fn with the given 32-bit stack slots (the first slot lowest, as a
// caller pushes them) and stores in *popped the bytes fn removed before it
// returned: 4 per slot for __stdcall, 0 for the caller-cleans convention.
std::uint32_t CallMeasured(const void* fn, std::initializer_list<std::uint32_t> slots, std::uint32_t* popped);
double CallMeasuredDouble(const void* fn, std::initializer_list<std::uint32_t> slots, std::uint32_t* popped);
#endif

// A 16-bit option in a 32-bit slot whose high half is garbage: only the low
// 16 bits may count.
constexpr std::uint32_t WithGarbage(std::int16_t option, std::uint32_t garbage = 0xA5C3u) {
  return (garbage << 16) | static_cast<std::uint16_t>(option);
}

}  // namespace kavrel::wine

#define KV_EXPECT(cond, detail)                                                        \
  do {                                                                                 \
    if (!(cond)) ::kavrel::wine::Fail(__FILE__, __LINE__, #cond, std::string(detail)); \
  } while (0)

#endif  // KAVREL_TESTS_WINDOWS_HARNESS_HPP
