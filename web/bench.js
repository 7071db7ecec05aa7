#!/usr/bin/env node
// Measures the browser build in headless chromium, a phone's page (844 x 390):
// the first drawn frame and the moment the first tap is answered ("interactive")
// over fresh loads (no cache, no service worker) on three networks at normal
// speed and at 4x CPU throttling, medians of LOADS; then a reload from the
// cache; then frames per second in Vulcan level 1.
//   node web/bench.js [LOADS]      (after make web)
'use strict';
const b = require('./test/browser.js');

const networks = [
  ['none', null],
  ['10 Mbps', { download: 10e6 / 8, upload: 5e6 / 8, latency: 20 }],
  // Chrome's own "Fast 3G" preset.
  ['Fast 3G', { download: (1.6e6 * 0.9) / 8, upload: (750e3 * 0.9) / 8, latency: 150 * 3.75 }],
];
const median = (xs) => [...xs].sort((x, y) => x - y)[xs.length >> 1];

// One load in `context`: milliseconds from asking for the page to its first
// frame, and to the end of the first tap's handler (tapped as soon as offered).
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
  const r = await page.evaluate(() => [window.tetherFirstFrameMs, window.tetherInteractiveMs]);
  await page.close();
  return r;
}

(async () => {
  const loads = Number(process.argv[2] || 5);
  const { server, url } = await b.startServer();
  const browser = await b.launch(b.profileDir());
  try {
    console.log('| network | CPU | first frame (ms) | interactive (ms) |');
    console.log('|---|---|---|---|');
    for (const [name, network] of networks) {
      for (const cpu of [1, 4]) {
        const first = [], inter = [];
        for (let i = 0; i < loads; i++) {
          const context = await browser.createBrowserContext(); // nothing cached, no worker
          const [f, n] = await load(context, url, network, cpu);
          first.push(f);
          inter.push(n);
          await context.close().catch(() => {}); // a context whose page is gone is closed already
        }
        console.log(`| ${name} | ${cpu}x | ${median(first).toFixed(0)} | ${median(inter).toFixed(0)} |`);
      }
    }
    // A reload from the cache (and the service worker) at 4x on Fast 3G.
    const context = await browser.createBrowserContext();
    await load(context, url, networks[2][1], 4);
    const again = [];
    for (let i = 0; i < loads; i++) again.push((await load(context, url, networks[2][1], 4))[0]);
    console.log(`reload from the cache, Fast 3G at 4x: first frame median ${median(again).toFixed(0)} ms`);
    await context.close().catch(() => {});

    const t = await b.open(browser, url);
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
    server.close();
  }
})();
