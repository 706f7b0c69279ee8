// SPDX-License-Identifier: Apache-2.0
/* The OLE Automation string functions kavrel.h relies on, as the Windows SDK
   declares them (see windows.h here). */
#ifndef KAVREL_TEST_MSVC_OLEAUTO_H
#define KAVREL_TEST_MSVC_OLEAUTO_H

typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

__declspec(dllimport) BSTR WINAPI SysAllocStringByteLen(const char* bytes, UINT length);
__declspec(dllimport) UINT WINAPI SysStringByteLen(BSTR s);
__declspec(dllimport) void WINAPI SysFreeString(BSTR s);

#endif
