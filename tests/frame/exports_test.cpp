// SPDX-License-Identifier: Apache-2.0
// The exports as a host sees them: the shared library loaded by path, every
// function found by its name, real BSTRs of the library's own type.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cases/export_cases.hpp"
#include "kavrel/kavrel.h"
#include "kavrel/symbology.hpp"
#include "support/bstr.hpp"

namespace {

using kavrel::cases::ExportCase;
using kavrel::cases::Signature;

using TextFn = BSTR (*)(BSTR);
using TextOptionFn = BSTR (*)(BSTR, short);
using TextModeCheckFn = BSTR (*)(BSTR, short, short);
using TextTextFn = BSTR (*)(BSTR, BSTR);

// Owns the handle of the loaded library. It cannot be copied, because two owners would each close
// the same handle.
class Library {
 public:
  // RTLD_NOW binds every symbol at load time, so an unresolved one fails here and not in the
  // middle of a test. RTLD_LOCAL keeps the library's names out of the global scope. A failed load
  // leaves a null handle, which loaded() reports.
  Library() : handle_(dlopen(KAVREL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  // The copy into a string supplies the closing zero that dlsym needs and a string_view does not
  // promise. Check loaded() first: with glibc a null handle means the default search scope, so a
  // name could be found elsewhere.
  void* Find(std::string_view name) const { return dlsym(handle_, std::string(name).c_str()); }
  bool loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

// Loaded on the first call and shared by all the tests. It stays open until the program exits, so
// function pointers from Find remain valid throughout.
const Library& Kavrel() {
  static const Library library;
  return library;
}

// Keeps a null argument apart from an empty text, which becomes a non-null BSTR of length 0. The
// caller frees the result.
BSTR NewArgument(const ExportCase& c) {
  return c.null_text ? nullptr : SysAllocStringByteLen(c.text.data(), static_cast<UINT>(c.text.size()));
}

// dlsym gives an untyped pointer, so the signature in the table of exports decides which function
// type it is cast to. The options and the second text are read only for the signatures that take
// them. The caller owns the result and still owns arg.
BSTR Call(const ExportCase& c, BSTR arg) {
  const auto* e = kavrel::cases::FindEncoderExport(c.function);
  void* fn = Kavrel().Find(c.function);
  if (e == nullptr || fn == nullptr) return nullptr;
  switch (e->signature) {
    case Signature::kText: return reinterpret_cast<TextFn>(fn)(arg);
    case Signature::kTextOption: return reinterpret_cast<TextOptionFn>(fn)(arg, c.option1);
    case Signature::kTextModeCheck: return reinterpret_cast<TextModeCheckFn>(fn)(arg, c.option1, c.option2);
    case Signature::kTextText: {
      // The second text is made and freed here, after the call, because the caller knows only
      // about the first.
      BSTR second = c.null_text2 ? nullptr : SysAllocStringByteLen(c.text2.data(), static_cast<UINT>(c.text2.size()));
      BSTR result = reinterpret_cast<TextTextFn>(fn)(arg, second);
      SysFreeString(second);
      return result;
    }
    case Signature::kOther: break;
  }
  return nullptr;
}

constexpr auto Bytes = kavrel::testing::BstrBytes;

TEST(Exports, LibraryExportsEveryFunctionByName) {
  ASSERT_TRUE(Kavrel().loaded()) << dlerror();
  for (const auto& e : kavrel::cases::kEncoderExports) EXPECT_NE(Kavrel().Find(e.name), nullptr) << e.name;
  for (const char* name : {"KV_Test", "KV_ITest", "KV_STest", "KavrelSquareRoot", "SysStringByteLen",
                           "SysAllocStringLen", "SysAllocStringByteLen", "SysFreeString"})
    EXPECT_NE(Kavrel().Find(name), nullptr) << name;
}

TEST(Exports, TableOfCases) {
  ASSERT_TRUE(Kavrel().loaded()) << dlerror();
  for (const ExportCase& c : kavrel::cases::kExportCases) {
    SCOPED_TRACE(std::string(c.function) + ": " + std::string(c.name));
    // Call also returns null for a function the table lacks, which a case expecting null would
    // take for a pass. Stopping here keeps the two apart.
    ASSERT_NE(kavrel::cases::FindEncoderExport(c.function), nullptr);
    BSTR arg = NewArgument(c);
    // Taken before the call, so that a write into the argument shows up in the comparison
    // afterwards.
    const std::string before = arg ? Bytes(arg) : std::string();
    BSTR result = Call(c, arg);
    if (c.expect_null) {
      EXPECT_EQ(result, nullptr);
    } else {
      ASSERT_NE(result, nullptr);
      // Both BSTRs are freed below, so one shared by argument and result would be freed twice.
      EXPECT_NE(result, arg) << "the result must be a new BSTR";
      EXPECT_EQ(Bytes(result), c.expect);
      // Like every BSTR, the result ends in two zero bytes.
      const auto* end = reinterpret_cast<const unsigned char*>(result) + SysStringByteLen(result);
      EXPECT_EQ(end[0], 0);
      EXPECT_EQ(end[1], 0);
    }
    if (arg != nullptr) {
      EXPECT_EQ(Bytes(arg), before) << "the argument must only be read";
    }
    // Null is ignored here, so cases with a null argument or result need no branch.
    SysFreeString(result);
    SysFreeString(arg);
  }
}

}  // namespace

namespace {

// The rows of ITF-14, the add-ons and ISBN in the table of symbologies give
// what their exports give: the same glyph string, and a refusal where the
// export gives the empty one.
TEST(Exports, FamilyRowsAgreeWithTheirExports) {
  ASSERT_TRUE(Kavrel().loaded()) << dlerror();
  const struct {
    kavrel::Symbology symbology;
    const char* export_name;
    std::vector<std::string> texts;
  } rows[] = {
      {kavrel::Symbology::kItf14,
       "KV_ITF14",
       {"1540014128876", "15400141288763", "15400141288760", "123", "", "1540014128876x"}},
      {kavrel::Symbology::kEan2, "KV_EAN2", {"12", "99", "1", "1a", "123"}},
      {kavrel::Symbology::kEan5, "KV_EAN5", {"51999", "52495", "5199", "5199x"}},
      {kavrel::Symbology::kIsbn, "KV_ISBN", {"0-8044-2957-X", "9780804429573", "0-8044-2957-5", "97808044295739", "X"}},
  };
  for (const auto& row : rows) {
    void* fn = Kavrel().Find(row.export_name);
    ASSERT_NE(fn, nullptr) << row.export_name;
    for (const std::string& text : row.texts) {
      SCOPED_TRACE(std::string(row.export_name) + " " + text);
      const kavrel::EncodeResult r = kavrel::Encode(row.symbology, text);
      BSTR arg = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
      // The exports in these rows all take a single text, so one cast serves them.
      BSTR result = reinterpret_cast<TextFn>(fn)(arg);
      // An empty text gives null from the export, not an empty string, so it is not compared with
      // the row's result.
      if (text.empty()) {
        EXPECT_EQ(result, nullptr);
      } else {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(Bytes(result), r.glyphs);
        // Ties acceptance to having glyphs. For ITF-14, "123" is refused, so the row has no glyphs
        // and the export returns a non-null BSTR of length 0.
        EXPECT_EQ(r.ok(), !r.glyphs.empty()) << r.refusal;
      }
      SysFreeString(result);
      SysFreeString(arg);
    }
  }
  // The export shows a refusal only as an empty string, so the reason is checked through the C++
  // interface.
  EXPECT_NE(kavrel::Encode(kavrel::Symbology::kItf14, "123").refusal.find("needs 13 digits"), std::string::npos);
}

}  // namespace
