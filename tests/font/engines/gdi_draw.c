// SPDX-License-Identifier: Apache-2.0
/* Sets a text in a font with Windows GDI, as a Windows host does, and writes
 * the picture as a grey PGM file:
 *   gdi_draw FONT.ttf "FAMILY" PIXELS_PER_EM TEXT_FILE OUT.pgm
 * The text file's bytes are the characters (Latin-1); a text of several
 * lines (LF or CR LF), as the matrix fonts' glyph strings are, is drawn a
 * line under the other at the font's line height. The font is added for
 * this process only (AddFontResourceEx), selected by its family name and
 * drawn with TextOut into a device-independent bitmap. Exit status 0 when the
 * picture is written; 3 when GDI picked another font than the one asked. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

static int fail(const char* what) {
  fprintf(stderr, "gdi_draw: %s\n", what);
  return 1;
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) return fail("usage: gdi_draw FONT FAMILY PPEM TEXT OUT");
  const int ppem = _wtoi(argv[3]);
  if (ppem < 4 || ppem > 2000) return fail("the size is 4 to 2000 pixels to the em");

  FILE* in = _wfopen(argv[4], L"rb");
  if (!in) return fail("cannot read the text");
  static unsigned char bytes[65536];
  const size_t n = fread(bytes, 1, sizeof bytes, in);
  fclose(in);
  static WCHAR text[65536];
  for (size_t i = 0; i < n; ++i) text[i] = bytes[i];
  /* The lines: where each begins and how long it is, without CR LF. */
  static size_t line_at[4096], line_len[4096];
  size_t lines = 0;
  for (size_t i = 0; i <= n && lines < 4096;) {
    size_t end = i;
    while (end < n && text[end] != L'\n') ++end;
    size_t len = end - i;
    if (len > 0 && text[i + len - 1] == L'\r') --len;
    if (end < n || len > 0) {
      line_at[lines] = i;
      line_len[lines++] = len;
    }
    i = end + 1;
  }

  if (AddFontResourceExW(argv[1], FR_PRIVATE, 0) == 0) return fail("AddFontResourceEx refuses the font");
  LOGFONTW lf;
  ZeroMemory(&lf, sizeof lf);
  lf.lfHeight = -ppem; /* negative: the em, not the cell */
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  lf.lfQuality = ANTIALIASED_QUALITY;
  wcsncpy(lf.lfFaceName, argv[2], LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&lf);
  HDC dc = CreateCompatibleDC(NULL);
  if (!font || !dc) return fail("cannot make the font or the device context");
  SelectObject(dc, font);
  WCHAR face[LF_FACESIZE];
  GetTextFaceW(dc, LF_FACESIZE, face);
  if (wcscmp(face, argv[2]) != 0) {
    fprintf(stderr, "gdi_draw: GDI chose %ls\n", face);
    return 3;
  }

  SIZE extent = {0, 0};
  int line_height = 0;
  for (size_t l = 0; l < lines; ++l) {
    SIZE e;
    if (!GetTextExtentPoint32W(dc, text + line_at[l], (int)line_len[l], &e)) return fail("GetTextExtentPoint32 fails");
    if (e.cx > extent.cx) extent.cx = e.cx;
    line_height = e.cy;
  }
  TEXTMETRICW tm;
  if (GetTextMetricsW(dc, &tm)) line_height = tm.tmHeight + tm.tmExternalLeading;
  extent.cy = line_height * (int)lines;
  const int margin = 8;
  const int width = extent.cx + 2 * margin, height = extent.cy + 2 * margin;
  BITMAPINFO info;
  ZeroMemory(&info, sizeof info);
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; /* top-down rows */
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = NULL;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  if (!bitmap || !bits) return fail("CreateDIBSection fails");
  SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, width, height, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (size_t l = 0; l < lines; ++l)
    if (!TextOutW(dc, margin, margin + (int)l * line_height, text + line_at[l], (int)line_len[l]))
      return fail("TextOut fails");
  GdiFlush();

  FILE* out = _wfopen(argv[5], L"wb");
  if (!out) return fail("cannot write the picture");
  fprintf(out, "P5\n%d %d\n255\n", width, height);
  const unsigned char* px = (const unsigned char*)bits;
  for (int i = 0; i < width * height; ++i) {
    const unsigned grey = (px[4 * i] + px[4 * i + 1] + px[4 * i + 2]) / 3u;
    fputc((int)grey, out);
  }
  if (fclose(out) != 0) return fail("cannot write the picture");
  return 0;
}
