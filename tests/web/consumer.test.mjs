// SPDX-License-Identifier: Apache-2.0
// The npm package as a user meets it: `npm pack` of the built package,
// installed offline into a fresh project, used through require and import
// under Node, and from a page without a bundler, served by a static server on
// the loopback, that loads the ES module and the fonts' CSS from
// node_modules in Chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createReadStream, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const require = createRequire(import.meta.url);
const npmDir = process.env.KAVREL_NPM_DIR;
const tool = process.env.KAVREL_TOOL;
let chromium = null;
try {
  chromium = require(path.join(process.env.KAVREL_NODE_MODULES, "playwright-core")).chromium;
} catch {
  // the browser half is skipped below
}

const run = (cmd, args, cwd) => execFileSync(cmd, args, { cwd, encoding: "latin1", stdio: ["ignore", "pipe", "pipe"] });

test("the packed package installs offline and works from Node and from a page", { timeout: 180000 }, async (t) => {
  const dir = mkdtempSync(path.join(os.tmpdir(), "kavrel-consumer-"));
  try {
    run("npm", ["pack", "--silent", "--pack-destination", dir, npmDir], dir);
    const tarball = readdirSync(dir).find((f) => /^kavrel-.*\.tgz$/.test(f));
    assert.ok(tarball, "npm pack made kavrel-<version>.tgz");
    const project = path.join(dir, "app");
    run("mkdir", ["-p", project]);
    writeFileSync(path.join(project, "package.json"), JSON.stringify({ name: "app", private: true }));
    run("npm", ["install", "--offline", "--no-audit", "--no-fund", path.join(dir, tarball)], project);

    // The line of the README, and the tool's glyph string beside it.
    const required = run("node", ["-e", 'process.stdout.write(require("kavrel").code128("A1234"))'], project);
    if (tool) assert.equal(required, run(tool, ["code128", "A1234"]).replace(/\n$/, ""));
    writeFileSync(path.join(project, "main.mjs"), 'import { code128, ean13 } from "kavrel";\n' +
                  'process.stdout.write(code128("A1234") + "|" + ean13("400638133393"));\n');
    const imported = run("node", ["main.mjs"], project);
    assert.equal(imported.split("|")[0], required);
    // The declarations a TypeScript user compiles against.
    assert.match(run("node", ["-e", 'process.stdout.write(require.resolve("kavrel/package.json"))'], project),
                 /node_modules\/kavrel\/package.json$/);

    if (!chromium) {
      t.diagnostic("playwright-core is not installed: the page half is skipped");
      return;
    }
    writeFileSync(path.join(project, "index.html"), `<!doctype html><meta charset="utf-8">
<link rel="stylesheet" href="node_modules/kavrel/fonts/kavrel.css">
<span id="symbol" style="font-family: 'Kavrel Code 128'; font-size: 36pt; white-space: pre"></span>
<script type="module">
  import { code128, fontFamily } from "./node_modules/kavrel/index.mjs";
  const span = document.getElementById("symbol");
  span.textContent = code128("A1234");
  await document.fonts.load("36pt 'Kavrel Code 128'");
  document.body.dataset.family = fontFamily("code128");
  document.body.dataset.loaded = String(document.fonts.check("36pt 'Kavrel Code 128'"));
</script>`);
    const types = { ".html": "text/html", ".mjs": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };
    const server = createServer((req, res) => {
      const file = path.join(project, decodeURIComponent(new URL(req.url, "http://x").pathname));
      if (!file.startsWith(project)) return res.writeHead(403).end();
      res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
      createReadStream(file).on("error", () => res.end()).pipe(res);
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const browser = await chromium.launch({
      executablePath: run("sh", ["-c", "command -v chromium"]).trim(),
      args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync"],
    });
    try {
      const page = await browser.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(String(e)));
      await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
      await page.waitForFunction(() => document.body.dataset.loaded !== undefined, null, { timeout: 30000 });
      assert.deepEqual(errors, []);
      assert.equal(await page.$eval("#symbol", (e) => e.textContent), required);
      assert.equal(await page.evaluate(() => document.body.dataset.family), "Kavrel Code 128");
      assert.equal(await page.evaluate(() => document.body.dataset.loaded), "true", "the WOFF2 font loaded");
    } finally {
      await browser.close();
      server.close();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
