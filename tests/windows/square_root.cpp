// SPDX-License-Identifier: Apache-2.0
// KavrelSquareRoot under wine: the root of a positive number at once, and for
// a number that is not positive the message box. Wine's null graphics driver
// makes the box a real window; a watcher thread finds it among the calling
// thread's windows, reads its title, text and buttons, presses OK, and the
// call then returns 0.0. A call that does not return in time ends the program.
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

#include "diag/diag_cases.hpp"
#include "harness.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::wine {
namespace {

constexpr DWORD kCallTimeoutMs = 20000;

struct BoxWatch {
  DWORD caller_thread = 0;
  volatile LONG returned = 0;  // set by the caller once the call is back
  bool seen = false;
  std::string title;
  std::string text;
  int buttons = 0;
  std::string ok_text;
};

std::string WindowText(HWND w) {
  char text[512];
  const int n = GetWindowTextA(w, text, sizeof text);
  return std::string(text, n > 0 ? n : 0);
}

std::string ClassName(HWND w) {
  char name[64];
  const int n = GetClassNameA(w, name, sizeof name);
  return std::string(name, n > 0 ? n : 0);
}

BOOL CALLBACK FindDialog(HWND w, LPARAM found) {
  if (ClassName(w) == "#32770" && IsWindowVisible(w)) {
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK CountButtons(HWND w, LPARAM count) {
  if (ClassName(w) == "Button" && IsWindowVisible(w)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

DWORD WINAPI Watch(void* param) {
  auto* watch = static_cast<BoxWatch*>(param);
  const ULONGLONG deadline = GetTickCount64() + kCallTimeoutMs;
  while (GetTickCount64() < deadline) {
    if (InterlockedCompareExchange(&watch->returned, 0, 0) != 0) return 0;
    HWND box = nullptr;
    if (!watch->seen) EnumThreadWindows(watch->caller_thread, FindDialog, reinterpret_cast<LPARAM>(&box));
    if (box != nullptr) {
      watch->seen = true;
      watch->title = WindowText(box);
      char text[512];
      const UINT n = GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message box's text control
      watch->text.assign(text, n);
      EnumChildWindows(box, CountButtons, reinterpret_cast<LPARAM>(&watch->buttons));
      HWND ok = GetDlgItem(box, IDOK);
      if (ok != nullptr) watch->ok_text = WindowText(ok);
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    }
    Sleep(10);
  }
  std::printf("FAIL: KavrelSquareRoot did not return within %lu ms%s\n", kCallTimeoutMs,
              watch->seen ? " after OK was pressed" : " and showed no box that could be found");
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 3);
  return 1;
}

template <class Call>
double WatchedCall(BoxWatch& watch, Call call) {
  watch.caller_thread = GetCurrentThreadId();
  HANDLE watcher = CreateThread(nullptr, 0, Watch, &watch, 0, nullptr);
  KV_EXPECT(watcher != nullptr, "CreateThread");
  if (watcher == nullptr) return 0.0;
  const double result = call();
  InterlockedExchange(&watch.returned, 1);
  KV_EXPECT(WaitForSingleObject(watcher, kCallTimeoutMs) == WAIT_OBJECT_0, "the watcher did not end");
  CloseHandle(watcher);
  return result;
}

void ExpectCase(const cases::SquareRootCase& c, const BoxWatch& watch, double got, const std::string& label) {
  if (std::isnan(c.expect)) {
    KV_EXPECT(std::isnan(got), label + ": got " + std::to_string(got));
  } else {
    KV_EXPECT(std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(c.expect),
              label + ": got " + std::to_string(got));
  }
  KV_EXPECT(watch.seen == c.message, label + (c.message ? ": no message box" : ": an unexpected message box"));
  if (!watch.seen) return;
  KV_EXPECT(watch.text == cases::kSquareRootMessage, label + ": text " + Printable(watch.text));
  KV_EXPECT(watch.title == "Kavrel", label + ": title " + Printable(watch.title));
  KV_EXPECT(watch.buttons == 1, label + ": " + std::to_string(watch.buttons) + " buttons");
  KV_EXPECT(watch.ok_text == "OK", label + ": button " + Printable(watch.ok_text));
}

}  // namespace

void RunSquareRootTests() {
  HMODULE dll = Kavrel();
  KV_EXPECT(dll != nullptr, "LoadLibrary(Kavrel.dll) failed: " + std::to_string(GetLastError()));
  if (dll == nullptr) return;
  void* fn = ByName(dll, "KavrelSquareRoot");
  KV_EXPECT(fn != nullptr, "KavrelSquareRoot");
  if (fn == nullptr) return;

  for (const cases::SquareRootCase& c : cases::kSquareRootCases) {
    const std::string label = "KavrelSquareRoot: " + std::string(c.name);
    BoxWatch declared;
    const double got = WatchedCall(declared, [&] { return reinterpret_cast<decltype(&KavrelSquareRoot)>(fn)(c.x); });
    ExpectCase(c, declared, got, label);
#if defined(__i386__)
    // The double in two slots, low half first; the caller removes them.
    const auto bits = std::bit_cast<std::uint64_t>(c.x);
    std::uint32_t popped = 99;
    BoxWatch measured;
    const double again = WatchedCall(measured, [&] {
      return CallMeasuredDouble(fn, {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)},
                                &popped);
    });
    ExpectCase(c, measured, again, label + " (measured)");
    KV_EXPECT(popped == 0, label + ": removed " + std::to_string(popped) + " bytes");
#endif
  }
}

}  // namespace kavrel::wine
