// SPDX-License-Identifier: Apache-2.0
/* A plain C host: includes the public header as C, makes its argument with
   the library's SysAllocStringByteLen and calls an export. Exits non-zero on
   any difference. */
#include <stdio.h>
#include <string.h>

#include "kavrel/kavrel.h"

static int expect(const char* what, BSTR got, const char* want) {
  const UINT len = SysStringByteLen(got);
  if (got == NULL || len != strlen(want) || memcmp(got, want, len) != 0) {
    fprintf(stderr, "%s: got \"%.*s\", want \"%s\"\n", what, (int)len, got ? (const char*)got : "", want);
    return 1;
  }
  return 0;
}

int main(void) {
  int failures = 0;
  BSTR arg = SysAllocStringByteLen("Code-39 %", 9);
  BSTR full = KV_OCode39(arg, 0, 1);
  BSTR native = KV_Code39(arg);
  failures += expect("KV_OCode39 full ASCII with check", full, "*C+O+D+E-39,/EP*");
  failures += expect("KV_Code39", native, "*C-39,%*");
  if (KV_Code39(NULL) != NULL) failures += 1;
  SysFreeString(native);
  SysFreeString(full);
  SysFreeString(arg);

  /* GS1-128: the human-readable line, and a refused text's empty glyph string. */
  arg = SysAllocStringByteLen("(01)09501101530003(10)ABC123", 28);
  full = KV_GS1128Text(arg);
  failures += expect("KV_GS1128Text", full, "(01) 09501101530003 (10) ABC123");
  SysFreeString(full);
  SysFreeString(arg);
  arg = SysAllocStringByteLen("(01)09501101530004", 18);
  full = KV_GS1128(arg);
  failures += expect("KV_GS1128 of a wrong check digit", full, "");
  SysFreeString(full);
  SysFreeString(arg);
  if (failures == 0) printf("C caller: all exports answered as expected\n");
  return failures == 0 ? 0 : 1;
}
