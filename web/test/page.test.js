// The game in headless chromium, played with touch events as on a phone.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser.js');

// Screenshots go to TETHER_SHOTS (docs/web/ when they are remade for the docs).
const shots = process.env.TETHER_SHOTS || path.join(b.top, 'build-web/shots');
fs.mkdirSync(shots, { recursive: true });
const shot = (name) => path.join(shots, name);

let server, url;
test.before(async () => ({ server, url } = await b.startServer()));
test.after(() => server && server.close());

test('touches on PLAY, LEVELS and 1 start Vulcan level 1, and holding UP flies the ship', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url);
    const firstFrame = await t.page.evaluate(() => window.tetherFirstFrameMs);
    console.log(`# first frame after ${firstFrame.toFixed(0)} ms`);
    // The sound device may be open already, but it plays only after a touch.
    const sound = () => t.page.evaluate(() => !!(Module.SDL2 && Module.SDL2.audioContext &&
                                                 Module.SDL2.audioContext.state === 'running'));
    assert.strictEqual(await sound(), false, 'sound started before a touch');
    await b.tapToStart(t);
    await t.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 }).catch(() => {});
    assert.strictEqual(await sound(), true, 'the first touch did not start the sound');
    const menu = await b.pictureStats(t, shot('menu.png'));
    assert.ok(menu.colours > 50 && menu.lit > 0.01, `the menu looks blank: ${JSON.stringify(menu)}`);
    assert.strictEqual((await b.dump(t)).scene, 'Menu');

    await b.playVulcanLevel1(t);
    let d = await b.dump(t);
    assert.strictEqual(d.state['VulcanLoad_Phase.lvlSelected'], '1');
    const before = b.player(d);
    assert.ok(before, 'no ship in the level');

    // One finger holds UP; the ship climbs away from where it was.
    const up = await b.widgetPoint(t, b.byText('UP'));
    await b.fingerDown(t, 1, up.x, up.y);
    await b.sleep(1200);
    const level = await b.pictureStats(t, shot('level-thrust.png'));
    d = await b.dump(t);
    const flying = b.player(d);
    const thrust = d.objects.find((o) => o.name === 'ThrustButton');
    assert.strictEqual(thrust.components.Button.pressed, true, 'UP is not held under the finger');
    const moved = Math.hypot(flying.position[0] - before.position[0], flying.position[1] - before.position[1]);
    assert.ok(moved > 2, `the ship moved only ${moved.toFixed(2)} units`);
    assert.ok(level.colours > 50 && level.lit > 0.01, `the level looks blank: ${JSON.stringify(level)}`);

    // A second finger on the left arrow while UP stays held: both are down
    // (UP wins while held, the game's own rule); lifting the first finger
    // leaves the second one turning the ship.
    const left = await b.widgetPoint(t, b.byText('<'));
    await b.fingerDown(t, 2, left.x, left.y);
    await b.sleep(200);
    d = await b.dump(t);
    const pressed = (name) => d.objects.find((o) => o.name === name).components.Button.pressed;
    assert.strictEqual(pressed('ThrustButton'), true);
    assert.strictEqual(pressed('LeftButton'), true);
    const turnBefore = b.player(d).rotation[2];
    await b.fingerUp(t, 1);
    await b.sleep(400);
    d = await b.dump(t);
    assert.strictEqual(pressed('ThrustButton'), false);
    assert.strictEqual(pressed('LeftButton'), true);
    assert.notStrictEqual(b.player(d).rotation[2], turnBefore, 'the ship did not turn');
    await b.fingerUp(t, 2);
    await b.sleep(100);
    d = await b.dump(t);
    assert.strictEqual(pressed('LeftButton'), false);

    await b.sleep(1000);
    const fps = await t.page.evaluate(() => window.tether.fps());
    console.log(`# ${fps.toFixed(1)} frames per second in the level`);
    assert.ok(fps > 0);

    // A finger drawn across the page scrolls and zooms nothing.
    await t.touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 600, y: 300, id: 5 }] });
    for (let y = 300; y > 50; y -= 50)
      await t.touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: 600, y, id: 5 }] });
    await t.touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const page = await t.page.evaluate(() => ({ x: scrollX, y: scrollY, zoom: visualViewport.scale }));
    assert.deepStrictEqual(page, { x: 0, y: 0, zoom: 1 });
    assert.deepStrictEqual(t.log.filter((l) => l.startsWith('pageerror')), []);
  } finally {
    await browser.close();
  }
});

