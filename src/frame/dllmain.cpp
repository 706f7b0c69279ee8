// SPDX-License-Identifier: Apache-2.0
// The module's start-up on Windows. Loading fails unless a small block of
// local memory can be had, so that a host short of memory learns it at
// LoadLibrary and not in the middle of a call; the block is freed at once.
// The encoders need nothing set up, and the one message box needs only
// USER32, which the loader has mapped (it is an import) before this runs.
// Threads that start or end in the host cause nothing here.
#ifdef _WIN32

#include <windows.h>

// The bytes of local memory that loading must be able to obtain. A test build
// raises it beyond any heap to see the load fail.
#ifndef KAVREL_LOAD_RESERVE_BYTES
#define KAVREL_LOAD_RESERVE_BYTES 8192
#endif

// The module's description, carried in its image.
extern "C" __attribute__((used)) const char kKavrelModuleDescription[] = "Kavrel Windows Dynamic Link Library";

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  HLOCAL reserve = LocalAlloc(LMEM_FIXED, static_cast<SIZE_T>(KAVREL_LOAD_RESERVE_BYTES));
  if (reserve == nullptr) return FALSE;
  LocalFree(reserve);
  DisableThreadLibraryCalls(module);
  return TRUE;
}

#endif  // _WIN32
