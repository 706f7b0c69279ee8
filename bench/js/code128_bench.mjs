// SPDX-License-Identifier: Apache-2.0
// Code 128 in Node: the npm package against bwip-js (its raw encoder, which
// gives the bars without drawing them), on the same 100,000 texts, in pairs
// of rounds (Kavrel, bwip-js, Kavrel, ...) so that the machine's drift falls
// on both alike. Also the packages' sizes as a browser fetches them (gzip).
//
//   node bench/js/code128_bench.mjs build/wasm/npm build/wasm/web-tests/node_modules
//
// (scripts/test.sh builds both folders.) The texts are the native benchmarks'
// three Code 128 corpora: part numbers, GS1-like digit runs, mixed-case words.
import { createRequire } from "node:module";
import { readFileSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

const [npmDir, modules] = process.argv.slice(2);
if (!npmDir || !modules) {
  console.error("usage: code128_bench.mjs NPM_PACKAGE_DIR NODE_MODULES_DIR");
  process.exit(2);
}
const require = createRequire(import.meta.url);
const kavrel = require(path.resolve(npmDir, "index.cjs"));
const bwipjs = require(path.join(path.resolve(modules), "bwip-js/dist/bwip-js-node.js"));

let state = 0x4b415652454cn;
function next() {
  state = (state + 0x9e3779b97f4a7c15n) & 0xffffffffffffffffn;
  let z = state;
  z = ((z ^ (z >> 30n)) * 0xbf58476d1ce4e5b9n) & 0xffffffffffffffffn;
  z = ((z ^ (z >> 27n)) * 0x94d049bb133111ebn) & 0xffffffffffffffffn;
  return Number((z ^ (z >> 31n)) % 1000000n);
}
const upper = () => String.fromCharCode(65 + (next() % 26));
const lower = () => String.fromCharCode(97 + (next() % 26));
const digits = (n) => Array.from({ length: n }, () => String(next() % 10)).join("");
const makers = [
  () => `${upper()}${upper()}-${digits(5)}-${upper()}${upper()}-${digits(4)}-${upper()}${upper()}${digits(1)}`,
  () => digits(16 + (next() % 19)),
  () => Array.from({ length: 3 }, () => upper() + Array.from({ length: 5 }, lower).join("")).join(" "),
];
const texts = Array.from({ length: 100000 }, (_, i) => makers[i % 3]());

// The same bars: Kavrel's pattern as run lengths against bwip-js's sbs.
function runs(modules) {
  const out = [];
  let n = 1;
  for (let i = 1; i <= modules.length; i++) {
    if (modules[i] === modules[i - 1]) n++;
    else {
      out.push(n);
      n = 1;
    }
  }
  return out;
}
let same = 0;
const sample = texts.slice(0, 3000);
for (const t of sample) {
  const ours = runs(kavrel.pattern("code128", kavrel.code128(t)));
  const theirs = bwipjs.raw("code128", t)[0].sbs;
  same += ours.length === theirs.length && ours.every((w, i) => w === theirs[i]);
}

function time(f) {
  const start = process.hrtime.bigint();
  f();
  return Number(process.hrtime.bigint() - start) / 1e6;
}
const ours = [];
const theirs = [];
let sink = 0;
for (let round = 0; round < 5; round++) {
  ours.push(time(() => {
    for (const t of texts) sink += kavrel.code128(t).length;
  }));
  theirs.push(time(() => {
    for (const t of texts) sink += bwipjs.raw("code128", t)[0].sbs.length;
  }));
}
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const ratios = ours.map((o, i) => theirs[i] / o);

const gzip = (files) => files.reduce((n, f) => n + gzipSync(readFileSync(f), { level: 9 }).length, 0);
const sizes = [
  ["kavrel (index.cjs, every symbology, the WebAssembly inside)", gzip([path.join(npmDir, "index.cjs")])],
  ["bwip-js (bwip-js-node.js, every symbology)", gzip([path.join(modules, "bwip-js/dist/bwip-js-node.js")])],
  ["jsbarcode (JsBarcode.all.min.js, linear symbologies only)", gzip([path.join(modules, "jsbarcode/dist/JsBarcode.all.min.js")])],
];

console.log(`texts: ${texts.length} Code 128 texts; bars equal to bwip-js's in ${same} of ${sample.length} sampled`);
console.log(`kavrel:  median ${median(ours).toFixed(1)} ms a round (${(median(ours) * 1e3 / texts.length).toFixed(2)} us a text)`);
console.log(`bwip-js: median ${median(theirs).toFixed(1)} ms a round (${(median(theirs) * 1e3 / texts.length).toFixed(2)} us a text)`);
console.log(`bwip-js / kavrel, paired rounds: median ${median(ratios).toFixed(1)} (min ${Math.min(...ratios).toFixed(1)}, max ${Math.max(...ratios).toFixed(1)})`);
for (const [name, bytes] of sizes) console.log(`gzip size: ${name}: ${(bytes / 1024).toFixed(1)} KiB`);
if (sink === 0) console.log("");
