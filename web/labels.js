// SPDX-License-Identifier: Apache-2.0
// The label page: every line of the data becomes a label, its symbol set in
// the symbology's Kavrel font (and, if asked, drawn as SVG beside it).
'use strict';

const $ = (id) => document.getElementById(id);

function fill() {
  const select = $('symbology');
  for (const row of Kavrel.symbologies) {
    if (!row.font) continue;
    const option = document.createElement('option');
    option.value = row.name;
    option.textContent = row.title;
    select.append(option);
  }
  select.value = new URLSearchParams(location.search).get('symbology') || 'code128';
  const data = new URLSearchParams(location.search).get('data');
  if (data !== null) $('data').value = data;
}

function row() { return Kavrel.symbologies.find((r) => r.name === $('symbology').value); }

function options() {
  const r = row();
  const o = {};
  if (r.fullAscii) o.fullAscii = $('full-ascii').checked;
  if (r.check && (!r.fullAscii || o.fullAscii)) o.check = $('check').checked;
  return o;
}

// The font size at which a module is a whole number of printer dots.
function fit() {
  const size = Kavrel.fontSize(row().name, {dpi: Number($('dpi').value)});
  $('size').value = size.points;
  $('size-note').textContent = `${size.dots} dots a module, X = ${size.moduleMm.toFixed(3)} mm`;
  render();
}

async function copy(text) {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
}

function render() {
  const r = row();
  $('full-ascii-option').hidden = !r.fullAscii;
  $('check-option').hidden = !r.check;
  const sheet = $('sheet');
  sheet.replaceChildren();
  const template = $('label');
  const lines = $('data').value.split(/\r?\n/).filter((line) => line !== '');
  for (const text of lines) {
    const label = template.content.firstElementChild.cloneNode(true);
    label.querySelector('.text').textContent = text;
    const glyphs = label.querySelector('.glyphs');
    glyphs.style.fontFamily = `"${r.font}"`;
    glyphs.classList.toggle('matrix', r.twoDimensional);
    // Chromium stacks a matrix symbol's lines exactly only at whole CSS pixels.
    const points = Number($('size').value);
    glyphs.style.fontSize = r.twoDimensional ? `${Math.max(1, Math.round((points * 4) / 3))}px` : `${points}pt`;
    try {
      const g = Kavrel.encode(r.name, text, options());
      // As text, never as markup: glyph strings hold < > & " and '.
      // A linear symbol gets a blank glyph on each side for its quiet zones;
      // a matrix symbol's glyph string holds its quiet zone already.
      glyphs.textContent = r.twoDimensional ? g : ` ${g} `;
      label.dataset.glyphs = g;
      label.querySelector('.copy').onclick = () => copy(g);
      label.querySelector('.copy-html').onclick = () => copy(Kavrel.html(r.name, text, options()));
      if ($('show-svg').checked) {
        // The picture at the printer's resolution, a module as many dots as the
        // font's at the size that fits the printer.
        const dpi = Number($('dpi').value);
        const module = Kavrel.fontSize(r.name, {dpi}).dots;
        label.querySelector('.picture').innerHTML = Kavrel.svg(r.name, text, {...options(), module, dpi});
      }
    } catch (e) {
      label.querySelector('.error').textContent = e.reason || String(e);
      label.classList.add('refused');
    }
    sheet.append(label);
  }
  document.body.dataset.rendered = String(lines.length);
}

Kavrel.ready.then(() => {
  fill();
  for (const id of ['full-ascii', 'check', 'size', 'show-svg', 'data']) $(id).addEventListener('input', render);
  // A new symbology: its own check default and its own size for the printer.
  $('symbology').addEventListener('input', () => {
    $('check').checked = row().checkByDefault;
    fit();
  });
  $('check').checked = row().checkByDefault;
  $('dpi').addEventListener('change', fit);
  $('fit').addEventListener('click', fit);
  $('print').addEventListener('click', () => window.print());
  fit();
});
