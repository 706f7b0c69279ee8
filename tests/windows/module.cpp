// SPDX-License-Identifier: Apache-2.0
// Kavrel.dll as a module: the name in its export directory, its description,
// its version resource, its load and unload, and a load that must fail.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::wine {
namespace {

// GetModuleFileNameA returns the buffer size when the path was cut short, so that counts as
// failure like 0. The empty string then makes the callers' own checks fail.
std::string ModulePath(HMODULE module) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(path, n);
}

// The module name written in the export directory of a loaded image.
std::string ExportDirectoryName(HMODULE module) {
  // A module handle is the address where the image is mapped, and the offsets in its headers count
  // from there. IMAGE_NT_HEADERS has the layout of this build's bitness, which a DLL loaded into
  // the process shares.
  const auto* base = reinterpret_cast<const unsigned char*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  // An image without exports has a zero address here. Following it would read the DOS header as an
  // export directory.
  if (dir.VirtualAddress == 0) return {};
  const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  return reinterpret_cast<const char*>(base + exports->Name);
}

void ExpectIdentity(HMODULE dll) {
  // This name is stored inside the image, so it would stay the same if the file on disk were
  // renamed.
  KV_EXPECT(ExportDirectoryName(dll) == "Kavrel.dll", ExportDirectoryName(dll));
  const std::string path = ModulePath(dll);
  // Binary mode keeps the bytes as they are on disk; text mode on Windows would translate line
  // ends.
  std::ifstream file(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  KV_EXPECT(!image.empty(), "cannot read " + path);
  // The zero byte is part of the search, so a longer text that merely begins with these words does
  // not match.
  KV_EXPECT(image.find(std::string("Kavrel Windows Dynamic Link Library") + '\0') != std::string::npos,
            "the module's description is not in " + path);
}

// The version resource read back the way Explorer and installers read it.
void ExpectVersionResource(HMODULE dll) {
  const std::string path = ModulePath(dll);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  KV_EXPECT(size != 0, "no version resource in " + path);
  if (size == 0) return;
  std::vector<char> info(size);
  KV_EXPECT(GetFileVersionInfoA(path.c_str(), 0, size, info.data()), path);

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  // VerQueryValueA hands out pointers into info and copies nothing, so info must outlive fixed,
  // translation and each value below.
  KV_EXPECT(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len) && fixed != nullptr,
            "no fixed file info");
  if (fixed != nullptr) {
    KV_EXPECT(fixed->dwSignature == 0xFEEF04BDu, "");
    // The numbers of the header's KAVREL_VERSION: 1.0.0.1.
    constexpr DWORD kMs = (KAVREL_VERSION_MAJOR << 16) | KAVREL_VERSION_MINOR;
    constexpr DWORD kLs = (KAVREL_VERSION_PATCH << 16) | KAVREL_VERSION_TWEAK;
    KV_EXPECT(fixed->dwFileVersionMS == kMs && fixed->dwFileVersionLS == kLs, "file version " KAVREL_VERSION);
    KV_EXPECT(fixed->dwProductVersionMS == kMs && fixed->dwProductVersionLS == kLs, "product version " KAVREL_VERSION);
    KV_EXPECT(fixed->dwFileType == VFT_DLL, "a DLL");
  }

  const WORD* translation = nullptr;
  KV_EXPECT(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void**)&translation, &len) && len >= 4,
            "no translation");
  // The entry is a pair of WORDs, language and then code page, so fewer than 4 bytes would not
  // hold both.
  if (translation != nullptr && len >= 4) {
    KV_EXPECT(translation[0] == 0x0409 && translation[1] == 1200,
              "translation " + std::to_string(translation[0]) + "/" + std::to_string(translation[1]));
  }

  struct Field {
    const char* name;
    std::string_view value;
  };
  // "1, 0, 0, 1": the header's version as the resource writes it.
#define KV_RESOURCE_VERSION                                                                                      \
  KAVREL_STRINGIFY(KAVREL_VERSION_MAJOR)                                                                         \
  ", " KAVREL_STRINGIFY(KAVREL_VERSION_MINOR) ", " KAVREL_STRINGIFY(KAVREL_VERSION_PATCH) ", " KAVREL_STRINGIFY( \
      KAVREL_VERSION_TWEAK)
  // An empty value still has to be present: the loop reports a missing field and a wrong value
  // separately.
  static constexpr Field kFields[] = {
      {"CompanyName", ""},
      {"FileDescription", "Kavrel DLL"},
      {"FileVersion", KV_RESOURCE_VERSION},
      {"InternalName", "Kavrel"},
      {"LegalTrademarks", ""},
      {"OriginalFilename", "Kavrel.DLL"},
      {"ProductName", "Kavrel Dynamic Link Library"},
      {"ProductVersion", KV_RESOURCE_VERSION},
  };
  for (const Field& f : kFields) {
    // The block's name is the translation pair in hexadecimal: language 0409, then code page 1200,
    // which is 04B0. If the pair changes, this key must change with it.
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + f.name;
    char* value = nullptr;
    len = 0;
    const bool found = VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &len);
    KV_EXPECT(found && value != nullptr, std::string(f.name) + " is missing");
    if (found && value != nullptr) KV_EXPECT(std::string_view(value) == f.value, std::string(f.name) + ": " + value);
  }
}

// Unloading and loading again gives a module that works as before.
void ExpectUnloadAndReload() {
  HMODULE first = LoadLibraryA(kDllName);
  KV_EXPECT(first != nullptr, "load");
  if (first == nullptr) return;
  KV_EXPECT(FreeLibrary(first), "unload");
  HMODULE again = LoadLibraryA(kDllName);
  KV_EXPECT(again != nullptr, "load again");
  if (again == nullptr) return;
  // The function is looked up again through the new handle, since an address from an earlier load
  // need not hold after a reload.
  auto itest = reinterpret_cast<decltype(&KV_ITest)>(ByName(again, "KV_ITest"));
  KV_EXPECT(itest != nullptr && itest() == 1997, "KV_ITest after a reload");
  FreeLibrary(again);
}

// The same library built to ask more local memory at load than any heap has:
// the load fails, and nothing of it stays loaded.
void ExpectLoadFailsWithoutMemory() {
  constexpr const char* kName = "KavrelLoadFails.dll";
  // Clears any older error, so the code read after the load belongs to this attempt.
  SetLastError(0);
  HMODULE dll = LoadLibraryA(kName);
  // Read at once, because the checks below may print or call Windows again and so replace the
  // value.
  const DWORD error = GetLastError();
  KV_EXPECT(dll == nullptr, "the load must fail");
  // This code means that the DLL was found and its own start-up refused. A missing file would fail
  // the load too, but with another error.
  KV_EXPECT(error == ERROR_DLL_INIT_FAILED, "error " + std::to_string(error));
  // GetModuleHandleA only looks among the loaded modules; it neither loads the file nor adds a
  // reference.
  KV_EXPECT(GetModuleHandleA(kName) == nullptr, "nothing stays loaded");
  if (dll != nullptr) FreeLibrary(dll);
}

}  // namespace

// The steps before the reload read from this handle, its headers or its path, so without a loaded
// DLL there is nothing to go on with.
void RunModuleTests() {
  HMODULE dll = Kavrel();
  KV_EXPECT(dll != nullptr, "LoadLibrary(Kavrel.dll) failed: " + std::to_string(GetLastError()));
  if (dll == nullptr) return;
  ExpectIdentity(dll);
  ExpectVersionResource(dll);
  ExpectUnloadAndReload();
  ExpectLoadFailsWithoutMemory();
}

}  // namespace kavrel::wine
