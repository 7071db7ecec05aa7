// Helpers of the page tests: Debian's chromium through puppeteer-core, the
// page served from build-web/, real touch events through the DevTools input
// domain, and the game's state through the script runner's dump.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { serve } = require('../serve.js');

const top = path.resolve(__dirname, '../..');
const webDir = process.env.TETHER_WEB || path.join(top, 'build-web');
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

async function startServer(dir = webDir) {
  const server = await serve(dir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// Each browser's profile is about 12 MB; every one this process made is
// removed when it exits, so runs of the tests do not fill the disk.
const profiles = [];
process.on('exit', () => {
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true });
});
function profileDir() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tether-chromium-'));
  profiles.push(dir);
  return dir;
}

async function launch(userDataDir) {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required'],
  });
}

const landscape = { width: 1280, height: 720, deviceScaleFactor: 1, hasTouch: true, isLandscape: true, isMobile: false };
const phone = { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isLandscape: true, isMobile: true };

// Opens the page (after `before`, when given, so that back has somewhere to
// go) and waits for its first drawn frame.
async function open(browser, url, viewport = landscape, before = null) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('pageerror: ' + e.message));
  await page.setViewport(viewport);
  if (before) await page.goto(before);
  await page.goto(url);
  await page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
  const touch = await page.createCDPSession();
  return { page, log, touch, fingers: new Map() };
}

// Fingers down and up, several at once as on a phone; a touchStart lists all
// fingers on the glass.
async function fingerDown(t, id, x, y) {
  t.fingers.set(id, { x, y, id });
  await t.touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [...t.fingers.values()] });
}
// (DevTools' touchEnd names the fingers that leave the glass.)
async function fingerUp(t, id) {
  const finger = t.fingers.get(id);
  t.fingers.delete(id);
  await t.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [finger] });
}
async function tap(t, x, y, id = 99) {
  await fingerDown(t, id, x, y);
  await sleep(60);
  await fingerUp(t, id);
}

// The "tap to start" overlay: the first touch, which also lets sound start.
async function tapToStart(t) {
  await t.page.waitForFunction(() => document.getElementById('status').textContent === 'Tap to start');
  await tap(t, 20, 20);
  await t.page.waitForFunction(() => document.getElementById('overlay').classList.contains('hidden'));
}

const dump = (t) => t.page.evaluate(() => window.tether.dump());
const command = (t, line) => t.page.evaluate((l) => window.tether.command(l), line);

// The centre, in CSS pixels of the page, of a widget found by `match(object)`.
async function widgetPoint(t, match) {
  const [d, vp] = await Promise.all([dump(t), t.page.evaluate(() => window.tether.viewport())]);
  const o = d.objects.find((x) => x.activeInHierarchy && x.components && x.components.Widget && match(x));
  if (!o) throw new Error('no such widget on screen in scene ' + d.scene);
  const [lx, ly, w, h] = o.components.Widget.screenRect;
  const cx = lx + w / 2, cy = ly + h / 2;  // logical, y up
  const perPoint = vp.outW / vp.windowW;    // output pixels per CSS pixel
  return { x: (vp.x + cx * vp.scale) / perPoint, y: (vp.y + (vp.h - cy) * vp.scale) / perPoint, object: o };
}
const byText = (text) => (o) => o.components.Text && o.components.Text.text === text;
const byPath = (p) => (o) => o.path === p;

// From the start menu to Vulcan level 1, as a player goes: PLAY, then the
// carousel's LEVELS on Vulcan, then the level page's first button.
async function playVulcanLevel1(t) {
  for (const p of ['Canvas/StartMenu/PlayButton', 'Canvas/PlanetCarousel/PlanetVulcan/LevelsButton',
                   'Canvas/VulcanLevels/ph1']) {
    await t.page.waitForFunction((q) => window.tether.dump().objects.some((o) => o.path === q && o.activeInHierarchy),
                                 { timeout: 5000 }, p);
    const at = await widgetPoint(t, byPath(p));
    await tap(t, at.x, at.y);
  }
  await t.page.waitForFunction(() => window.tether.dump().scene === 'Phase_Cave', { timeout: 5000 });
}

function player(d) {
  return d.objects.find((o) => o.tag === 'Player' && o.activeInHierarchy);
}

// How much of the page's picture is more than background: distinct colours
// and the share of pixels that are not near-black.
async function pictureStats(t, file) {
  const png = await t.page.screenshot({ encoding: 'base64', ...(file ? {} : {}) });
  if (file) fs.writeFileSync(file, Buffer.from(png, 'base64'));
  return t.page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let lit = 0;
    for (let i = 0; i < px.length; i += 16) {  // every 4th pixel is enough
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      if (px[i] + px[i + 1] + px[i + 2] > 90) lit++;
    }
    return { colours: colours.size, lit: lit / (px.length / 16), width: img.width, height: img.height };
  }, png);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

module.exports = { top, webDir, startServer, profileDir, launch, open, landscape, phone, fingerDown, fingerUp, tap,
                   tapToStart, dump, command, widgetPoint, byText, byPath, playVulcanLevel1, player, pictureStats, sleep };
