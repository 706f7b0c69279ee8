/*
 * Kavrel: barcode-font encoders behind a plain C interface.
 *
 * Every encoder takes one BSTR whose bytes (not its 16-bit units) are the
 * single-byte input text, and returns a new BSTR whose bytes are the glyph
 * string: one byte per font glyph, left to right. Set in the matching barcode
 * font, the glyph string draws the symbol.
 *
 * The input text is the argument's bytes before its first zero byte. A null
 * argument, or one of byte length 0, yields a null BSTR. A UPC/EAN text of the
 * wrong length, and a GS1-128 text that breaks the GS1 rules, yield a new BSTR
 * of byte length 0. The result is never the
 * argument; the caller owns it and frees it with SysFreeString (a null result
 * needs no freeing). The argument stays the caller's and is only read. When
 * memory cannot be had, an encoder returns a null BSTR and leaks nothing.
 *
 * Option arguments are 16-bit integers; on 32-bit Windows each occupies a
 * full 32-bit stack slot, of which only the low 16 bits are read.
 *
 * Conventions: KV_CALLEE functions remove their own arguments from the stack
 * (__stdcall on 32-bit Windows); KV_CALLER functions leave that to the caller
 * (__cdecl). Elsewhere both are the platform's default convention.
 *
 * Thread safety: the library keeps no state between calls; any number of
 * threads may call any export at once. KavrelSquareRoot blocks while its
 * message box is open.
 *
 * On Windows, BSTR and the Sys* functions are those of OLE Automation
 * (oleaut32). Elsewhere the library exports a BSTR of the same layout (a
 * 32-bit byte length just before the data, the data, two zero bytes) and the
 * four functions below, so that C, C++ or ctypes callers can make arguments
 * and free results.
 */
#ifndef KAVREL_KAVREL_H
#define KAVREL_KAVREL_H

/* The version of the library, its tool and its packages: the one place it is
   written (the build reads it from here). The Windows version resource and the
   shared library's name are derived from it. */
#define KAVREL_VERSION_MAJOR 1
#define KAVREL_VERSION_MINOR 0
#define KAVREL_VERSION_PATCH 0
#define KAVREL_VERSION_TWEAK 1
#define KAVREL_STRINGIFY_(x) #x
#define KAVREL_STRINGIFY(x) KAVREL_STRINGIFY_(x)
/* "1.0.0.1" */
#define KAVREL_VERSION                                                        \
  KAVREL_STRINGIFY(KAVREL_VERSION_MAJOR) "." KAVREL_STRINGIFY(KAVREL_VERSION_MINOR) \
  "." KAVREL_STRINGIFY(KAVREL_VERSION_PATCH) "." KAVREL_STRINGIFY(KAVREL_VERSION_TWEAK)

#ifdef _WIN32
#include <windows.h>
#include <oleauto.h>
#define KV_CALLEE __stdcall
#define KV_CALLER __cdecl
#define KAVREL_API
#else
#include <stdint.h>
#define KV_CALLEE
#define KV_CALLER
#if defined(KAVREL_BUILDING_LIBRARY)
#define KAVREL_API __attribute__((visibility("default")))
#else
#define KAVREL_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

#ifndef _WIN32
typedef uint16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef unsigned int UINT;

/* The byte length of s; 0 for a null BSTR. */
KAVREL_API UINT SysStringByteLen(BSTR s);
/* A new BSTR with room for len 16-bit units and a zero terminator after them;
   copies len units from src when src is not null, else leaves them
   uninitialised. Null when memory cannot be had or the size does not fit. */
KAVREL_API BSTR SysAllocStringLen(const OLECHAR* src, UINT len);
/* A new BSTR holding len bytes copied from src (uninitialised when src is
   null), followed by two zero bytes; its byte length is len. */
KAVREL_API BSTR SysAllocStringByteLen(const char* src, UINT len);
/* Frees a BSTR made by these functions; a null BSTR is ignored. */
KAVREL_API void SysFreeString(BSTR s);
#endif

/* Code 39. mode 1: native characters only, never a check character; mode 0
   with check 1: full ASCII with the modulo-43 check character; any other
   mode, or mode 0 with another check: full ASCII without it. */
KAVREL_API BSTR KV_CALLEE KV_OCode39(BSTR text, short mode, short check);
/* KV_OCode39 with mode 1 and check 0. */
KAVREL_API BSTR KV_CALLEE KV_Code39(BSTR text);
/* KV_Code39 of a copy of the input text; a new empty BSTR for an empty text. */
KAVREL_API BSTR KV_CALLEE KV_SCode39(BSTR text);

