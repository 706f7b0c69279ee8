#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Random glyph strings of every linear family set in LibreOffice Writer and
Calc at the size `kavrel font-size --engine libreoffice` gives for 203, 300 and
600 dpi, exported to PDF and checked twice:

- the PDF's text operators: every glyph at the font's own advance (a `TJ`
  adjustment is a glyph moved off it; the first one is named);
- the page rasterised at that dpi by pdftoppm, each symbol cut out as a strip
  and read by zxing-cpp (ZXingReader) and zbar (zbarimg).

All strings of one engine and dpi go into one document, so that LibreOffice
starts twice per dpi.

Usage: libreoffice_drift.py KAVREL FONT_DIR WORK_DIR [STRINGS_PER_FAMILY [ENGINE]]
(ENGINE: the `font-size --engine` whose sizes are set, libreoffice by default;
windows gives the whole-dot sizes, which LibreOffice moves glyphs at.)
"""
import base64
import os
import random
import re
import shutil
import subprocess
import sys
import zlib
from xml.sax.saxutils import escape

KAVREL, FONT_DIR, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
PER_FAMILY = int(sys.argv[4]) if len(sys.argv) > 4 else 12
ENGINE = sys.argv[5] if len(sys.argv) > 5 else 'libreoffice'
DPIS = (203, 300, 600)
rng = random.Random(30)


def mod10(digits):
    """The GS1 / Interleaved 2 of 5 check digit: weights 3, 1 from the right."""
    total = sum(int(d) * (3 if i % 2 == 0 else 1) for i, d in enumerate(reversed(digits)))
    return str((10 - total % 10) % 10)


def digits(n):
    return ''.join(rng.choice('0123456789') for _ in range(n))


CODABAR_VALUES = '0123456789-$:/.+ABCD'


def codabar_check(data):
    """Codabar's mod-16 check over start A, the data and stop B."""
    total = 16 + 17 + sum(CODABAR_VALUES.index(c) for c in data)
    return CODABAR_VALUES[(16 - total % 16) % 16]


def code39():
    data = ''.join(rng.choice('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%') for _ in range(rng.randint(1, 16))).strip()
    data = data or 'K'
    return data.encode(), data, data


def code128_ascii():
    # Not beginning with "/", which asks for a ready-made plan.
    data = ''.join(chr(rng.randint(33, 126)) for _ in range(rng.randint(4, 24))).lstrip('/') or 'K'
    return data.encode(), data, data


def code128_latin1():
    data = ''.join(chr(rng.choice([rng.randint(0xC0, 0xFF), rng.randint(0x41, 0x5A), rng.randint(0x30, 0x39)]))
                   for _ in range(rng.randint(4, 16)))
    # zbar 0.23 reads no FNC4: it gives the low seven bits of each character.
    return data.encode('latin-1'), data, ''.join(chr(ord(c) & 0x7F) for c in data)


def gs1_128():
    gtin = digits(13)
    gtin += mod10(gtin)
    lot = ''.join(rng.choice('ABCDEFGHJKLMNPQRSTUVWXYZ0123456789') for _ in range(rng.randint(1, 12)))
    text = '(01)' + gtin + '(10)' + lot
    return text.encode(), '01' + gtin + '10' + lot, '01' + gtin + '10' + lot


def itf():
    data = digits(rng.choice([5, 7, 9, 11, 13, 15]))
    return data.encode(), data + mod10(data), data + mod10(data)


def itf14():
    data = digits(13)
    return data.encode(), data + mod10(data), data + mod10(data)


def codabar():
    data = ''.join(rng.choice('0123456789-$:/.+') for _ in range(rng.randint(2, 14)))
    check = codabar_check(data)
    return data.encode(), data + check, 'A' + data + check + 'B'


def ean13():
    # Not beginning with 0, which zxing-cpp reads as UPC-A.
    data = rng.choice('123456789') + digits(11)
    return data.encode(), data + mod10(data), data + mod10(data)


def upca():
    # zbar reads UPC-A as the EAN-13 that begins with 0.
    data = digits(11)
    return data.encode(), data + mod10(data), '0' + data + mod10(data)


def ean8():
    data = digits(7)
    return data.encode(), data + mod10(data), data + mod10(data)


