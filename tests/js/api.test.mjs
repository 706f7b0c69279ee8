// SPDX-License-Identifier: Apache-2.0
// The npm package's API under Node: the same glyph strings as the tool of a
// native build on seeded corpora of every symbology, the same module through
// require and import, and the errors a caller meets.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";

const dir = process.env.KAVREL_NPM_DIR;
const tool = process.env.KAVREL_TOOL;
assert.ok(dir, "KAVREL_NPM_DIR names the built package");
const kavrel = createRequire(import.meta.url)(path.join(dir, "index.cjs"));
const esm = await import(path.join(dir, "index.mjs"));

// splitmix64, so that every run draws the same corpus.
function random(seed) {
  let s = BigInt(seed);
  return () => {
    s = (s + 0x9e3779b97f4a7c15n) & 0xffffffffffffffffn;
    let z = s;
    z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & 0xffffffffffffffffn;
    z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & 0xffffffffffffffffn;
    return Number((z ^ (z >> 31n)) & 0xffffffffn);
  };
}

// Texts of digits, of printable ASCII and of every byte but the ones a line
// cannot carry, of lengths around what each symbology takes.
function corpus(seed, count) {
  const next = random(seed);
  const classes = [
    (n) => Array.from({ length: n }, () => String.fromCharCode(48 + (next() % 10))).join(""),
    (n) => Array.from({ length: n }, () => String.fromCharCode(32 + (next() % 95))).join(""),
    (n) =>
      Array.from({ length: n }, () => {
        let c;
        do c = 1 + (next() % 255);
        while (c === 10 || c === 13);
        return String.fromCharCode(c);
      }).join(""),
  ];
  const texts = [];
  for (let i = 0; i < count; i++) texts.push(classes[i % 3](1 + (next() % 20)));
  return texts;
}

