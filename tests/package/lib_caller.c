// SPDX-License-Identifier: Apache-2.0
/* A C program linked, with lld-link and without any C runtime, against the
   MSVC import library Kavrel.lib of the Windows zip. It references every
   export of the module-definition file (exports.c, written by the test from
   it: each must resolve through Kavrel.lib), calls a few through the header's
   declarations and their conventions, writes "ok" and ends with ExitProcess:
   0 when every answer was right. */
#include <windows.h>

#include "kavrel.h"

/* A program without the C runtime that uses floating point defines this. */
int _fltused = 0;

extern const void* const kEveryExport[];
extern const unsigned kEveryExportCount;

static UINT Length(const char* s) {
  UINT n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

static void Write(const char* s) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s, Length(s), &written, 0);
}

/* 1 when the glyph string is `want`; frees it. */
static int Same(BSTR got, const char* want) {
  const UINT n = Length(want);
  int same = got != 0 && SysStringByteLen(got) == n;
  for (UINT i = 0; same && i < n; ++i) same = ((const char*)got)[i] == want[i];
  SysFreeString(got);
  return same;
}

typedef BSTR(KV_CALLEE* Encoder)(BSTR);
struct Case {
  const char* what;
  Encoder encode;
  const char* text;
  const char* glyphs;
};

static const struct Case kCases[] = {
    {"KV_Code39 ", KV_Code39, "CODE39", "*CODE39*"},
    {"KV_Code128 ", KV_Code128, "A1234", "%\"$!#'!)-!f*#!'!-#')!1"},
    {"KV_PostNet ", KV_PostNet, "12345-6789", "*1234567895*"},
    {"KV_Codabar ", KV_Codabar, "40156", "A40156+B"},
};

void start(void) {
  UINT failures = 0;
  for (UINT i = 0; i < kEveryExportCount; ++i)
    if (kEveryExport[i] == 0) ++failures;
  for (UINT i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    const struct Case* c = &kCases[i];
    BSTR text = SysAllocStringByteLen(c->text, Length(c->text));
    if (!Same(c->encode(text), c->glyphs)) {
      Write(c->what);
      ++failures;
    }
    SysFreeString(text);
  }
  /* Two 16-bit options, the callee removing three arguments. */
  BSTR text = SysAllocStringByteLen("Code-39 %", 9);
  if (!Same(KV_OCode39(text, 0, 1), "*C+O+D+E-39,/EP*")) {
    Write("KV_OCode39 ");
    ++failures;
  }
  SysFreeString(text);
  /* A caller-cleans export, undecorated on 32-bit too, with a double. */
  if (KavrelSquareRoot(16.0) != 4.0) {
    Write("KavrelSquareRoot ");
    ++failures;
  }
  Write(failures == 0 ? "ok\n" : "failed\n");
  ExitProcess(failures == 0 ? 0 : 1);
}
