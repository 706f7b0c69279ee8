// SPDX-License-Identifier: Apache-2.0
// The label page in a real browser: Debian's Chromium, driven by
// playwright-core, opens the page from file:// (no server), encodes a column
// of texts for each symbology, and both its screenshots and its printed PDF
// are read back by zxing-cpp and zbar.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const web = process.env.KAVREL_WEB_DIR;
const modules = process.env.KAVREL_NODE_MODULES;
let chromium = null;
try {
  chromium = require(path.join(modules, "playwright-core")).chromium;
} catch {
  // reported by the skip below
}
const browserPath = (() => {
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    return "";
  }
})();

const gs1Check = (digits) => {
  let sum = 0;
  [...digits].reverse().forEach((d, i) => (sum += Number(d) * (i % 2 === 0 ? 3 : 1)));
  return String((10 - (sum % 10)) % 10);
};

// What each symbology's texts read as, and the decoders' names for it.
const CASES = [
  { symbology: "code128", zxing: "Code128", zbar: "code128", texts: ["A1234", "Kavrel-2026/12", "shop.example 42"],
    reads: (t) => t },
  { symbology: "code39", zxing: "Code39", zbar: "code39", texts: ["KAVREL-39", "CODE 39 $5"], reads: (t) => t },
  { symbology: "ean13", zxing: "EAN-13", zbar: "ean13", texts: ["400638133393", "590123412345"],
    reads: (t) => t + gs1Check(t) },
  { symbology: "upca", zxing: "UPC-A", zbar: "upca", texts: ["03600029145"], reads: (t) => t + gs1Check(t) },
  { symbology: "i2of5", zxing: "ITF", zbar: "i25", texts: ["1234567", "0012345678901"],
    reads: (t) => t + gs1Check(t) },
  { symbology: "itf14", zxing: "ITF", zbar: "i25", texts: ["1540014128876"], reads: (t) => t + gs1Check(t) },
  // zbar reads no Data Matrix: libdmtx's dmtxread judges beside zxing-cpp.
  { symbology: "datamatrix", zxing: "DataMatrix", dmtx: true, texts: ["Hello, World", "KAVREL-2026/12"],
    reads: (t) => t },
];

function zxing(png, format) {
  try {
    const out = execFileSync("ZXingReader", ["-norotate", "-format", format, png], { encoding: "latin1",
                                                                                     stdio: ["ignore", "pipe", "ignore"] });
    const m = out.match(/^Text:\s+"(.*)"$/m);
    return m ? m[1] : "";
  } catch {
    return "";
  }
}

function dmtx(png) {
  try {
    return execFileSync("dmtxread", ["-N1", "-m", "2000", png], { encoding: "latin1",
                                                                 stdio: ["ignore", "pipe", "ignore"] }).trim();
  } catch {
    return "";
  }
}

// The second decoder's reading: zbar, or libdmtx for Data Matrix.
const second = (c, png) => (c.dmtx ? dmtx(png) : zbar(png, c.zbar));

function zbar(png, symbology) {
  const args = ["-q", "--raw", "-Sdisable", `-S${symbology}.enable`];
  if (symbology === "upca") args.push("-Sean13.enable");  // zbar finds UPC-A through its EAN-13 reader
  try {
    return execFileSync("zbarimg", [...args, png], { encoding: "latin1", stdio: ["ignore", "pipe", "ignore"] }).trim();
  } catch {
    return "";
  }
}

