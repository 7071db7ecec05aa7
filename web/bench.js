#!/usr/bin/env node
// Measures the browser build in headless chromium: time to the first drawn
// frame over a few fresh loads, and frames per second in Vulcan level 1.
//   node web/bench.js [LOADS]      (after make web)
'use strict';
const b = require('./test/browser.js');

(async () => {
  const loads = Number(process.argv[2] || 5);
  const { server, url } = await b.startServer();
  const browser = await b.launch(b.profileDir());
  try {
    const first = [];
    for (let i = 0; i < loads; i++) {
      const t = await b.open(browser, url);
      first.push(await t.page.evaluate(() => window.tetherFirstFrameMs));
      await t.page.close();
    }
    first.sort((x, y) => x - y);
    console.log(`first frame: median ${first[first.length >> 1].toFixed(0)} ms, ` +
                `range ${first[0].toFixed(0)}-${first[first.length - 1].toFixed(0)} ms over ${loads} loads`);
    const t = await b.open(browser, url);
    await b.tapToStart(t);
    const play = await b.widgetPoint(t, b.byText('PLAY'));
    await b.tap(t, play.x, play.y);
    await t.page.waitForFunction(() => window.tether.dump().scene === 'Phase_Cave', { timeout: 5000 });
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
