// SPDX-License-Identifier: Apache-2.0
/* A C program that calls the installed library through its public header.
   Built once by CMake (find_package) and once by a plain compiler command
   with pkg-config's flags; exits non-zero on any difference. */
#include <stdio.h>
#include <string.h>

#include "kavrel/kavrel.h"

static int expect(const char* what, BSTR got, const char* want) {
  const UINT len = SysStringByteLen(got);
  if (got == NULL || len != strlen(want) || memcmp(got, want, len) != 0) {
    fprintf(stderr, "consumer: %s: got \"%.*s\", want \"%s\"\n", what, (int)len, got ? (const char*)got : "", want);
    return 1;
  }
  return 0;
}

int main(void) {
  int failures = 0;
  BSTR arg = SysAllocStringByteLen("A1234", 5);
  BSTR code39 = KV_Code39(arg);
  BSTR code128 = KV_Code128(arg);
  failures += expect("KV_Code39", code39, "*A1234*");
  failures += expect("KV_Code128", code128, "%\"$!#'!)-!f*#!'!-#')!1");
  SysFreeString(code128);
  SysFreeString(code39);
  SysFreeString(arg);
#ifdef KAVREL_PACKAGE_VERSION
  /* The version the CMake package says it is, and the header's. */
  if (strcmp(KAVREL_PACKAGE_VERSION, KAVREL_VERSION) != 0) {
    fprintf(stderr, "consumer: the package is version %s, its header %s\n", KAVREL_PACKAGE_VERSION, KAVREL_VERSION);
    failures += 1;
  }
#endif
  if (failures == 0) printf("consumer: Kavrel %s answered as expected\n", KAVREL_VERSION);
  return failures == 0 ? 0 : 1;
}