def upce():
    # The form whose last digit 5 to 9 follows five digits, the last not 0:
    # UPC-A 0, the five digits, 0000, the last digit.
    data = digits(4) + rng.choice('123456789') + rng.choice('56789')
    full = '0' + data[:5] + '0000' + data[5]
    # zbar gives the EAN-13 of the expanded UPC-A.
    return data.encode(), '0' + data + mod10(full), '0' + full + mod10(full)


# (name, font key, command, data maker, ZXingReader format[, X-dimension asked])
FAMILIES = [
    ('Code 39', 'code39', 'code39', code39, 'Code39'),
    ('Code 128', 'code128', 'code128', code128_ascii, 'Code128'),
    ('Code 128 Latin-1', 'code128', 'code128', code128_latin1, 'Code128'),
    ('GS1-128', 'code128', 'gs1-128', gs1_128, 'Code128'),
    ('Interleaved 2 of 5', 'itf', 'i2of5', itf, 'ITF'),
    ('ITF-14', 'itf14', 'itf14', itf14, 'ITF'),
    ('Codabar', 'codabar', 'codabar', codabar, 'Codabar'),
    ('EAN-13', 'eanupc', 'ean13', ean13, 'EAN-13'),
    ('UPC-A', 'eanupc', 'upca', upca, 'UPC-A'),
    ('EAN-8', 'eanupc', 'ean8', ean8, 'EAN-8'),
    ('UPC-E', 'eanupc', 'upce', upce, 'UPC-E'),
    # The other X-dimensions of the size table in docs/sizes.md.
    ('Code 128 for 0.19 mm', 'code128', 'code128', code128_ascii, 'Code128', '0.19'),
    ('Code 128 for 0.33 mm', 'code128', 'code128', code128_ascii, 'Code128', '0.33'),
    ('EAN-13 for 0.264 mm', 'eanupc', 'ean13', ean13, 'EAN-13', '0.264'),
]
FONT_NAMES = {'code39': 'Kavrel Code 39', 'code128': 'Kavrel Code 128', 'itf': 'Kavrel ITF', 'itf14': 'Kavrel ITF-14',
              'codabar': 'Kavrel Codabar', 'eanupc': 'Kavrel EAN UPC'}


def run(argv, **kw):
    return subprocess.run(argv, check=True, capture_output=True, **kw)


def size_for(key, dpi, x_dim):
    forced = dict(kv.split('=') for kv in os.environ.get('KAVREL_DRIFT_POINTS', '').split(',') if kv)
    if key in forced and not x_dim:
        return float(forced[key])
    out = subprocess.run([KAVREL, 'font-size', key, '--dpi', str(dpi), '--engine', ENGINE] +
                         (['--x-dim', x_dim] if x_dim else []), capture_output=True)
    return float(out.stdout.decode().split(' pt')[0])


class Symbol:
    def __init__(self, family, key, glyphs, zxing, zbar, fmt, points, index):
        self.family, self.key, self.glyphs, self.zxing, self.zbar = family, key, glyphs, zxing, zbar
        self.format, self.points, self.index = fmt, points, index

    def __str__(self):
        return '%s #%d (%r) at %g pt' % (self.family, self.index, self.zxing, self.points)


def symbols_for(dpi):
    out = []
    for family, key, command, maker, fmt, *x_dim in FAMILIES:
        points = size_for(key, dpi, x_dim[0] if x_dim else None)
        for i in range(PER_FAMILY):
            text, zxing, zbar = maker()
            glyphs = run([KAVREL, command, '--', text]).stdout.rstrip(b'\n').decode('latin-1')
            out.append(Symbol(family, key, glyphs, zxing, zbar, fmt, points, i))
    return out


NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
      'xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"')


def typed(glyphs):
    """The glyph string as a host types it: 0x80 to 0x9F as Windows-1252
    characters (the five it leaves open as they are), the rest as Latin-1."""
    out = ''
    for c in glyphs:
        try:
            out += bytes([ord(c)]).decode('cp1252') if 0x80 <= ord(c) <= 0x9F else c
        except UnicodeDecodeError:
            out += c
    return escape(out)


