// SPDX-License-Identifier: Apache-2.0
// Reads PNG pictures with zxing-wasm (zxing-cpp built for WebAssembly) under
// Node and prints, one line for each, the symbology identifier, a space and
// the bytes it read in hexadecimal, or "-" when it found no Data Matrix.
// The WebAssembly file is the package's own, read from node_modules.
// Usage: node read.mjs PICTURE...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";

const require = createRequire(import.meta.url);
prepareZXingModule({ overrides: { wasmBinary: readFileSync(require.resolve("zxing-wasm/reader/zxing_reader.wasm")) } });
const out = [];
for (const file of process.argv.slice(2)) {
  const [r] = await readBarcodes(new Uint8Array(readFileSync(file)), { formats: ["DataMatrix"], tryInvert: true });
  out.push(r && r.isValid ? `${r.symbologyIdentifier} ${Buffer.from(r.bytes).toString("hex")}` : "-");
}
process.stdout.write(out.join("\n") + "\n");
