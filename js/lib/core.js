// SPDX-License-Identifier: Apache-2.0
// The package's API over the WebAssembly module. make_package.py wraps this
// file, the module's glue (createKavrelModule) and the module's bytes
// (KAVREL_WASM_BASE64) into the CommonJS, ES module and <script> builds; each
// calls makeKavrel() once.
//
// Texts go in as strings of characters up to U+00FF (one byte each, Latin-1)
// or as Uint8Array bytes; glyph strings come out as strings whose characters
// are the glyph bytes, ready to be set in the symbology's Kavrel font.

class KavrelError extends Error {
  constructor(message, symbology) {
    super(symbology ? `${symbology}: ${message}` : message);
    this.name = "KavrelError";
    this.symbology = symbology;
    this.reason = message;
  }
}

function decodeBase64(text) {
  if (typeof Buffer === "function") return new Uint8Array(Buffer.from(text, "base64"));
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// Instantiates the module, synchronously where the engine allows it (Node,
// workers, any engine without Chromium's main-thread limit on compiling
// more than 4 KiB), else asynchronously; `ready` settles when it can be used.
function instantiate(bytes) {
  const module = { wasmBinary: bytes, print() {}, printErr() {} };
  let waiting = null;
  module.instantiateWasm = (imports, receive) => {
    try {
      const compiled = new WebAssembly.Module(bytes);
      const instance = new WebAssembly.Instance(compiled, imports);
      receive(instance, compiled);
      return instance.exports;
    } catch (e) {
      if (!(e instanceof RangeError)) throw e;
    }
    waiting = WebAssembly.instantiate(bytes, imports).then((r) => receive(r.instance, r.module));
    return {};
  };
  const ready = createKavrelModule(module);
  return { module, ready: waiting ? ready.then(() => module) : Promise.resolve(module), synchronous: !waiting };
}

// "gs1-128" -> "gs1128", "i2of5" -> "i2of5": the API's name of a command.
function functionName(name) {
  return name.replace(/-([a-z0-9])/g, (_, c) => c.toUpperCase()).replace(/-/g, "");
}

function makeKavrel(wasmBase64) {
  const { module, ready, synchronous } = instantiate(decodeBase64(wasmBase64));
  let m = synchronous ? module : null;
  const whenReady = ready.then((mod) => {
    m = mod;
    return api;
  });

  function core() {
    if (m === null) throw new KavrelError("the WebAssembly module is still loading: await kavrel.ready first");
    return m;
  }

  // Characters to bytes: Latin-1, one byte a character.
  function bytesOf(text, symbology) {
    if (text instanceof Uint8Array) return text;
    if (typeof text === "number") text = String(text);
    if (typeof text !== "string") throw new KavrelError("the text must be a string or a Uint8Array", symbology);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (c > 0xff) {
        const point = text.codePointAt(i).toString(16).toUpperCase().padStart(4, "0");
        throw new KavrelError(`character ${i + 1} (U+${point}) is beyond Latin-1`, symbology);
      }
      bytes[i] = c;
    }
    return bytes;
  }

  function stringOf(pointer, size) {
    const heap = core().HEAPU8;
    let out = "";
    for (let i = 0; i < size; i += 8192) {
      out += String.fromCharCode.apply(null, heap.subarray(pointer + i, pointer + Math.min(size, i + 8192)));
    }
    return out;
  }

  function setInput(bytes, symbology) {
    const k = core();
    const pointer = k._kv_input(bytes.length);
    if (pointer === 0 && bytes.length !== 0) throw new KavrelError("out of memory", symbology);
    k.HEAPU8.set(bytes, pointer);
  }

  function output() {
    const k = core();
    return stringOf(k._kv_output_data(), k._kv_output_size());
  }

  // Runs one binding call; a refusal or failure becomes a KavrelError.
  function call(status, symbology) {
    const text = output();
    if (status !== 0) throw new KavrelError(text, symbology);
    return text;
  }

  let rows = null;
  function table() {
    if (rows !== null) return rows;
    const k = core();
    rows = [];
    for (let i = 0, n = k._kv_row_count(); i < n; i++) {
      const [name, title, options, checkByDefault, twoDimensional] = call(k._kv_row(i)).split("\t");
      rows.push({
        index: i,
        name,
        title,
        fullAscii: (Number(options) & 1) !== 0,
        check: (Number(options) & 2) !== 0,
        checkByDefault: checkByDefault === "1",
        twoDimensional: twoDimensional === "1",
        font: k._kv_font(i) === 0 ? output() : null,
      });
    }
    return rows;
  }

  function rowOf(symbology) {
    const row = table().find((r) => r.name === symbology || functionName(r.name) === symbology);
    if (!row) throw new KavrelError(`no such symbology: ${symbology}`);
    return row;
  }

  function checkOf(options) {
    return options.check === undefined ? -1 : options.check ? 1 : 0;
  }

  // The glyph string and what the encoder did to the text.
  function encodeDetailed(symbology, text, options = {}) {
    const row = rowOf(symbology);
    setInput(bytesOf(text, row.name), row.name);
    const k = core();
    const status = k._kv_encode(row.index, options.fullAscii ? 1 : 0, checkOf(options));
    const glyphs = call(status, row.name);
    const notices = stringOf(k._kv_notices_data(), k._kv_notices_size()).split("\n").filter((s) => s !== "");
    return { glyphs, notices };
  }

  function encode(symbology, text, options = {}) {
    return encodeDetailed(symbology, text, options).glyphs;
  }

  function pattern(symbology, glyphs, options = {}) {
    const row = rowOf(symbology);
    setInput(bytesOf(glyphs, row.name), row.name);
    return call(core()._kv_pattern(row.index, options.wide ?? 3), row.name);
  }

  // The SVG picture of a text's symbol, drawn without a font.
  function svg(symbology, text, options = {}) {
    const row = rowOf(symbology);
    setInput(bytesOf(text, row.name), row.name);
    const status = core()._kv_svg(row.index, options.fullAscii ? 1 : 0, checkOf(options), options.module ?? 3,
                                  options.dpi ?? 300, options.height ?? 0, options.quiet ?? -1, options.wide ?? 3);
    return call(status, row.name);
  }

  function gs1Text(text) {
    setInput(bytesOf(text, "gs1-128"), "gs1-128");
    return call(core()._kv_gs1_text(), "gs1-128");
  }

  function fontFamily(symbology) {
    return rowOf(symbology).font;
  }

  // The font size at which a module is a whole number of printer dots.
  function fontSize(symbology, options = {}) {
    const row = rowOf(symbology);
    const status = core()._kv_font_size(row.index, options.dpi ?? 300, options.xDimension ?? 0);
    const [points, dots, moduleMm, below, above] = call(status, row.name).split("\t");
    return { points: Number(points), dots: Number(dots), moduleMm: Number(moduleMm), belowLimit: below === "1",
             aboveLimit: above === "1" };
  }

  // A glyph string made safe for HTML text and attribute values: glyph
  // strings hold < > & " and ', which a page would otherwise read as markup.
  function escapeHtml(glyphs) {
    return glyphs.replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  // A <span> that draws the text's symbol in its Kavrel font.
  function html(symbology, text, options = {}) {
    const row = rowOf(symbology);
    const glyphs = encode(row.name, text, options);
    const size = options.size ? `; font-size: ${options.size}` : "";
    return `<span style="font-family: '${row.font}'; white-space: pre${size}">${escapeHtml(glyphs)}</span>`;
  }

  const api = {
    KavrelError,
    get ready() {
      return whenReady;
    },
    get symbologies() {
      return table().map(({ index, ...row }) => row);
    },
    encode,
    encodeDetailed,
    pattern,
    svg,
    gs1Text,
    fontFamily,
    fontSize,
    escapeHtml,
    html,
  };
  // One function per symbology, named after its command: code128("A1"),
  // gs1128("(01)..."), upca("03600029145").
  function defineShortcuts() {
    for (const row of table()) {
      api[functionName(row.name)] = (text, options) => encode(row.name, text, options);
    }
  }
  if (m !== null) defineShortcuts();
  else whenReady.then(defineShortcuts);
  return api;
}