def fonts_decl(symbols):
    names = sorted({FONT_NAMES[s.key] for s in symbols})
    return '<office:font-face-decls>' + ''.join(
        '<style:font-face style:name="%s" svg:font-family="&apos;%s&apos;"/>' % (n, n) for n in names) + \
        '</office:font-face-decls>'


def page_layout(symbols):
    # A4 pages: LibreOffice narrows a page several metres tall.
    return ('<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="210mm" '
            'fo:page-height="297mm" fo:margin-top="10mm" fo:margin-bottom="10mm" fo:margin-left="10mm" '
            'fo:margin-right="10mm" style:print="" style:scale-to="100%"/><style:header-style/>'
            '<style:footer-style/></style:page-layout>')


def writer_document(symbols):
    styles = ''.join(
        '<style:style style:name="P%d" style:family="paragraph"><style:paragraph-properties fo:margin-top="0mm" '
        'fo:margin-bottom="3mm" fo:line-height="100%%" fo:text-align="start"/><style:text-properties '
        'style:font-name="%s" fo:font-size="%gpt"/></style:style>' % (i, FONT_NAMES[s.key], s.points)
        for i, s in enumerate(symbols))
    body = ''.join('<text:p text:style-name="P%d"> %s </text:p>' % (i, typed(s.glyphs)) for i, s in enumerate(symbols))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text">%s<office:automatic-styles>%s%s'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="Standard" '
            'style:page-layout-name="pm1"/></office:master-styles><office:body><office:text>%s</office:text>'
            '</office:body></office:document>' % (NS, fonts_decl(symbols), styles, page_layout(symbols), body))


def calc_document(symbols):
    styles = ''.join(
        '<style:style style:name="ce%d" style:family="table-cell"><style:table-cell-properties '
        'fo:wrap-option="no-wrap" style:vertical-align="middle" style:shrink-to-fit="false"/>'
        '<style:text-properties style:font-name="%s" fo:font-size="%gpt"/></style:style>'
        % (i, FONT_NAMES[s.key], s.points) for i, s in enumerate(symbols))
    rows = ''.join(
        '<table:table-row table:style-name="ro%d"><table:table-cell table:style-name="ce%d" '
        'office:value-type="string"><text:p> %s </text:p></table:table-cell></table:table-row>'
        % (i, i, typed(s.glyphs)) for i, s in enumerate(symbols))
    heights = ''.join(
        '<style:style style:name="ro%d" style:family="table-row"><style:table-row-properties '
        'style:row-height="%.2fmm" style:use-optimal-row-height="false"/></style:style>'
        % (i, s.points * 25.4 / 72 * 1.2 + 3) for i, s in enumerate(symbols))
    return ('<?xml version="1.0" encoding="UTF-8"?><office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">%s<office:automatic-styles>'
            '<style:style style:name="co1" style:family="table-column"><style:table-column-properties '
            'style:column-width="188mm"/></style:style>%s%s<style:style style:name="ta1" style:family="table" '
            'style:master-page-name="K"><style:table-properties table:display="true"/></style:style>%s'
            '</office:automatic-styles><office:master-styles><style:master-page style:name="K" '
            'style:page-layout-name="pm1"><style:header style:display="false"/><style:footer style:display="false"/>'
            '</style:master-page></office:master-styles><office:body><office:spreadsheet><table:table '
            'table:name="Labels" table:style-name="ta1"><table:table-column table:style-name="co1"/>%s</table:table>'
            '</office:spreadsheet></office:body></office:document>'
            % (NS, fonts_decl(symbols), styles, heights, page_layout(symbols), rows))


