#!/usr/bin/env node
// Makes `make web`'s folder from what emscripten linked: the game's files
// named by their content (tether.HASH.js/.wasm/.data, cached for good, and
// tether.HASH.later: the levels' files, which the start menu does not need), the
// page that names them with their sizes (for one honest progress bar), the
// app's manifest with icons drawn from data/tether.svg, the service worker
// that keeps every file for offline play, and FILE.br and FILE.gz beside
// each file that compresses.
//   node web/pack.js PAGE_DIR OUT_DIR ICON_SVG
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

const [pageDir, outDir, iconSvg] = process.argv.slice(2);
if (!pageDir || !outDir || !iconSvg) {
  console.error('usage: node web/pack.js PAGE_DIR OUT_DIR ICON_SVG');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const hashOf = (buf) => crypto.createHash('sha256').update(buf).digest('hex').slice(0, 12);
const written = new Set();
function write(name, buf, compress) {
  fs.writeFileSync(path.join(outDir, name), buf);
  written.add(name);
  if (!compress) return;
  const br = zlib.brotliCompressSync(buf, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: buf.length,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
  } });
  fs.writeFileSync(path.join(outDir, name + '.br'), br);
  fs.writeFileSync(path.join(outDir, name + '.gz'), zlib.gzipSync(buf, { level: 9 }));
  written.add(name + '.br');
  written.add(name + '.gz');
}

// The game's three files, named by content.
const files = {};
function add(key, ext, buf) {
  const name = `tether.${hashOf(buf)}${ext}`;
  write(name, buf, true);
  files[key] = { name, size: buf.length };
}
for (const [key, ext] of [['js', '.js'], ['wasm', '.wasm'], ['data', '.data']])
  add(key, ext, fs.readFileSync(path.join(pageDir, 'index' + ext)));

// The files the start menu does not need (page/later.txt, from the build:
// SOURCE@PLACE a line) in one more file, which the page writes into the
// game's file system once it is in: a little-endian 32-bit length, that many
// bytes of JSON ([[place, size], ...], sorted), then the files one after another.
function packLater(listFile) {
  const entries = [];
  const walk = (from, to) => {
    if (fs.statSync(from).isDirectory()) {
      for (const name of fs.readdirSync(from)) walk(path.join(from, name), to + '/' + name);
    } else {
      entries.push([to, fs.readFileSync(from)]);
    }
  };
  for (const line of fs.readFileSync(listFile, 'utf8').split('\n')) {
    if (!line.trim()) continue;
    const at = line.lastIndexOf('@');
    if (at <= 0) throw new Error(`${listFile}: not SOURCE@PLACE: ${line}`);
    walk(line.slice(0, at), line.slice(at + 1));
  }
  entries.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
  const head = Buffer.from(JSON.stringify(entries.map(([to, buf]) => [to, buf.length])));
  const len = Buffer.alloc(4);
  len.writeUInt32LE(head.length);
  return Buffer.concat([len, head, ...entries.map(([, buf]) => buf)]);
}
const laterList = path.join(pageDir, 'later.txt');
if (fs.existsSync(laterList)) add('later', '.later', packLater(laterList));

// Icons from the game's own drawing.
const icons = [];
for (const size of [192, 512]) {
  const png = execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-b', '#000000', iconSvg]);
  const name = `tether-icon-${size}.${hashOf(png)}.png`;
  write(name, png, false);
  icons.push({ src: name, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' });
}

const manifest = {
  name: 'Tether', short_name: 'Tether', description: 'Fly the cave, tow the ball to the goal.',
  start_url: './', scope: './', display: 'fullscreen', orientation: 'landscape',
  background_color: '#000000', theme_color: '#000000', icons,
};
write('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1) + '\n'), true);

// The page: the files it loads, and the icon it shows in a tab.
let html = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const marker = '/*TETHER_FILES*/null';
if (!html.includes(marker)) throw new Error('pack.js: the page has no ' + marker);
html = html.replace(marker, JSON.stringify(files)).replace('href="data:,"', `href="${icons[0].src}"`);
write('index.html', Buffer.from(html), true);

// The service worker: every file the game needs offline, under one version
// (a new build is a new worker, taken at the next start).
const keep = ['./', 'index.html', 'manifest.webmanifest', ...Object.values(files).map((f) => f.name),
              ...icons.map((i) => i.src)];
const version = hashOf(Buffer.from(keep.join('\n') + html));
const sw = fs.readFileSync(path.join(__dirname, 'sw.js'), 'utf8')
  .replace('/*TETHER_VERSION*/"dev"', JSON.stringify(version))
  .replace('/*TETHER_KEEP*/[]', JSON.stringify(keep));
write('sw.js', Buffer.from(sw), true);

// What an older build left behind goes.
for (const f of fs.readdirSync(outDir)) {
  const ours = /^(tether[.-].*|index\.(html|js|wasm|data)|sw\.js|manifest\.webmanifest)(\.br|\.gz)?$/.test(f);
  if (ours && !written.has(f)) fs.unlinkSync(path.join(outDir, f));
}

const size = (n) => fs.statSync(path.join(outDir, n)).size;
const first = ['js', 'wasm', 'data'].map((k) => files[k].name);
const sum = (ext) => first.reduce((s, n) => s + size(n + ext), 0) + size('index.html' + ext);
console.log(`web: ${outDir}/index.html; before the first frame ${sum('')} bytes, ` +
            `${sum('.gz')} gzipped, ${sum('.br')} with brotli (html + js + wasm + data)` +
            (files.later ? `; then ${files.later.size} bytes, ${size(files.later.name + '.br')} with brotli ` +
                           '(the levels\' files)' : ''));