// Every control a finger can press on screen, in CSS pixels, and every text's size.
async function sizesOnPage(t) {
  const [d, vp] = await Promise.all([b.dump(t), t.page.evaluate(() => window.tether.viewport())]);
  const cssPerUnit = vp.scale / (vp.outW / vp.windowW);
  const controls = [], texts = [];
  for (const o of d.objects) {
    const c = o.components || {};
    if (!o.activeInHierarchy || !c.Widget || c.Widget.shown === false) continue;
    const [, , w, h] = c.Widget.screenRect;
    if (w <= 0 || h <= 0) continue;
    if (c.Button || c.Toggle) controls.push({ path: o.path, w: w * cssPerUnit, h: h * cssPerUnit });
    if (c.Text && c.Text.text) texts.push({ path: o.path, px: c.Text.fontSize * cssPerUnit });
  }
  return { controls, texts };
}

test('a phone held sideways shows the whole screen, sharp, and PLAY answers', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.phone);
    await b.tapToStart(t);
    const vp = await t.page.evaluate(() => window.tether.viewport());
    // Drawn in device pixels (3 per CSS pixel); the screen takes the page's shape, edge to edge.
    assert.strictEqual(vp.outW, 844 * 3);
    assert.strictEqual(vp.outH, 390 * 3);
    assert.ok(Math.abs(vp.scale - (390 * 3) / 720) < 1e-3, JSON.stringify(vp));
    assert.strictEqual(vp.h, 720, JSON.stringify(vp));
    assert.ok(Math.abs(vp.w - Math.round(720 * 844 / 390)) <= 1, JSON.stringify(vp));
    assert.ok(Math.abs(vp.x) < 1 && Math.abs(vp.y) < 1, JSON.stringify(vp));
    const stats = await b.pictureStats(t, shot('phone-844x390.png'));
    assert.ok(stats.colours > 50, JSON.stringify(stats));
    const scroll = await t.page.evaluate(() => [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight]);
    assert.deepStrictEqual(scroll, [844, 390]);
    // The button at the right edge asks for fullscreen.
    const button = await t.page.evaluate(() => {
      const r = document.getElementById('fullscreen').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await b.tap(t, button.x, button.y);
    await t.page.waitForFunction(() => !!document.fullscreenElement, { timeout: 5000 });
    assert.strictEqual((await b.dump(t)).scene, 'Menu');
    // A thumb's size: 48 CSS pixels both ways for every control, 14 for every text.
    const menu = await sizesOnPage(t);
    await b.playVulcanLevel1(t);
    await b.sleep(300);
    await b.pictureStats(t, shot('phone-level.png'));
    const level = await sizesOnPage(t);
    for (const c of [...menu.controls, ...level.controls])
      assert.ok(c.w >= 48 && c.h >= 48, JSON.stringify(c));
    for (const x of [...menu.texts, ...level.texts]) assert.ok(x.px >= 14, JSON.stringify(x));
    assert.ok(level.controls.some((c) => c.path === 'Canvas/PauseButton'));
  } finally {
    await browser.close();
  }
});

// The page makes the drawing context early, while the files arrive; the game
// must get one just as it asks for it.
test('the context the page makes ahead is the one the game asks for', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      window.contextsAsked = [];
      HTMLCanvasElement.prototype.getContext = function (type, attrs) {
        window.contextsAsked.push([type, attrs || {}]);
        return real.call(this, type, attrs);
      };
    });
    await page.setViewport(b.phone);
    await page.goto(url);
    await page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    const [asked, got] = await page.evaluate(() => [window.contextsAsked, GL.currentContext.GLctx.getContextAttributes()]);
    assert.ok(asked.length >= 2, `the page or the game made no context: ${JSON.stringify(asked)}`);
    const [gameType, gameAttrs] = asked[asked.length - 1];
    assert.strictEqual(asked[0][0], gameType, 'the page made another kind of context');
    for (const [key, value] of Object.entries(gameAttrs))
      if (key in got) assert.strictEqual(got[key], value, `the game asked for ${key}: ${value}`);
  } finally {
    await browser.close();
  }
});