// The tool's escape notation, both ways.
const escape = (s) => s.replace(/[\\\x00-\x1f\x7f-\xff]/g, (c) =>
  c === "\\" ? "\\\\" : "\\x" + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0"));
const unescape = (s) => s.replace(/\\(\\|x([0-9A-Fa-f]{2}))/g, (_, a, h) => (h ? String.fromCharCode(parseInt(h, 16)) : "\\"));

function toolLines(name, texts, args = []) {
  let stdout;
  try {
    stdout = execFileSync(tool, [name, "--escapes", ...args], { input: texts.map(escape).join("\n") + "\n",
                                                                  encoding: "latin1", stdio: ["pipe", "pipe", "ignore"] });
  } catch (e) {
    stdout = e.stdout;  // exit status 1: a text was refused or will not scan
  }
  return stdout.split("\n").slice(0, texts.length).map(unescape);
}

const fullCodes = new Set(["upca", "upce", "ean13", "ean8"]);

test("every symbology gives the tool's glyph strings", { skip: !tool && "KAVREL_TOOL names no tool" }, () => {
  const variants = [];
  for (const row of kavrel.symbologies) {
    variants.push({ row, options: {}, args: [] });
    if (row.fullAscii) variants.push({ row, options: { fullAscii: true }, args: ["--full-ascii"] });
    if (row.fullAscii && row.check) variants.push({ row, options: { fullAscii: true, check: true }, args: ["--full-ascii", "--check"] });
    if (row.check && !row.fullAscii) variants.push({ row, options: { check: false }, args: ["--no-check"] });
  }
  let compared = 0;
  for (const [i, { row, options, args }] of variants.entries()) {
    const texts = corpus(1000 + i, 300);
    // The package reads a Code 128 text beginning with "/" as a ready-made
    // plan, as the export does; the tool only with --plan.
    const lines = toolLines(row.name, texts, row.name === "code128" ? ["--plan", ...args] : args);
    texts.forEach((text, j) => {
      let glyphs = "";
      try {
        glyphs = kavrel.encode(row.name, text, options);
      } catch (e) {
        assert.ok(e instanceof kavrel.KavrelError, `${row.name}: ${e}`);
        // The tool also takes a whole UPC/EAN code with its check digit,
        // which the row, like the export, refuses.
        if (fullCodes.has(row.name) && /^[0-9]+$/.test(text) && lines[j] !== "") return;
      }
      assert.equal(glyphs, lines[j], `${row.name} ${args.join(" ")} of ${JSON.stringify(text)}`);
      compared++;
    });
  }
  assert.ok(compared > 3000);
});

test("import gives the same module as require, with a function for every symbology", () => {
  assert.equal(esm.code128("A1234"), kavrel.code128("A1234"));
  assert.equal(esm.default.encode("ean13", "400638133393"), kavrel.ean13("400638133393"));
  const declarations = readFileSync(path.join(dir, "index.d.ts"), "utf8");
  for (const row of kavrel.symbologies) {
    const name = row.name.replace(/-([a-z0-9])/g, (_, c) => c.toUpperCase());
    assert.equal(typeof esm[name], "function", name);
    assert.match(declarations, new RegExp(`export declare function ${name}\\(`), name);
    assert.ok(row.font === null || row.font.startsWith("Kavrel "), row.name);
  }
});

test("refusals and bad texts are KavrelErrors with the reason", () => {
  const cases = [
    { call: () => kavrel.ean13("12"), symbology: "ean13", reason: /EAN-13/ },
    { call: () => kavrel.code128("Grüße ✓"), symbology: "code128", reason: /character 7 \(U\+2713\) is beyond Latin-1/ },
    { call: () => kavrel.encode("nosuch", "1"), symbology: undefined, reason: /no such symbology/ },
    { call: () => kavrel.encode("code128", {}), symbology: "code128", reason: /string or a Uint8Array/ },
    { call: () => kavrel.gs1128("(01)09501101530004"), symbology: "gs1-128", reason: /3/ },
  ];
  for (const { call, symbology, reason } of cases) {
    assert.throws(call, (e) => e instanceof kavrel.KavrelError && e.symbology === symbology && reason.test(e.reason));
  }
});

test("bytes in, Latin-1 text in, notices out", () => {
  assert.equal(kavrel.code128(new Uint8Array([0x41, 0xe9])), kavrel.code128("A\u00e9"));
  const { glyphs, notices } = kavrel.encodeDetailed("code39", "abc");
  assert.equal(glyphs, "**");
  assert.equal(notices.length, 2);
});

test("pictures, patterns and HTML", () => {
  const svg = kavrel.svg("code128", "A1234", { module: 2 });
  assert.match(svg, /<svg[^>]*>/);
  const modules = kavrel.pattern("code128", kavrel.code128("A1234"));
  assert.match(modules, /^1[01]*1$/);
  assert.equal((modules.length - 13) % 11, 0);  // symbols of 11 modules, the stop of 13
  // Every character HTML would read as markup is a character reference.
  const html = kavrel.html("upca", "03600029145");
  assert.equal(html, `<span style="font-family: 'Kavrel EAN UPC'; white-space: pre">.036000/&#60;C;&#62;?&#60;.</span>`);
  assert.equal(kavrel.escapeHtml(`<&>"'`), "&#60;&#38;&#62;&#34;&#39;");
  assert.deepEqual(kavrel.fontSize("code128", { dpi: 300 }).dots, 3);
});

test("two-dimensional symbologies: the grid of the glyph string, and its picture", () => {
  for (const row of kavrel.symbologies.filter((r) => /Matrix/.test(r.font ?? ""))) {
    // GS1 rows take element strings only.
    const text = row.name.startsWith("gs1-") ? "(01)09501101530003(10)ABC123" : "Kavrel 2026";
    const glyphs = kavrel.encode(row.name, text);
    const lines = kavrel.pattern(row.name, glyphs).split("\n");
    assert.ok(lines.length > 4 && lines.every((l) => /^[01]+$/.test(l) && l.length === lines[0].length), row.name);
    assert.match(kavrel.svg(row.name, text), /<svg[^>]*>/, row.name);
  }
});