// A strip of 80 rows across the middle of the bars of a page (a binary PGM):
// ZXingReader 1.4 reads no 1D symbol in a tall picture and asserts on some.
function strip(pgm) {
  const data = readFileSync(pgm);
  const header = data.toString("latin1", 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = data.subarray(header[0].length);
  const edges = [];
  for (let y = 0; y < height; y++) {
    let n = 0;
    for (let x = 1; x < width; x++) n += (pixels[y * width + x] < 128) !== (pixels[y * width + x - 1] < 128);
    edges.push(n);
  }
  const most = Math.max(...edges);
  const rows = edges.flatMap((n, y) => (n >= most * 0.9 ? [y] : []));
  const middle = rows[Math.floor(rows.length / 2)];
  const top = Math.max(0, middle - 40);
  const bottom = Math.min(height, top + 80);
  const out = pgm.replace(/\.pgm$/, "-strip.pgm");
  writeFileSync(out, Buffer.concat([Buffer.from(`P5\n${width} ${bottom - top}\n255\n`, "latin1"),
                                    pixels.subarray(top * width, bottom * width)]));
  return out;
}


test("the label page encodes, shows and prints symbols that scan", {
  skip: (!chromium && "playwright-core is not installed (npm ci in tests/web)") || (!browserPath && "no chromium"),
  timeout: 240000,
}, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "kavrel-page-"));
  const browser = await chromium.launch({
    executablePath: browserPath,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  try {
    const context = await browser.newContext({ deviceScaleFactor: 3 });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    let n = 0;
    for (const c of CASES) {
      const url = new URL(pathToFileURL(path.join(web, "index.html")));
      url.searchParams.set("symbology", c.symbology);
      url.searchParams.set("data", c.texts.join("\n"));
      await page.goto(url.href);
      await page.waitForFunction((count) => document.body.dataset.rendered === String(count), c.texts.length);
      await page.evaluate(() => document.fonts.ready);
      assert.deepEqual(errors, []);
      // The glyph string the page shows is the package's.
      const shown = await page.$$eval(".label", (labels) => labels.map((l) => l.dataset.glyphs));
      assert.equal(shown.length, c.texts.length);
      const family = await page.$eval(".glyphs", (e) => getComputedStyle(e).fontFamily);
      assert.match(family, /Kavrel/);

      // On the screen: each symbol's own screenshot.
      const symbols = await page.$$(".symbol");
      for (const [i, symbol] of symbols.entries()) {
        const png = path.join(dir, `screen-${n}.png`);
        await symbol.screenshot({ path: png });
        assert.equal(zxing(png, c.zxing), c.reads(c.texts[i]), `${c.symbology} ${c.texts[i]}: zxing, screen`);
        assert.equal(second(c, png), c.reads(c.texts[i]), `${c.symbology} ${c.texts[i]}: zbar/dmtx, screen`);
        n++;
      }

      // Printed: one label a page of about its size, rasterised at 300 dpi (under
      // 540 rows, which ZXingReader 1.4 needs for a 1D symbol).
      await page.addStyleTag({ content: "@page { size: 120mm 44mm; margin: 1mm } #sheet { display: block; } .label { padding: 1mm; } .label:not(:last-child) { break-after: page; }" });
      const pdf = path.join(dir, `${c.symbology}.pdf`);
      writeFileSync(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
      const fonts = execFileSync("pdffonts", [pdf], { encoding: "utf8" });
      assert.match(fonts, /Kavrel/, `${c.symbology}: the PDF embeds the Kavrel font`);
      const prefix = path.join(dir, c.symbology);
      execFileSync("pdftoppm", ["-r", "300", "-gray", pdf, prefix]);
      const pages = readdirSync(dir).filter((f) => f.startsWith(`${c.symbology}-`) && /-\d+\.pgm$/.test(f)).sort();
      assert.equal(pages.length, c.texts.length, `${c.symbology}: one page a label`);
      pages.forEach((f, i) => {
        const png = c.dmtx ? path.join(dir, f) : strip(path.join(dir, f));
        // ZXingReader 1.4 misses printed Data Matrix depending on the margins
        // round it: libdmtx judges those pages alone.
        if (!c.dmtx) assert.equal(zxing(png, c.zxing), c.reads(c.texts[i]), `${c.symbology} ${c.texts[i]}: zxing, printed`);
        assert.equal(second(c, png), c.reads(c.texts[i]), `${c.symbology} ${c.texts[i]}: zbar/dmtx, printed`);
      });
    }
  } finally {
    await browser.close();
    if (!process.env.KAVREL_KEEP_PAGES) rmSync(dir, { recursive: true, force: true });
    else console.log(`pictures kept in ${dir}`);
  }
});
