// SPDX-License-Identifier: Apache-2.0
// Reads PNG pictures with zxing-wasm (zxing-cpp built for WebAssembly) under
// Node and prints, one line for each, the symbology identifier, a space and
// the bytes it read in hexadecimal, or "-" when it found no symbol of the
// format (Data Matrix unless --formats=F,... comes first, with zxing-wasm's
// format names such as MicroQRCode). --pure reads each picture as one
// symbol alone, drawn square to the pixel grid, without searching for it.
// The WebAssembly file is the package's own, read from node_modules.
// Usage: node read.mjs [--formats=F,...] [--pure] PICTURE...
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";

const require = createRequire(import.meta.url);
prepareZXingModule({ overrides: { wasmBinary: readFileSync(require.resolve("zxing-wasm/reader/zxing_reader.wasm")) } });
let files = process.argv.slice(2);
let formats = ["DataMatrix"];
let isPure = false;
for (; files.length > 0 && files[0].startsWith("--"); files = files.slice(1)) {
  if (files[0].startsWith("--formats=")) formats = files[0].slice("--formats=".length).split(",");
  else if (files[0] === "--pure") isPure = true;
}
const out = [];
for (const file of files) {
  const [r] = await readBarcodes(new Uint8Array(readFileSync(file)), { formats, tryInvert: true, isPure });
  out.push(r && r.isValid ? `${r.symbologyIdentifier} ${Buffer.from(r.bytes).toString("hex")}` : "-");
}
process.stdout.write(out.join("\n") + "\n");
