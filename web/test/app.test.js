// The page as a phone app: what the server sends (compressed, cached), the
// installed app offline, the back button, the first tap, a save that
// survives a kill right after the level's end.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const b = require('./browser.js');

let server, url;
test.before(async () => ({ server, url } = await b.startServer()));
test.after(() => server && server.close());

function get(pathname, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(pathname, url), { headers }, (res) => {
      const parts = [];
      res.on('data', (c) => parts.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

// The files the page fetches, from the page itself: the levels' files
// (`later`) come after the first frame, the others before it.
function pageFiles() {
  const html = fs.readFileSync(path.join(b.webDir, 'index.html'), 'utf8');
  const m = /const files = (\{.*?\}) \|\|/.exec(html);
  assert.ok(m, 'index.html names no files: was it packed by web/pack.js?');
  return { 'index.html': 'html', ...Object.fromEntries(Object.entries(JSON.parse(m[1])).map(([k, f]) => [f.name, k])) };
}

test('the server sends each file brotli- or gzip-compressed as asked, hashed files cached for good', async () => {
  const sizes = { raw: 0, gzip: 0, br: 0 }, later = { raw: 0, br: 0 };
  for (const [name, key] of Object.entries(pageFiles())) {
    const raw = await get('/' + name, { 'Accept-Encoding': 'identity' });
    assert.strictEqual(raw.status, 200, name);
    assert.strictEqual(raw.headers['content-encoding'], undefined, name);
    const sum = key === 'later' ? later : sizes;
    sum.raw += raw.body.length;
    for (const [enc, unpack] of [['br', zlib.brotliDecompressSync], ['gzip', zlib.gunzipSync]]) {
      const r = await get('/' + name, { 'Accept-Encoding': `${enc}, deflate` });
      assert.strictEqual(r.headers['content-encoding'], enc, name);
      assert.match(r.headers.vary || '', /Accept-Encoding/);
      assert.ok(r.body.length < raw.body.length, `${name}: ${enc} is not smaller`);
      assert.ok(unpack(r.body).equals(raw.body), `${name}: ${enc} is not the same file`);
      if (sum[enc] !== undefined) sum[enc] += r.body.length;
    }
    const cache = raw.headers['cache-control'];
    if (name === 'index.html') {
      assert.strictEqual(cache, 'no-cache');
      const again = await get('/' + name, { 'If-None-Match': raw.headers.etag });
      assert.strictEqual(again.status, 304, 'an unchanged page is sent again');
    } else {
      assert.match(cache, /max-age=31536000/, name);
      assert.match(cache, /immutable/, name);
    }
  }
  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`# before the first frame: ${mb(sizes.raw)} MB, gzip ${mb(sizes.gzip)} MB, brotli ${mb(sizes.br)} MB; ` +
              `then the levels' files: ${mb(later.raw)} MB, brotli ${mb(later.br)} MB`);
  // Nothing outside the folder, however the path is spelt.
  for (const p of ['/../Makefile', '/%2e%2e/Makefile', '/deps/../../Makefile', '/..%2fMakefile'])
    assert.ok([403, 404].includes((await get(p)).status), p);
});

test('the page installs as an app and reloads to the menu with no server at all', async () => {
  // A server of its own, stopped before the reload: nothing can come from the network.
  const own = await b.startServer();
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, own.url, b.phone);
    await t.page.evaluate(() => navigator.serviceWorker.ready);
    await t.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 }).catch(() => {});
    const { installabilityErrors } = await t.touch.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, []);
    const closed = new Promise((r) => own.server.close(r));
    own.server.closeAllConnections();
    await closed;
    await t.page.reload();
    await t.page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    assert.strictEqual((await b.dump(t)).scene, 'Menu');
    assert.ok(await t.page.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker served the page');
  } finally {
    await browser.close();
    own.server.close();
  }
});

// A start takes the page from the worker's copy, waiting for no network; a
// new build is found at a start and taken at the next one.
test('a new build served after a visit is the game at a later start', async () => {
  const dir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'tether-update-'));
  for (const name of fs.readdirSync(b.webDir))
    if (fs.statSync(path.join(b.webDir, name)).isFile() && !/\.(br|gz)$/.test(name))
      fs.copyFileSync(path.join(b.webDir, name), path.join(dir, name));
  const own = await b.startServer(dir);
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, own.url, b.phone);
    await t.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    // The next build: another page and so another worker.
    const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(dir, 'index.html'), html.replace('<head>', '<head><meta name="build" content="2">'));
    const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    const version = /const VERSION = "([^"]*)"/.exec(sw);
    assert.ok(version, 'sw.js names no version: was it packed by web/pack.js?');
    fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(version[0], `const VERSION = "${version[1]}-2"`));
    await t.page.reload();
    await t.page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    const build = () => t.page.evaluate(() => document.querySelector('meta[name=build]') !== null);
    assert.strictEqual(await build(), false, 'the start waited for the network\'s page');
    await t.page.waitForFunction((v) => caches.keys().then((k) => k.includes('tether-' + v + '-2') && k.length === 1),
                                 { timeout: 20000, polling: 200 }, version[1]);
    await t.page.reload();
    await t.page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    assert.strictEqual(await build(), true, 'the new build was not taken');
  } finally {
    await browser.close();
    own.server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// The levels' files come after the first frame: the start menu is drawn
// without them, and "Tap to start" (and a level named on the address line)
// waits for them.
test('the start menu is drawn before the levels\' files are in, and nothing plays a level without them', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const hold = async (page) => {
      let release;
      const held = new Promise((r) => { release = r; });
      await page.setRequestInterception(true);
      page.on('request', (req) => (/\.later$/.test(req.url()) ? held.then(() => req.continue()) : req.continue()));
      return release;
    };
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    await page.setViewport(b.phone);
    let release = await hold(page);
    await page.goto(url);
    await page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    const t = { page, log, touch: await page.createCDPSession(), fingers: new Map() };
    assert.strictEqual((await b.dump(t)).scene, 'Menu');
    await b.tap(t, 20, 20);
    await b.sleep(300);
    assert.notStrictEqual(await page.evaluate(() => document.getElementById('status').textContent), 'Tap to start');
    assert.ok(!(await page.evaluate(() => document.getElementById('overlay').classList.contains('hidden'))),
              'a tap went through before the levels\' files were in');
    release();
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);

    // A level at the start waits for them (in a context of its own: no worker serves it).
    const level = await (await browser.createBrowserContext()).newPage();
    level.on('console', (m) => log.push(m.text()));
    release = await hold(level);
    await level.goto(url + '?scene=Phase_Cave');
    await b.sleep(1500);
    assert.strictEqual(await level.evaluate(() => window.tetherFirstFrameMs), undefined, 'the level started without its files');
    release();
    await level.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    assert.strictEqual(await level.evaluate(() => window.tether.dump().scene), 'Phase_Cave');
    assert.deepStrictEqual(log.filter((l) => /cannot read resource|could not be loaded/.test(l)), []);
  } finally {
    await browser.close();
  }
});

