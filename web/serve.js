#!/usr/bin/env node
// Serves the browser build for `make web-run` and the page tests.
//   node web/serve.js DIR [PORT] [HOST]     (PORT 0: any free one; HOST 127.0.0.1)
//
// As any static server should serve `make web`'s folder:
// - a file with a content hash in its name (tether.0123456789.wasm) never
//   changes: it is sent with a year's cache lifetime, marked immutable;
// - every other file (index.html, sw.js, the manifest) is revalidated on each
//   load (no-cache with an ETag, 304 when unchanged);
// - beside each file lie FILE.br and FILE.gz: sent in place of FILE, with its
//   Content-Encoding and `Vary: Accept-Encoding`, to a client that accepts it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};
const hashed = /\.[0-9a-f]{10,}\.[a-z]+$/;

// Which of br, gzip the client takes (a q=0 refuses one).
function accepted(header) {
  const ok = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) === 0) continue;
    ok.add(name);
  }
  return ok;
}

function serve(root, port = 0, host = '127.0.0.1') {
  root = path.resolve(root);
  const etags = new Map(); // file -> [mtimeMs, size, etag]
  const etagOf = (file, st) => {
    const known = etags.get(file);
    if (known && known[0] === st.mtimeMs && known[1] === st.size) return known[2];
    const tag = '"' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 20) + '"';
    etags.set(file, [st.mtimeMs, st.size, tag]);
    return tag;
  };
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }).end(); return; }
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { rel = '/'; }
    if (rel.endsWith('/')) rel += 'index.html';
    // Only files below the folder, also when the folder is shared with a network:
    // no "..", no NUL, and no symbolic link leading out of it.
    const file = path.join(root, path.normalize(rel));
    if (rel.includes('\0') || !file.startsWith(root + path.sep)) { res.writeHead(403).end(); return; }
    let real;
    try { real = fs.realpathSync(file); } catch { real = null; }
    if (!real || !(real === root || real.startsWith(fs.realpathSync(root) + path.sep)) || !fs.statSync(real).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const ok = accepted(req.headers['accept-encoding']);
    let send = real, encoding = null;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (ok.has(enc) && fs.existsSync(real + ext)) { send = real + ext; encoding = enc; break; }
    }
    const st = fs.statSync(send);
    const headers = {
      'Content-Type': types[path.extname(real)] || 'application/octet-stream',
      'Content-Length': st.size,
      'Vary': 'Accept-Encoding',
      'Cache-Control': hashed.test(path.basename(real)) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    const etag = etagOf(send, st);
    headers.ETag = etag;
    if (req.headers['if-none-match'] === etag) {
      delete headers['Content-Length'];
      res.writeHead(304, headers).end();
      return;
    }
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    fs.createReadStream(send).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve, accepted };

if (require.main === module) {
  const dir = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  const host = process.argv[4] || '127.0.0.1';
  serve(dir, port, host).then((server) => {
    const a = server.address();
    console.log(`Tether: http://${a.address}:${a.port}/  (Ctrl-C stops)`);
    if (host === '0.0.0.0' || host === '::') {
      const nets = require('os').networkInterfaces();
      for (const list of Object.values(nets))
        for (const n of list) if (n.family === 'IPv4' && !n.internal) console.log(`  on this network: http://${n.address}:${a.port}/`);
    }
  }, (err) => {
    console.error(`tether: cannot serve on ${host}:${port}: ${err.message}`);
    process.exit(1);
  });
}
