// SPDX-License-Identifier: Apache-2.0
// The exports of Kavrel.dll as a host sees them: found by name and by
// ordinal, called through pointers of their declared conventions with BSTRs
// of the real OLE Automation, on the table of cases every runner shares.
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "cases/export_cases.hpp"
#include "diag/diag_cases.hpp"
#include "harness.hpp"
#include "kavrel/kavrel.h"

namespace kavrel::wine {
namespace {

using namespace std::string_view_literals;
using cases::EncoderExport;
using cases::ExportCase;
using cases::Signature;

// The pointer types the header declares, one per way of calling.
using TextFn = decltype(&KV_Code39);
using TextOptionFn = decltype(&KV_OInter25);
using TextModeCheckFn = decltype(&KV_OCode39);
using TextTextFn = decltype(&KV_GS1DigitalLinkDomain);
// KV_Code128, KV_UPCE, KV_SCode39 and KV_STest are declared exactly like KV_Code39, so one pointer
// type serves them all. A declaration that drifts stops the build here, before a call goes through
// the wrong type.
static_assert(std::is_same_v<decltype(&KV_Code128), TextFn> && std::is_same_v<decltype(&KV_UPCE), TextFn> &&
              std::is_same_v<decltype(&KV_SCode39), TextFn> && std::is_same_v<decltype(&KV_STest), TextFn>);

using frame::ExportEntry;

// Counts the argument slots of a signature. On 32-bit a BSTR pointer and a 16-bit option each fill
// one 4-byte slot, so kTextModeCheck has 3 slots, or 12 bytes. CallWide compares this with the
// bytes really removed.
constexpr std::uint32_t SlotsOf(Signature s) {
  switch (s) {
    case Signature::kText: return 1;
    case Signature::kTextOption: return 2;
    case Signature::kTextModeCheck: return 3;
    case Signature::kTextText: return 2;
    case Signature::kOther: break;
  }
  return 0;
}

#if defined(__i386__)
constexpr bool kMeasuresStack = true;
#else
constexpr bool kMeasuresStack = false;  // one convention: nothing to measure
#endif

// Every export, at ordinals 1 to the last, each once (the descriptors' list).
constexpr int kLastOrdinal = frame::kLastOrdinal;
// The range test comes before the increment because the ordinal is used as an index. Index 0 stays
// unused. A duplicate ordinal leaves a count of 2 and a gap leaves 0, and both fail the last loop.
static_assert([] {
  std::array<int, kLastOrdinal + 1> seen{};
  for (const ExportEntry& e : frame::kExports) {
    if (e.ordinal < 1 || e.ordinal > kLastOrdinal) return false;
    ++seen[e.ordinal];
  }
  for (int o = 1; o <= kLastOrdinal; ++o)
    if (seen[o] != 1) return false;
  return true;
}());
// The encoders' slots follow from their signatures.
static_assert([] {
  // Only entries marked as encoders are compared, since SlotsOf knows nothing of a kOther
  // signature and gives 0 for it.
  for (const ExportEntry& e : frame::kExports)
    if (e.encoder && SlotsOf(e.signature) != e.slots) return false;
  return true;
}());

void ExpectEveryExportByNameAndOrdinal(HMODULE dll) {
  for (const ExportEntry& e : frame::kExports) {
    const std::string label = std::string(e.name) + " @" + std::to_string(e.ordinal);
    void* by_name = ByName(dll, e.name);
    void* by_ordinal = ByOrdinal(dll, e.ordinal);
    KV_EXPECT(by_name != nullptr, label);
    // Equal addresses show that the ordinal belongs to this name and not to a neighbour. Two nulls
    // would also be equal, so a missing export is caught by the check before this one.
    KV_EXPECT(by_name == by_ordinal, label);
    // Only the plain name: no decorated duplicate of it.
    std::string bytes = "@";
    // The suffix is the argument size in bytes. For KV_Code39 with one slot the names looked up
    // are KV_Code39@4, _KV_Code39 and _KV_Code39@4, and none of them may be found.
    bytes += std::to_string(4 * e.slots);
    std::string underscored = "_";
    underscored += e.name;
    for (const std::string& decorated : {std::string(e.name) + bytes, underscored, underscored + bytes})
      KV_EXPECT(ByName(dll, decorated) == nullptr, decorated);
  }
  KV_EXPECT(ByOrdinal(dll, kLastOrdinal + 1) == nullptr, "no export past the last ordinal");
}

// Keeps two kinds of empty argument apart: null_text gives a null pointer, while an empty text
// gives a real BSTR of byte length 0. The length is passed in bytes, so odd lengths and embedded
// zeros survive. The caller frees the result.
BSTR NewArgument(bool null_text, std::string_view text) {
  return null_text ? nullptr : SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
}

// The void pointer has lost its type, so the signature must be the one fn was declared with; on
// 32-bit a wrong one would unbalance the stack. Options and arg2 are dropped where the signature
// has no place for them. For kOther nothing is called and null comes back.
BSTR CallDeclared(Signature s, void* fn, BSTR arg, std::int16_t option1, std::int16_t option2, BSTR arg2 = nullptr) {
  switch (s) {
    case Signature::kText: return reinterpret_cast<TextFn>(fn)(arg);
    case Signature::kTextOption: return reinterpret_cast<TextOptionFn>(fn)(arg, option1);
    case Signature::kTextModeCheck: return reinterpret_cast<TextModeCheckFn>(fn)(arg, option1, option2);
    case Signature::kTextText: return reinterpret_cast<TextTextFn>(fn)(arg, arg2);
    case Signature::kOther: break;
  }
  return nullptr;
}

// The same call with garbage in the high 16 bits of every option slot; on
// 32-bit it also measures the bytes the export removes from the stack.
BSTR CallWide(Signature s, void* fn, BSTR arg, std::int16_t option1, std::int16_t option2, BSTR arg2,
              const std::string& label) {
  // An option of 1 becomes 0xA5C30001 and an option of -1 becomes 0xA5C3FFFF. An export that reads
  // the whole slot sees a different number and gives itself away in the result.
  const std::uint32_t wide1 = WithGarbage(option1, 0xA5C3u);
  const std::uint32_t wide2 = WithGarbage(option2, 0x7E81u);
#if defined(__i386__)
  const auto arg_slot = reinterpret_cast<std::uint32_t>(arg);
  // Zero is also the right count for kOther, where no call is made: SlotsOf gives 0 slots and the
  // check below still holds.
  std::uint32_t popped = 0;
  std::uint32_t result = 0;
  switch (s) {
    case Signature::kText: result = CallMeasured(fn, {arg_slot}, &popped); break;
    case Signature::kTextOption: result = CallMeasured(fn, {arg_slot, wide1}, &popped); break;
    case Signature::kTextModeCheck: result = CallMeasured(fn, {arg_slot, wide1, wide2}, &popped); break;
    case Signature::kTextText:
      result = CallMeasured(fn, {arg_slot, reinterpret_cast<std::uint32_t>(arg2)}, &popped);
      break;
    case Signature::kOther: break;
  }
  // With the callee cleaning the stack, every slot must be gone on return: 4 bytes for kText, 8
  // for kTextOption, 12 for kTextModeCheck.
  KV_EXPECT(popped == 4 * SlotsOf(s), label + ": removed " + std::to_string(popped) + " bytes");
  return reinterpret_cast<BSTR>(result);
#else
  (void)label;
  switch (s) {
    case Signature::kText: return reinterpret_cast<TextFn>(fn)(arg);
    // The cast differs from the header on purpose. With a 32-bit parameter the caller must pass
    // all 32 bits, garbage included; through the declared 16-bit type the upper bits would be left
    // to the compiler.
    case Signature::kTextOption: return reinterpret_cast<BSTR (*)(BSTR, std::uint32_t)>(fn)(arg, wide1);
    case Signature::kTextModeCheck:
      return reinterpret_cast<BSTR (*)(BSTR, std::uint32_t, std::uint32_t)>(fn)(arg, wide1, wide2);
    case Signature::kTextText: return reinterpret_cast<TextTextFn>(fn)(arg, arg2);  // no option slot to widen
    case Signature::kOther: break;
  }
  return nullptr;
#endif
}

// A result is a new BSTR with exactly the expected bytes and, like every
// BSTR, two zero bytes after them; or null where null is expected.
void ExpectResult(BSTR result, BSTR arg, bool expect_null, std::string_view expect, const std::string& label) {
  if (expect_null) {
    KV_EXPECT(result == nullptr, label + ": got " + Printable(Bytes(result)));
    return;
  }
  KV_EXPECT(result != nullptr, label);
  // KV_EXPECT only records a failure and goes on, so this return is what keeps the checks below
  // from reading through null.
  if (result == nullptr) return;
  // The callers free both result and argument, so an export that handed back its argument would
  // have it freed twice.
  KV_EXPECT(result != arg, label + ": the result must be a new BSTR");
  KV_EXPECT(Bytes(result) == expect, label + ": got " + Printable(Bytes(result)) + ", want " + Printable(expect));
  // The end is found by byte length through a byte pointer, because a BSTR counts in 16-bit units
  // and a result may have an odd number of bytes. For *AB* the two zeros are at offsets 4 and 5.
  const auto* end = reinterpret_cast<const unsigned char*>(result) + SysStringByteLen(result);
  KV_EXPECT(end[0] == 0 && end[1] == 0, label + ": no zero terminator");
}

void RunCase(HMODULE dll, const ExportCase& c) {
  const std::string label = std::string(c.function) + ": " + std::string(c.name);
  const EncoderExport* e = cases::FindEncoderExport(c.function);
  KV_EXPECT(e != nullptr, label + ": not an encoder export");
  if (e == nullptr) return;
  void* fn = ByName(dll, e->name);
  KV_EXPECT(fn != nullptr, label);
  if (fn == nullptr) return;
  // Both rounds get arguments of their own, so whatever the declared call does to its BSTRs cannot
  // colour the round with wide slots.
  for (bool wide : {false, true}) {
    BSTR arg = NewArgument(c.null_text, c.text);
    BSTR arg2 = NewArgument(c.null_text2, c.text2);
    BSTR result = wide ? CallWide(e->signature, fn, arg, c.option1, c.option2, arg2, label)
                       : CallDeclared(e->signature, fn, arg, c.option1, c.option2, arg2);
    ExpectResult(result, arg, c.expect_null, c.expect, label + (wide ? " (wide option slots)" : ""));
    // Compared after the call, so a write into the argument shows up. Null is left out because
    // Bytes would turn it into the text (null).
    if (arg != nullptr) KV_EXPECT(Bytes(arg) == c.text, label + ": the argument must only be read");
    if (arg2 != nullptr) KV_EXPECT(Bytes(arg2) == c.text2, label + ": the further argument must only be read");
    // Freed only after the last comparison. SysFreeString accepts null, so null results and null
    // arguments need no test of their own.
    SysFreeString(result);
    SysFreeString(arg2);
    SysFreeString(arg);
  }
}

// Every encoder: a null argument and one of byte length 0 give a null BSTR
// (KV_SCode39 an empty one), a first byte of zero is not an empty argument.
void ExpectArgumentRulesOfEveryEncoder(HMODULE dll) {
  for (const EncoderExport& e : cases::kEncoderExports) {
    void* fn = ByName(dll, e.name);
    if (fn == nullptr) continue;  // reported above
    // KV_SCode39 is the one encoder expected to return an empty BSTR here, so the flag is negated
    // below to become expect_null.
    const bool copies = e.name == "KV_SCode39";
    for (bool null_text : {true, false}) {
      const std::string label = std::string(e.name) + (null_text ? ": null argument" : ": byte length 0");
      BSTR arg = NewArgument(null_text, ""sv);
      // Options are 0 and arg2 keeps its default of null, so an encoder with a second text gets
      // that one as null too.
      BSTR result = CallDeclared(e.signature, fn, arg, 0, 0);
      ExpectResult(result, arg, !copies, ""sv, label);
      SysFreeString(result);
      SysFreeString(arg);
    }
    // The sv suffix keeps the length at 1. A plain C string would end at the zero and repeat the
    // byte length 0 case.
    BSTR arg = NewArgument(false, "\0"sv);
    BSTR result = CallDeclared(e.signature, fn, arg, 0, 0);
    KV_EXPECT(result != nullptr, std::string(e.name) + ": first byte zero is the empty text, not a null argument");
    KV_EXPECT(result != arg, std::string(e.name));
    SysFreeString(result);
    SysFreeString(arg);
  }
}

void ExpectDiagnostics(HMODULE dll) {
  void* stest = ByName(dll, "KV_STest");
  void* test = ByName(dll, "KV_Test");
  void* itest = ByName(dll, "KV_ITest");
  if (stest == nullptr || test == nullptr || itest == nullptr) return;  // reported above

  for (const cases::UpperCaseCase& c : cases::kUpperCaseCases) {
    const std::string label = "KV_STest: " + std::string(c.name);
    for (bool measured : {false, true}) {
      // Without stack measuring the second round would make no call and leave a null result, which
      // ExpectResult would report as a failure.
      if (measured && !kMeasuresStack) continue;
      BSTR arg = NewArgument(c.null_text, c.text);
      BSTR result = nullptr;
#if defined(__i386__)
      if (measured) {
        std::uint32_t popped = 0;
        result = reinterpret_cast<BSTR>(CallMeasured(stest, {reinterpret_cast<std::uint32_t>(arg)}, &popped));
        KV_EXPECT(popped == 4, label + ": removed " + std::to_string(popped) + " bytes");
      }
#endif
      if (!measured) result = reinterpret_cast<decltype(&KV_STest)>(stest)(arg);
      // Null is never expected here, so even a null argument must come back as a BSTR holding
      // c.expect.
      ExpectResult(result, arg, false, c.expect, label);
      if (arg != nullptr) KV_EXPECT(Bytes(arg) == c.text, label + ": the argument must only be read");
      SysFreeString(result);
      SysFreeString(arg);
    }
  }

  for (const cases::FillCase& c : cases::kFillCases) {
    const std::string label = "KV_Test: " + std::string(c.name);
    std::string buffer(c.buffer);
    // Exactly the first 6 bytes may change. The added tail shows a write past the end of the
    // case's own buffer. Each case needs at least 6 bytes, or substr(6) below throws.
    buffer += "tail";
    const int got = reinterpret_cast<decltype(&KV_Test)>(test)(buffer.data());
    KV_EXPECT(got == c.expect, label + ": got " + std::to_string(got));
    KV_EXPECT(std::string_view(buffer).substr(0, 6) == cases::kFilled, label + ": " + Printable(buffer));
    KV_EXPECT(std::string_view(buffer).substr(6) == std::string(c.buffer.substr(6)) + "tail", label);
#if defined(__i386__)
    std::string again(c.buffer);
    // Starts at a value the call should not produce, so the 0 checked below must have been stored
    // by CallMeasured.
    std::uint32_t popped = 99;
    const auto measured =
        static_cast<std::int32_t>(CallMeasured(test, {reinterpret_cast<std::uint32_t>(again.data())}, &popped));
    KV_EXPECT(measured == c.expect, label + ": got " + std::to_string(measured));
    KV_EXPECT(popped == 0, label + ": removed " + std::to_string(popped) + " bytes");
#endif
  }
  // A null buffer must be answered with 0 and not written to.
  KV_EXPECT(reinterpret_cast<decltype(&KV_Test)>(test)(nullptr) == 0, "KV_Test: null pointer");

  KV_EXPECT(reinterpret_cast<decltype(&KV_ITest)>(itest)() == 1997, "KV_ITest");
#if defined(__i386__)
  std::uint32_t popped = 99;
  KV_EXPECT(CallMeasured(itest, {}, &popped) == 1997, "KV_ITest");
  KV_EXPECT(popped == 0, "KV_ITest: removed " + std::to_string(popped) + " bytes");
#endif
}

// The calls that a host without a C compiler makes through OLE Automation's
// DispCallFunc, as the VBA module does for the caller-cleans export: with the
// declared convention the result comes back; the argument types are VARIANTs.
void ExpectDispCallFunc(HMODULE dll) {
  void* sqrt_fn = ByName(dll, "KavrelSquareRoot");
  void* code39 = ByName(dll, "KV_Code39");
  if (sqrt_fn == nullptr || code39 == nullptr) return;  // reported above

  VARIANT x;
  VariantInit(&x);
  x.vt = VT_R8;
  // Both 2.25 and its root 1.5 are exact in binary, so the result can be compared with ==.
  x.dblVal = 2.25;
  VARTYPE types[] = {VT_R8};
  VARIANTARG* args[] = {&x};
  VARIANT result;
  VariantInit(&result);
  // With a null instance DispCallFunc takes the second argument as the function's address and not
  // as an offset into a vtable.
  HRESULT hr = DispCallFunc(nullptr, reinterpret_cast<ULONG_PTR>(sqrt_fn), CC_CDECL, VT_R8, 1, types, args, &result);
  KV_EXPECT(SUCCEEDED(hr) && result.vt == VT_R8 && result.dblVal == 1.5,
            "DispCallFunc(KavrelSquareRoot, CC_CDECL): hr " + std::to_string(hr));

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocStringByteLen("AB", 2);
  VARTYPE text_types[] = {VT_BSTR};
  VARIANTARG* text_args[] = {&text};
  // Sets the type back to VT_EMPTY, so the VT_BSTR seen below comes from this call. The double
  // held before owns no memory, so nothing leaks.
  VariantInit(&result);
  hr = DispCallFunc(nullptr, reinterpret_cast<ULONG_PTR>(code39), CC_STDCALL, VT_BSTR, 1, text_types, text_args,
                    &result);
  KV_EXPECT(SUCCEEDED(hr) && result.vt == VT_BSTR, "DispCallFunc(KV_Code39, CC_STDCALL): hr " + std::to_string(hr));
  if (SUCCEEDED(hr) && result.vt == VT_BSTR) {
    KV_EXPECT(Bytes(result.bstrVal) == "*AB*", "DispCallFunc(KV_Code39): " + Printable(Bytes(result.bstrVal)));
    // The returned BSTR belongs to the caller, and it is touched only once the call has succeeded
    // and the type is known.
    SysFreeString(result.bstrVal);
  }
  SysFreeString(text.bstrVal);
}

}  // namespace

// The lookup of every export runs first, because the later checks pass over a missing export
// quietly and rely on it having been reported.
void RunExportTests() {
  HMODULE dll = Kavrel();
  KV_EXPECT(dll != nullptr, "LoadLibrary(Kavrel.dll) failed: " + std::to_string(GetLastError()));
  if (dll == nullptr) return;
  ExpectEveryExportByNameAndOrdinal(dll);
  for (const ExportCase& c : cases::kExportCases) RunCase(dll, c);
  ExpectArgumentRulesOfEveryEncoder(dll);
  ExpectDiagnostics(dll);
  ExpectDispCallFunc(dll);
}

}  // namespace kavrel::wine