def pdf_lines(path):
    """The text objects of a PDF, top to bottom: (font size, glyph widths in
    1/1000 em, the TJ adjustment after each glyph) joined by baseline."""
    data = open(path, 'rb').read()
    objects = {int(m.group(1)): m.group(2) for m in re.finditer(rb'(\d+) 0 obj(.*?)endobj', data, re.S)}
    resources = {}
    for body in objects.values():
        for m in re.finditer(rb'/(F\d+) (\d+) 0 R', body):
            resources[m.group(1)] = int(m.group(2))
    widths, base = {}, {}
    for name, number in resources.items():
        body = objects.get(number, b'')
        m = re.search(rb'/FirstChar (\d+).*?/Widths\s*\[([^\]]*)\]', body, re.S)
        if m:
            widths[name] = (int(m.group(1)), [float(x) for x in m.group(2).split()])
        b = re.search(rb'/BaseFont\s*/(\S+?)[\s/>]', body)
        if b:
            base[name] = b.group(1).decode()
    lines = []
    for m in re.finditer(rb'stream\r?\n', data):
        try:
            stream = zlib.decompress(data[m.end():data.find(b'endstream', m.end())])
        except zlib.error:
            continue
        y = None
        for bt in re.findall(rb'BT(.*?)ET', stream, re.S):
            td = re.search(rb'(-?[\d.]+) (-?[\d.]+) Td', bt)
            tm = re.search(rb'(-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+) Tm', bt)
            y = float(td.group(2)) if td else float(tm.group(6)) if tm else y
            tf = re.search(rb'/(F\d+) ([\d.]+) Tf', bt)
            if not tf:
                continue
            font, size = tf.group(1), float(tf.group(2))
            first, w = widths[font]
            shows = re.findall(rb'\[(.*?)\]\s*TJ|<([0-9A-Fa-f]*)>\s*Tj', bt, re.S)
            glyphs, adjust = [], []
            for array, plain in shows:
                items = re.findall(rb'<([0-9A-Fa-f]*)>|(-?[\d.]+)', array) if array else [(plain, b'')]
                for hexs, number in items:
                    if hexs:
                        for i in range(0, len(hexs), 2):
                            glyphs.append(w[int(hexs[i:i + 2], 16) - first])
                            adjust.append(0.0)
                    elif number and adjust:
                        adjust[-1] += float(number)
            if lines and abs(lines[-1]['y'] - y) < 0.01:
                lines[-1]['glyphs'] += glyphs
                lines[-1]['adjust'] += adjust
            else:
                lines.append({'y': y, 'size': size, 'font': base.get(font, ''), 'glyphs': glyphs, 'adjust': adjust})
    return lines


def check_operators(engine, dpi, symbols, pdf, failures):
    lines = pdf_lines(pdf)
    if len(lines) != len(symbols):
        failures.append('%s %d dpi: %d text lines in the PDF for %d symbols' % (engine, dpi, len(lines), len(symbols)))
        return
    for s, line in zip(symbols, lines):
        # LibreOffice takes a near name for a font it lacks: the subset's
        # PostScript name must be the family's own.
        if line['font'].split('+')[-1] != FONT_NAMES[s.key].replace(' ', '') + '-Regular':
            failures.append('%s %d dpi: %s set in %s' % (engine, dpi, s, line['font']))
            continue
        module = s.points / (50 if s.key != 'eanupc' else 62.5)
        for i, a in enumerate(line['adjust'][:-1]):
            if a != 0:
                drift = -a * line['size'] / 1000 / module
                failures.append('%s %d dpi: %s: glyph %d of %d moved %.3f module off its advance (a TJ '
                                'adjustment of %g/1000 em)' % (engine, dpi, s, i + 1, len(line['glyphs']), drift, a))
                break