// The sound device opens ahead, silent: the first tap only lets it play, and
// presses what lies under the overlay, within 50 ms at 4x CPU throttling.
test('the first tap starts sound and presses PLAY under it, one tap, quickly', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.phone);
    await t.page.waitForFunction(() => document.getElementById('status').textContent === 'Tap to start');
    const play = await b.widgetPoint(t, b.byPath('Canvas/StartMenu/PlayButton'));
    await t.touch.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await b.tap(t, play.x, play.y);
    await t.page.waitForFunction(() => window.tetherFirstTapMs !== undefined);
    const ms = await t.page.evaluate(() => window.tetherFirstTapMs);
    await t.touch.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    console.log(`# the first tap took ${ms.toFixed(1)} ms at 4x CPU throttling`);
    await t.page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                                 Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
      .catch(() => assert.fail('the first tap did not start sound'));
    await t.page.waitForFunction(() => window.tether.dump().objects.some(
      (o) => o.path === 'Canvas/PlanetCarousel' && o.activeInHierarchy), { timeout: 5000 });
    assert.ok(ms < 50, `the first tap blocked the page for ${ms.toFixed(0)} ms at 4x throttling (50 ms at most)`);
  } finally {
    await browser.close();
  }
});

test('back pauses a level, goes back a panel, and leaves the page only from the start menu', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.landscape, 'about:blank');
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    await b.sleep(300);
    const back = async () => {
      await t.page.goBack({ timeout: 2000 }).catch(() => {}); // a same-page entry loads nothing
      await b.sleep(300);
    };
    await back();
    let d = await b.dump(t);
    assert.strictEqual(d.scene, 'Phase_Cave', 'back left the level');
    assert.strictEqual(d.state['Pause_Menu.GameIsPaused'], true, 'back did not pause the level');
    await back(); // still paused, still here
    assert.strictEqual((await b.dump(t)).scene, 'Phase_Cave');
    const exit = await b.widgetPoint(t, b.byText('EXIT TO MENU'));
    await b.tap(t, exit.x, exit.y);
    await t.page.waitForFunction(() => window.tether.dump().scene === 'Menu', { timeout: 5000 });
    await b.sleep(300);
    // Back from whatever the level's end left open, to the start menu.
    const shown = (p) => t.page.evaluate((q) => window.tether.dump().objects.some((o) => o.path === q && o.activeInHierarchy), p);
    if (!(await shown('Canvas/StartMenu'))) await back();
    assert.ok(await shown('Canvas/StartMenu'), 'no start menu after leaving the level');
    const ships = await b.widgetPoint(t, b.byPath('Canvas/StartMenu/ShipsButton'));
    await b.tap(t, ships.x, ships.y);
    await t.page.waitForFunction(() => window.tether.dump().objects.some(
      (o) => o.path === 'Canvas/NaveMenu' && o.activeInHierarchy), { timeout: 5000 });
    await back();
    assert.ok(await shown('Canvas/StartMenu'), 'back did not go back from the ships panel');
    assert.strictEqual(new URL(t.page.url()).pathname, new URL(url).pathname);
    // The start menu: back leaves.
    await t.page.goBack();
    await t.page.waitForFunction(() => location.href === 'about:blank', { timeout: 5000 });
  } finally {
    await browser.close();
  }
});

test('a browser killed right after a level ends keeps the best score', async () => {
  const profile = b.profileDir();
  let browser = await b.launch(profile);
  try {
    const t = await b.open(browser, url);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    // One goal, then most of the clock at once; the last seconds run as a player's.
    for (const line of ['move Bola -95 -35', 'frames 2', 'run 117']) {
      const out = await b.command(t, line);
      assert.ok(!out.startsWith('error'), `${line}: ${out}`);
    }
    await t.page.waitForFunction(() => Module.ccall('tether_web_shown_scene', 'string', [], []) === 'Menu',
                                 { timeout: 20000, polling: 1 });
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().once('exit', r));
    browser = await b.launch(profile);
    const again = await b.open(browser, url);
    const d = await b.dump(again);
    assert.strictEqual(d.store.scoreLvl1Vulcan, 5, 'the best score was lost with the killed browser');
  } finally {
    await browser.close().catch(() => {});
  }
});