// Most phones run their sound at 48 kHz; the game's clips are made at 44.1 kHz
// and SDL converts them, so the device plays rather than falling silent.
test('a phone whose sound runs at 48 kHz plays the game\'s sound', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      const Real = window.AudioContext;
      window.AudioContext = function (options) { return new Real({ ...(options || {}), sampleRate: 48000 }); };
      window.AudioContext.prototype = Real.prototype;
    });
    await page.setViewport(b.phone);
    await page.goto(url);
    await page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    const t = { page, log: [], touch: await page.createCDPSession(), fingers: new Map() };
    await b.tapToStart(t);
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext &&
                               Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
      .catch(() => assert.fail('the first tap did not start sound'));
    await b.sleep(500);
    const [rate, playing] = await page.evaluate(() => [Module.SDL2.audioContext.sampleRate,
                                                       !!(Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode)]);
    assert.strictEqual(rate, 48000);
    const silent = (await b.dump(t)).log.filter((line) => /runs silent/.test(line));
    assert.deepStrictEqual(silent, []);
    assert.ok(playing, 'the sound device was closed');
  } finally {
    await browser.close();
  }
});

// Every drawn widget's rectangle on the logical screen (units, y up), but the
// full-screen panels and the canvas itself.
async function widgetRects(t) {
  const [d, vp] = await Promise.all([b.dump(t), t.page.evaluate(() => window.tether.viewport())]);
  const rects = new Map();
  for (const o of d.objects) {
    const c = o.components || {};
    if (!o.activeInHierarchy || !c.Widget || c.Widget.shown === false || o.tag === 'canvas') continue;
    const [x, y, w, h] = c.Widget.screenRect;
    if (w <= 0 || h <= 0 || (w >= vp.w - 1 && h >= vp.h - 1)) continue;
    rects.set(o.path, { x, y, w, h, control: !!(c.Button || c.Toggle) });
  }
  return { rects, vp };
}

// Headless chromium has no notch: the page's safe-area element is given the
// insets a notched phone reports, and the page passes them on as it would.
test('a notched phone keeps the controls and labels inside its safe area', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.phone);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    await b.sleep(300);
    const before = await widgetRects(t);
    const inset = { left: 47, right: 47, bottom: 21, top: 0 }; // CSS pixels, as a notched phone sideways
    await t.page.evaluate((i) => {
      const style = document.createElement('style');
      style.textContent = `#safe { padding: ${i.top}px ${i.right}px ${i.bottom}px ${i.left}px !important; }`;
      document.head.appendChild(style);
      window.dispatchEvent(new Event('resize'));
    }, inset);
    await t.page.waitForFunction((x) => window.tether.dump().objects.some((o) => o.path === 'Canvas/LeftButton' &&
                                   o.components.Widget.screenRect[0] > x + 1), { timeout: 5000 },
                                 before.rects.get('Canvas/LeftButton').x);
    await b.pictureStats(t, shot('phone-notch-level.png'));
    const check = async (where) => {
      const { rects, vp } = await widgetRects(t);
      const units = (vp.outW / vp.windowW) / vp.scale; // units per CSS pixel
      const margin = 8;
      const safe = { x0: margin + inset.left * units, x1: vp.w - margin - inset.right * units,
                     y0: margin + inset.bottom * units, y1: vp.h - margin - inset.top * units };
      assert.ok(rects.size > 5, where);
      for (const [path, r] of rects) {
        const inside = r.x >= safe.x0 - 0.5 && r.x + r.w <= safe.x1 + 0.5 && r.y >= safe.y0 - 0.5 &&
                       r.y + r.h <= safe.y1 + 0.5;
        assert.ok(inside, `${where}: ${path} ${JSON.stringify(r)} leaves the safe area ${JSON.stringify(safe)}`);
      }
      return { rects, units };
    };
    const level = await check('level');
    // The corners' controls moved in by the insets, each by its own edge's.
    const moved = (p) => level.rects.get(p).x - before.rects.get(p).x;
    assert.ok(Math.abs(moved('Canvas/LeftButton') - inset.left * level.units) < 1, moved('Canvas/LeftButton'));
    assert.ok(Math.abs(moved('Canvas/ThrustButton') + inset.right * level.units) < 1, moved('Canvas/ThrustButton'));
    assert.ok(Math.abs(moved('Canvas/ScoreText') - inset.left * level.units) < 1, moved('Canvas/ScoreText'));
    const rose = level.rects.get('Canvas/LeftButton').y - before.rects.get('Canvas/LeftButton').y;
    assert.ok(Math.abs(rose - inset.bottom * level.units) < 1, rose);
    // The pause panel and the menu keep inside it too.
    const pause = await b.widgetPoint(t, b.byPath('Canvas/PauseButton'));
    await b.tap(t, pause.x, pause.y);
    await t.page.waitForFunction(() => window.tether.dump().timeScale === 0, { timeout: 5000 });
    await check('paused');
    const exit = await b.widgetPoint(t, b.byPath('Canvas/PausePanel/Box/ExitButton'));
    await b.tap(t, exit.x, exit.y);
    await t.page.waitForFunction(() => window.tether.dump().scene === 'Menu', { timeout: 5000 });
    await b.sleep(300);
    await check('menu');
  } finally {
    await browser.close();
  }
});

