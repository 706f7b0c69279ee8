// SPDX-License-Identifier: Apache-2.0
// What KavrelLoad of vba/Kavrel.bas relies on, as the Windows loader does it:
// a Kavrel.dll loaded by its full path from a workbook's x64\ (or x86\)
// folder is the module that every later Declare's Lib "Kavrel.dll" gets,
// although another Kavrel.dll lies beside the program; and a file that is not
// there fails with the error KavrelLoad reports as "not found". The cell
// functions then pass the text's bytes as they are and read the result's by
// its byte length.
#include <string>

#include "harness.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::wine {
namespace {

std::wstring Folder(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::wstring() : Folder(std::wstring(path, n));
}

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::wstring() : std::wstring(path, n);
}

}  // namespace

void RunVbaLoadTests() {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  KV_EXPECT(n != 0 && n < MAX_PATH, "no temporary folder");
  if (n == 0 || n >= MAX_PATH) return;
  // A workbook's folder, with the zip's folder of this program's bitness.
  const std::wstring book = std::wstring(temp) + L"kavrel-book-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring bits = book + (sizeof(void*) == 8 ? L"\\x64" : L"\\x86");
  const std::wstring dll = bits + L"\\Kavrel.dll";
  KV_EXPECT(CreateDirectoryW(book.c_str(), nullptr) && CreateDirectoryW(bits.c_str(), nullptr),
            "cannot make the folders");
  KV_EXPECT(CopyFileW((ProgramFolder() + L"\\Kavrel.dll").c_str(), dll.c_str(), TRUE), "cannot copy Kavrel.dll");

  const HMODULE loaded = LoadLibraryW(dll.c_str());
  KV_EXPECT(loaded != nullptr, "LoadLibraryW of the workbook's Kavrel.dll failed: " + std::to_string(GetLastError()));
  const HMODULE by_name = LoadLibraryA("Kavrel.dll");  // what a Declare's Lib "Kavrel.dll" does
  KV_EXPECT(by_name == loaded, "Lib \"Kavrel.dll\" finds another module than the one KavrelLoad loaded");
  KV_EXPECT(ModulePath(by_name) == dll, "the module is not the workbook's Kavrel.dll");

  // A cell function's call: the text's Latin-1 bytes ("Gr\xFC\xDF" is
  // "Grüß") in a BSTR of exactly those bytes, the result read by its byte
  // length; a text the export refuses gives an empty result (#VALUE!).
  using Encoder = BSTR(KV_CALLEE*)(BSTR);
  const auto code128 = reinterpret_cast<Encoder>(ByName(by_name, "KV_Code128"));
  const auto ean13 = reinterpret_cast<Encoder>(ByName(by_name, "KV_EAN13"));
  KV_EXPECT(code128 != nullptr && ean13 != nullptr, "no KV_Code128 or KV_EAN13");
  if (code128 != nullptr && ean13 != nullptr) {
    BSTR text = SysAllocStringByteLen("Gr\xFC\xDF", 4);
    BSTR glyphs = code128(text);
    KV_EXPECT(glyphs != nullptr && SysStringByteLen(glyphs) > 4, Printable(Bytes(glyphs)));
    SysFreeString(glyphs);
    SysFreeString(text);
    BSTR digits = SysAllocStringByteLen("12345", 5);  // not the 12 digits of an EAN-13
    BSTR refused = ean13(digits);
    KV_EXPECT(refused != nullptr && SysStringByteLen(refused) == 0, Printable(Bytes(refused)));
    SysFreeString(refused);
    SysFreeString(digits);
  }
  if (by_name != nullptr) FreeLibrary(by_name);
  if (loaded != nullptr) FreeLibrary(loaded);

  // Nothing at the path: the code KavrelLoad names "not found".
  SetLastError(0);
  const HMODULE missing = LoadLibraryW((book + L"\\x99\\Kavrel.dll").c_str());
  const DWORD error = GetLastError();
  KV_EXPECT(missing == nullptr && (error == ERROR_MOD_NOT_FOUND || error == ERROR_PATH_NOT_FOUND),
            "a missing Kavrel.dll: error " + std::to_string(error));
  if (missing != nullptr) FreeLibrary(missing);

  KV_EXPECT(DeleteFileW(dll.c_str()) && RemoveDirectoryW(bits.c_str()) && RemoveDirectoryW(book.c_str()),
            "cannot remove the workbook's folder");
}

}  // namespace kavrel::wine
