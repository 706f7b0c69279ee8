// SPDX-License-Identifier: Apache-2.0
// Reads a batch of grey pictures with jsQR and prints, one line for each, the
// bytes it decoded in hexadecimal, or "-" when it found no symbol.
// The batch: for every picture its width and height (32-bit little endian)
// and then width * height grey bytes.
// Usage: node read.js MODULES_DIR BATCH
'use strict';
const fs = require('fs');
const path = require('path');
const jsQR = require(path.resolve(process.argv[2], 'jsqr'));

const batch = fs.readFileSync(process.argv[3]);
const out = [];
for (let at = 0; at + 8 <= batch.length;) {
  const width = batch.readUInt32LE(at);
  const height = batch.readUInt32LE(at + 4);
  at += 8;
  const rgba = new Uint8ClampedArray(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const g = batch[at + i];
    rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = g;
    rgba[4 * i + 3] = 255;
  }
  at += width * height;
  const code = jsQR(rgba, width, height, {inversionAttempts: 'dontInvert'});
  out.push(code ? Buffer.from(code.binaryData).toString('hex') : '-');
}
process.stdout.write(out.join('\n') + '\n');