// A still menu costs no drawing: the canvas keeps the last picture, and the
// next change is drawn at once.
test('a still menu sends nothing to WebGL until something changes', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.phone);
    await b.tapToStart(t);
    await b.sleep(1500);
    await t.page.evaluate(() => {
      window.glCalls = 0;
      const gl = GL.currentContext.GLctx;
      for (const f of ['clear', 'drawArrays', 'drawElements', 'texSubImage2D', 'bufferData'])
        gl[f] = ((real) => function (...a) { window.glCalls++; return real.apply(this, a); })(gl[f]);
    });
    await b.sleep(2000);
    assert.strictEqual(await t.page.evaluate(() => window.glCalls), 0, 'a still menu was drawn again');
    const still = await b.pictureStats(t);
    assert.ok(still.colours > 50 && still.lit > 0.01, `the still menu's picture is gone: ${JSON.stringify(still)}`);
    const ships = await b.widgetPoint(t, b.byPath('Canvas/StartMenu/ShipsButton'));
    await b.tap(t, ships.x, ships.y);
    await t.page.waitForFunction(() => window.glCalls > 0, { timeout: 5000 })
      .catch(() => assert.fail('the ships panel was not drawn'));
  } finally {
    await browser.close();
  }
});

test('a phone turned upright in a level shows the note and pauses; turned back, RESUME plays on', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url, b.phone);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    await b.sleep(300);
    assert.strictEqual((await b.dump(t)).timeScale, 1);
    await t.page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    await t.page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    await t.page.waitForFunction(() => window.tether.dump().timeScale === 0, { timeout: 5000 });
    await b.sleep(300);
    const paused = await b.dump(t);
    const time = paused.timeSinceLevelLoad;
    assert.ok(paused.objects.some((o) => o.path === 'Canvas/PausePanel' && o.activeInHierarchy));
    await b.sleep(500);
    assert.strictEqual((await b.dump(t)).timeSinceLevelLoad, time, 'no game time passes under the note');
    await b.pictureStats(t, shot('phone-portrait.png'));
    await t.page.setViewport(b.phone);
    await t.page.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display === 'none');
    await b.sleep(200);
    const resume = await b.widgetPoint(t, b.byPath('Canvas/PausePanel/Box/ResumeButton'));
    await b.tap(t, resume.x, resume.y);
    await t.page.waitForFunction(() => window.tether.dump().timeScale === 1, { timeout: 5000 });
  } finally {
    await browser.close();
  }
});