def read_strips(engine, dpi, symbols, pdf, work, failures):
    stem = os.path.join(work, '%s-%d' % (engine, dpi))
    run(['pdftoppm', '-r', str(dpi), '-gray', pdf, stem + '-page'])
    strips = []  # (pixels, width, top, bottom) of each symbol, page by page
    pages = sorted(p for p in os.listdir(work) if p.startswith(os.path.basename(stem) + '-page'))
    for page in pages:
        with open(os.path.join(work, page), 'rb') as f:
            raw = f.read()
        m = re.match(rb'P5\s+(\d+)\s+(\d+)\s+(\d+)\s', raw)
        width, height = int(m.group(1)), int(m.group(2))
        pixels = raw[m.end():]
        dark = [min(pixels[r * width:(r + 1) * width]) < 128 for r in range(height)]
        r = 0
        while r < height:
            if dark[r]:
                start = r
                while r < height and dark[r]:
                    r += 1
                strips.append((pixels, width, start, r))
            r += 1
    bands = strips
    if len(bands) != len(symbols):
        failures.append('%s %d dpi: %d symbols on the page for %d set' % (engine, dpi, len(bands), len(symbols)))
        return
    files = []
    for i, (pixels, width, top, bottom) in enumerate(bands):
        # At most 80 rows across the middle of the bars, and white above and
        # below them rather than the neighbours' bars.
        middle, rows = (top + bottom) // 2, min(80, bottom - top)
        y0 = middle - rows // 2
        white = b'\xff' * (width * 20)
        path = '%s-%03d.pgm' % (stem, i)
        with open(path, 'wb') as f:
            f.write(b'P5\n%d %d\n255\n' % (width, rows + 40) + white + pixels[y0 * width:(y0 + rows) * width] + white)
        files.append(path)
    # One block a file: "File:", then "Bytes:" and "Format:" for each symbol.
    # ZXingReader 1.4 aborts on some pictures: then each file on its own.
    def zxing_blocks(paths):
        done = subprocess.run(['ZXingReader'] + paths, capture_output=True)
        if done.returncode != 0 and len(paths) > 1:
            return ''.join(zxing_blocks([p]) for p in paths)
        text = done.stdout.decode('utf-8', 'replace') if done.returncode == 0 else ''
        # A single file's block has no "File:" line.
        return 'File: %s\n%s' % (paths[0], text) if len(paths) == 1 else text

    zxing, name = {}, None
    for line in zxing_blocks(files).splitlines():
        key, _, value = line.partition(':')
        value = value.strip()
        if key == 'File':
            name = value
            zxing[name] = []
        elif key == 'Bytes' and name:
            zxing[name].append([bytes.fromhex(value).decode('latin-1'), ''])
        elif key == 'Format' and name and zxing[name]:
            zxing[name][-1][1] = value
    zb = subprocess.run(['zbarimg', '--xml', '-q'] + files, capture_output=True).stdout.decode('utf-8', 'replace')
    zbar = {}
    for source in re.findall(r"<source href='([^']*)'>(.*?)</source>", zb, re.S):
        found = []
        for attributes, d in re.findall(r'<data([^>]*)>(.*?)</data>', source[1], re.S):
            d = re.sub(r'^<!\[CDATA\[|\]\]>$', '', d)
            found.append(base64.b64decode(d).decode('latin-1') if 'base64' in attributes else d)
        zbar[source[0]] = found
    for s, path in zip(symbols, files):
        got = zxing.get(path, [])
        if [s.zxing, s.format] not in got:
            failures.append('%s %d dpi: zxing-cpp read %s as %r' % (engine, dpi, s, got))
        got = zbar.get(path, [])
        if not any(t.replace('\x1d', '') == s.zbar or t == s.zbar for t in got):
            failures.append('%s %d dpi: zbar read %s as %r' % (engine, dpi, s, got))


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    conf = os.path.join(WORK, 'fonts.conf')
    with open(conf, 'w') as f:
        f.write('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig><include '
                'ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>%s</dir><cachedir>%s</cachedir>'
                '</fontconfig>' % (escape(FONT_DIR), escape(os.path.join(WORK, 'fontconfig-cache'))))
    env = dict(os.environ, FONTCONFIG_FILE=conf, HOME=WORK)
    documents = {}
    inputs = []
    for dpi in DPIS:
        symbols = symbols_for(dpi)
        for engine, make, ext in (('writer', writer_document, 'fodt'), ('calc', calc_document, 'fods')):
            path = os.path.join(WORK, '%s-%d.%s' % (engine, dpi, ext))
            with open(path, 'w', encoding='utf-8') as f:
                f.write(make(symbols))
            documents[(engine, dpi)] = symbols
            inputs.append(path)
    subprocess.run(['soffice', '--headless', '--norestore', '--nolockcheck', '--nodefault',
                    '-env:UserInstallation=file://' + os.path.join(WORK, 'profile'), '--convert-to', 'pdf',
                    '--outdir', WORK] + inputs, env=env, check=True, capture_output=True, timeout=600)
    failures = []
    total = 0
    for (engine, dpi), symbols in documents.items():
        pdf = os.path.join(WORK, '%s-%d.pdf' % (engine, dpi))
        check_operators(engine, dpi, symbols, pdf, failures)
        read_strips(engine, dpi, symbols, pdf, WORK, failures)
        total += len(symbols)
    for line in failures:
        print(line)
    print('%d symbols in Writer and Calc at %s dpi: %d faults' % (total, ', '.join(map(str, DPIS)), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
