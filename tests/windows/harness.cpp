// SPDX-License-Identifier: Apache-2.0
#include "harness.hpp"

#include <cstdio>

namespace kavrel::wine {

namespace {
int failures = 0;
}

void Fail(const char* file, int line, std::string_view what, const std::string& detail) {
  ++failures;
  std::printf("FAIL %s:%d: %.*s%s%s\n", file, line, static_cast<int>(what.size()), what.data(),
              detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stdout);
}

int Failures() { return failures; }

std::string Printable(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

std::string Bytes(BSTR s) {
  if (s == nullptr) return "(null)";
  return {reinterpret_cast<const char*>(s), SysStringByteLen(s)};
}

HMODULE Kavrel() {
  static const HMODULE module = LoadLibraryA(kDllName);
  return module;
}

void* ByName(HMODULE module, std::string_view name) {
  return reinterpret_cast<void*>(GetProcAddress(module, std::string(name).c_str()));
}

void* ByOrdinal(HMODULE module, int ordinal) {
  return reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
}

#if defined(__i386__)

extern "C" std::uint32_t KavrelCallMeasured(const void* fn, const std::uint32_t* slots, std::uint32_t count,
                                            std::uint32_t* popped);
extern "C" double KavrelCallMeasuredDouble(const void* fn, const std::uint32_t* slots, std::uint32_t count,
                                           std::uint32_t* popped);

// One body for both: it pushes the slots on a 16-byte aligned stack, notes the
// stack pointer, calls, and reports how far the stack pointer moved during
// the call; then it restores its own frame, whatever the callee did. It leaves
// eax, edx and the x87 stack as the callee left them, so the result passes
// through as an integer or as a double.
asm(R"(
  .text
  .globl _KavrelCallMeasured
  .globl _KavrelCallMeasuredDouble
_KavrelCallMeasured:
_KavrelCallMeasuredDouble:
  pushl %ebp
  movl %esp, %ebp
  pushl %ebx
  pushl %esi
  pushl %edi
  movl 12(%ebp), %esi
  movl 16(%ebp), %ecx
  leal 0(,%ecx,4), %eax
  movl %esp, %edx
  subl %eax, %edx
  andl $-16, %edx
  addl %eax, %edx
  movl %edx, %esp
1:
  testl %ecx, %ecx
  jz 2f
  decl %ecx
  pushl (%esi,%ecx,4)
  jmp 1b
2:
  movl %esp, %edi
  call *8(%ebp)
  movl %esp, %ecx
  subl %edi, %ecx
  movl 20(%ebp), %ebx
  movl %ecx, (%ebx)
  leal -12(%ebp), %esp
  popl %edi
  popl %esi
  popl %ebx
  popl %ebp
  ret
)");

std::uint32_t CallMeasured(const void* fn, std::initializer_list<std::uint32_t> slots, std::uint32_t* popped) {
  return KavrelCallMeasured(fn, slots.begin(), static_cast<std::uint32_t>(slots.size()), popped);
}

double CallMeasuredDouble(const void* fn, std::initializer_list<std::uint32_t> slots, std::uint32_t* popped) {
  return KavrelCallMeasuredDouble(fn, slots.begin(), static_cast<std::uint32_t>(slots.size()), popped);
}

#endif  // __i386__

}  // namespace kavrel::wine