test('a hidden tab stops the game, pauses the level and lifts held fingers; RESUME goes on without a catch-up', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const t = await b.open(browser, url);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    const up = await b.widgetPoint(t, b.byText('UP'));
    await b.fingerDown(t, 1, up.x, up.y);
    await b.sleep(200);
    const setHidden = (hidden) => t.page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const paused = (await b.dump(t)).time;
    await b.sleep(500);
    let d = await b.dump(t);
    assert.strictEqual(d.time, paused, 'time went on in a hidden tab');
    // Shown again, the level waits paused, and the finger that was on UP is not held.
    await setHidden(false);
    await b.sleep(300);
    d = await b.dump(t);
    assert.strictEqual(d.state['Pause_Menu.GameIsPaused'], true, 'the level was not paused when the tab hid');
    assert.strictEqual(d.time, paused, 'a paused level went on');
    assert.strictEqual(d.objects.find((o) => o.name === 'ThrustButton').components.Button.pressed, false);
    await b.fingerUp(t, 1);
    // After RESUME the game's clock goes on from where it stopped: no more game
    // time than wall time (a catch-up would add a long frame).
    const resume = await b.widgetPoint(t, b.byText('RESUME'));
    await b.tap(t, resume.x, resume.y);
    await t.page.waitForFunction(() => !window.tether.dump().state['Pause_Menu.GameIsPaused'], { timeout: 5000 });
    const [from, start] = await t.page.evaluate(() => [performance.now(), window.tether.dump().time]);
    await b.sleep(300);
    const [now, later] = await t.page.evaluate(() => [performance.now(), window.tether.dump().time]);
    const wall = (now - from) / 1000;
    assert.ok(later > start && later - start <= wall + 0.05, `game time ${later - start} s in ${wall} s`);
  } finally {
    await browser.close();
  }
});

test('a level played to its end keeps its best score in a new tab, over a reload and a browser restart', async () => {
  const profile = b.profileDir();
  let browser = await b.launch(profile);
  try {
    let t = await b.open(browser, url);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    // One goal, then the clock runs out and the level ends on the menu.
    for (const line of ['move Bola -95 -35', 'frames 2', 'run 125']) {
      const out = await b.command(t, line);
      assert.ok(!out.startsWith('error'), `${line}: ${out}`);
    }
    let d = await b.dump(t);
    assert.strictEqual(d.scene, 'Menu');
    assert.strictEqual(d.store.scoreLvl1Vulcan, 5);
    // The tab closed right after the level: the score is there in a new one.
    await t.page.close();
    t = await b.open(browser, url);
    d = await b.dump(t);
    assert.strictEqual(d.store.scoreLvl1Vulcan, 5, 'the best score is gone with the closed tab');

    await t.page.reload();
    await t.page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    d = await b.dump(t);
    assert.strictEqual(d.store.scoreLvl1Vulcan, 5, 'the best score is gone after a reload');

    await browser.close();
    browser = await b.launch(profile);
    t = await b.open(browser, url);
    d = await b.dump(t);
    assert.strictEqual(d.store.scoreLvl1Vulcan, 5, 'the best score is gone after a browser restart');
  } finally {
    await browser.close();
  }
});

test('a damaged store is moved aside with a message, and the game starts afresh', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    let t = await b.open(browser, url);
    await t.page.evaluate(() => new Promise((resolve, reject) => {
      for (const f of FS.readdir('/save')) if (f.startsWith('settings.db')) FS.unlink('/save/' + f);
      FS.writeFile('/save/settings.db', 'this is not a database, it only lies where one should be');
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    await t.page.close();
    const page2 = await b.open(browser, url);
    const d = await b.dump(page2);
    assert.strictEqual(d.scene, 'Menu');
    // Nothing of the damaged file survives: the menu's fresh totals are all 0.
    assert.ok(Object.values(d.store).every((v) => v === 0), JSON.stringify(d.store));
    const files = await page2.page.evaluate(() => FS.readdir('/save'));
    assert.ok(files.some((f) => f.startsWith('settings.db.damaged-')), files.join(' '));
    assert.ok(page2.log.some((l) => l.includes('stored settings') && l.includes('moved')), page2.log.join('\n'));
  } finally {
    await browser.close();
  }
});

test('without IndexedDB the game still starts and says its progress will not be kept', async () => {
  const browser = await b.launch(b.profileDir());
  try {
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
    await page.goto(url);
    await page.waitForFunction('window.tetherFirstFrameMs !== undefined', { timeout: 30000 });
    const d = await page.evaluate(() => window.tether.dump());
    assert.strictEqual(d.scene, 'Menu');
    assert.ok(log.some((l) => l.includes('will not be kept')), log.join('\n'));
    // And the player, who reads no console, sees it on the start menu.
    const note = d.objects.find((o) => o.path === 'Canvas/StartMenu/UnkeptNote');
    assert.ok(note && note.activeInHierarchy, 'no line on the start menu says that progress will not be kept');
    assert.match(note.components.Text.text, /progress will not be kept/);
  } finally {
    await browser.close();
  }
});