/* Code 128 with automatic code sets, or with a plan written by the caller
   when the text begins with "/". */
KAVREL_API BSTR KV_CALLEE KV_Code128(BSTR text);
/* The start-set probe: a length byte and the letters A, B, C. */
KAVREL_API BSTR KV_CALLEE KV_C128test(BSTR text);

/* Interleaved 2 of 5; check 0 means no check digit, anything else adds it. */
KAVREL_API BSTR KV_CALLEE KV_OInter25(BSTR text, short check);
/* KV_OInter25 with the check digit. */
KAVREL_API BSTR KV_CALLEE KV_Inter25(BSTR text);

/* POSTNET: digits framed by "*", with the correction digit. */
KAVREL_API BSTR KV_CALLEE KV_PostNet(BSTR text);

/* Codabar: start A, the text's Codabar characters, the check, stop B. */
KAVREL_API BSTR KV_CALLEE KV_Codabar(BSTR text);

/* UPC and EAN, each given without its check digit: UPC-A 11 characters,
   UPC-E 6, EAN-13 12, EAN-8 7. Another length, and an EAN-13 text whose
   first character is not a digit, yield a new empty BSTR. Other characters
   that are not digits are left out of the drawing but count in the check. */
KAVREL_API BSTR KV_CALLEE KV_UPCA(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_UPCE(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_EAN13(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_EAN8(BSTR text);

/* GS1-128: element strings such as "(01)09501101530003(17)270101(10)ABC123"
   (or with square brackets), each checked against the GS1 table of
   Application Identifiers: known AI, length and characters of its format,
   check digits, dates, at most 48 data characters. KV_GS1128 returns the
   Code 128 glyph string (Start, FNC1, the data with FNC1 separators where
   GS1 needs them, check symbol, stop); KV_GS1128Text the human-readable line
   "(01) 09501101530003 (17) 270101 (10) ABC123". A refused text yields a new
   BSTR of byte length 0 from both. */
KAVREL_API BSTR KV_CALLEE KV_GS1128(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_GS1128Text(BSTR text);

/* Diagnostics. KV_Test fills a buffer of at least 6 bytes with "ABCDE" and a
   zero byte and returns its first byte as it was (signed); a null pointer
   returns 0 and writes nothing. KV_ITest returns 1997. KV_STest returns an
   upper-cased copy of all the argument's bytes. KavrelSquareRoot returns the
   square root of x, or shows a message and returns 0.0 when x <= 0. */
KAVREL_API int KV_CALLER KV_Test(char* buffer);
KAVREL_API int KV_CALLER KV_ITest(void);
KAVREL_API BSTR KV_CALLEE KV_STest(BSTR text);
KAVREL_API double KV_CALLER KavrelSquareRoot(double x);

/* The EAN/UPC family beyond the four symbols (ordinals 20 to 23). A text that
   one of them cannot draw whole yields a new empty BSTR.
   KV_ITF14: ITF-14 in the Interleaved 2 of 5 font, from 13 digits (the check
   digit is computed) or 14 (the check digit is verified).
   KV_EAN2, KV_EAN5: the add-on of 2 or 5 digits in the UPC/EAN font: the gap
   after the main symbol, the add-on guard, the digits and the delineators;
   append it to the glyph string of KV_EAN13, KV_UPCA or KV_UPCE.
   KV_ISBN: an ISBN-10 or ISBN-13, hyphens and spaces allowed, as the EAN-13
   glyph string of prefix 978 or 979; a wrong check character is refused. */
KAVREL_API BSTR KV_CALLEE KV_ITF14(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_EAN2(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_EAN5(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_ISBN(BSTR text);

/* Data Matrix ECC 200 (ordinals 24 and 25): the glyph string of the symbol
   for the font "Kavrel Matrix": its lines of glyphs 'A' to 'P' joined by
   CR LF, the quiet zone included; null for a text that is refused (empty,
   too long for the largest square size, GS1 element strings that the GS1
   rules refuse).
   KV_DataMatrix: the bytes of the text (Latin-1), the smallest square size.
   KV_GS1DataMatrix: GS1 element strings such as
   "(01)09501101530003(17)270101", FNC1 first and GS after every element
   whose AI has no predefined length. */
KAVREL_API BSTR KV_CALLEE KV_DataMatrix(BSTR text);
KAVREL_API BSTR KV_CALLEE KV_GS1DataMatrix(BSTR text);

#ifdef __cplusplus
}
#endif

#endif /* KAVREL_KAVREL_H */
