// SPDX-License-Identifier: Apache-2.0
/* The little of the Windows headers that kavrel.h and lib_caller.c use, for
   clang compiling to the MSVC ABI on a machine without the Windows SDK. The
   declarations are those of the SDK. */
#ifndef KAVREL_TEST_MSVC_WINDOWS_H
#define KAVREL_TEST_MSVC_WINDOWS_H

typedef unsigned int UINT;
typedef unsigned long DWORD;
typedef int BOOL;
typedef void* HANDLE;
typedef unsigned short WCHAR;

#define WINAPI __stdcall
#define STD_OUTPUT_HANDLE ((DWORD)-11)

__declspec(dllimport) void WINAPI ExitProcess(UINT exit_code);
__declspec(dllimport) HANDLE WINAPI GetStdHandle(DWORD which);
__declspec(dllimport) BOOL WINAPI
    WriteFile(HANDLE file, const void* data, DWORD size, DWORD* written, void* overlapped);

#endif
