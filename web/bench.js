#!/usr/bin/env node
// Measures the browser build in headless chromium, a phone's page (844 x 390):
// the first drawn frame and the moment the first tap is answered ("interactive")
// over fresh loads (no cache, no service worker) on three networks at normal
// speed and at 4x CPU throttling, medians of LOADS; then reloads from the
// cache (the service worker's, on Fast 3G) at 1x and 4x; then frames per
// second in Vulcan level 1. With OLD_DIR (another `make web` folder), each
// load is taken with both builds in turn and the table shows "new (old)".
// After each table row the start's moments (the page's performance marks,
// medians) show where the time went.
//   node web/bench.js [LOADS] [OLD_DIR]      (after make web)
'use strict';
const b = require('./test/browser.js');

const networks = [
  ['none', null],
  ['10 Mbps', { download: 10e6 / 8, upload: 5e6 / 8, latency: 20 }],
  // Chrome's own "Fast 3G" preset.
  ['Fast 3G', { download: (1.6e6 * 0.9) / 8, upload: (750e3 * 0.9) / 8, latency: 150 * 3.75 }],
];
const median = (xs) => [...xs].sort((x, y) => x - y)[xs.length >> 1];
const fmt = (ms) => Math.round(ms).toLocaleString('en');

// One load in `context`: milliseconds from asking for the page to its first
// frame, and to the end of the first tap's handler (tapped as soon as offered),
// and the start's marks.
async function load(context, url, network, cpu) {
  const page = await context.newPage();
  await page.setViewport(b.phone);
  const cdp = await page.createCDPSession();
  if (network) {
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: network.latency, downloadThroughput: network.download, uploadThroughput: network.upload });
  }
  if (cpu > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('status').textContent === 'Tap to start',
                             { timeout: 180000, polling: 20 });
  const t = { page, touch: cdp, fingers: new Map() };
  await b.tap(t, 400, 300);
  await page.waitForFunction(() => window.tetherInteractiveMs !== undefined, { timeout: 60000 });
  const r = await page.evaluate(() => ({
    first: window.tetherFirstFrameMs, interactive: window.tetherInteractiveMs,
    marks: Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime])),
  }));
  await page.close();
  return r;
}

// Per build: lists of first-frame and interactive times, and of each mark.
function collector() {
  return { first: [], interactive: [], marks: {} };
}
function add(c, r) {
  c.first.push(r.first);
  c.interactive.push(r.interactive);
  for (const [k, v] of Object.entries(r.marks)) (c.marks[k] = c.marks[k] || []).push(v);
}
const both = (cs, key) => cs.map((c) => fmt(median(c[key]))).join(' (') + (cs.length > 1 ? ')' : '');
function marks(c) {
  return Object.entries(c.marks).map(([k, v]) => [k, median(v)]).sort((x, y) => x[1] - y[1])
    .map(([k, v]) => `${k} ${fmt(v)}`).join(', ');
}

(async () => {
  const loads = Number(process.argv[2] || 5);
  const builds = [await b.startServer()];
  if (process.argv[3]) builds.push(await b.startServer(process.argv[3]));
  const browser = await b.launch(b.profileDir());
  const timelines = [];
  try {
    console.log('| network | CPU | first frame (ms) | interactive (ms) |');
    console.log('|---|---|---|---|');
    for (const [name, network] of networks) {
      for (const cpu of [1, 4]) {
        const cs = builds.map(collector);
        for (let i = 0; i < loads; i++) {
          for (let k = 0; k < builds.length; k++) {
            const context = await browser.createBrowserContext(); // nothing cached, no worker
            add(cs[k], await load(context, builds[k].url, network, cpu));
            await context.close().catch(() => {}); // a context whose page is gone is closed already
          }
        }
        console.log(`| ${name} | ${cpu}x | ${both(cs, 'first')} | ${both(cs, 'interactive')} |`);
        timelines.push(`${name} ${cpu}x: ${marks(cs[0])}`);
      }
    }
    // Reloads from the cache (and the service worker) on Fast 3G, after a
    // first visit in the same profile.
    for (const cpu of [1, 4]) {
      const cs = builds.map(collector);
      const contexts = [];
      for (const build of builds) {
        const context = await browser.createBrowserContext();
        await load(context, build.url, networks[2][1], cpu);
        contexts.push(context);
      }
      for (let i = 0; i < loads; i++)
        for (let k = 0; k < builds.length; k++) add(cs[k], await load(contexts[k], builds[k].url, networks[2][1], cpu));
      for (const context of contexts) await context.close().catch(() => {});
      console.log(`reload from the cache, Fast 3G at ${cpu}x: first frame ${both(cs, 'first')} ms, ` +
                  `interactive ${both(cs, 'interactive')} ms`);
      timelines.push(`reload ${cpu}x: ${marks(cs[0])}`);
    }
    console.log('\nThe start, medians in ms since the page was asked for:');
    for (const line of timelines) console.log('  ' + line);

    const t = await b.open(browser, builds[0].url);
    await b.tapToStart(t);
    await b.playVulcanLevel1(t);
    const up = await b.widgetPoint(t, b.byText('UP'));
    await b.fingerDown(t, 1, up.x, up.y);
    const fps = [];
    for (let i = 0; i < 3; i++) {
      await b.sleep(1100);
      fps.push(await t.page.evaluate(() => [window.tether.fps(), window.tether.frameMs()]));
    }
    await b.fingerUp(t, 1);
    console.log(`level (thrust held): ${fps.map(([f]) => f.toFixed(1)).join(', ')} frames per second; ` +
                `the game's own work ${fps.map(([, ms]) => ms.toFixed(2)).join(', ')} ms per frame`);
  } finally {
    await browser.close();
    for (const build of builds) build.server.close();
  }
})();
