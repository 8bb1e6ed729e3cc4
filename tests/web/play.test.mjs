// The web build as a phone player meets it: headless Chromium with touch opens the page from
// 127.0.0.1, waits for the title, taps START, taps and drags on the game view, and reads the
// game's state (the trace fields, through window.tressrunSnapshot) and a screenshot of the
// canvas. Run by tools/web-test.sh after tools/web-build.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, drag, launch, openPage, snapshot as snapshotOf, site} from './browser.mjs';
import {near, share} from './png.mjs';
import {serve} from './server.mjs';

// The road's colour of each colour theme (the game's theme table), in bytes.
const roadColours = [[0, 255, 79], [0, 173, 255], [0, 255, 166]];
// The start button's centre: in the middle, 13 % up the view.
const startButton = [0.5, 1 - 0.13];

let server, browser, page, canvasBox;
const pageErrors = [];

const snapshot = (p = page) => snapshotOf(p);
const openGame = (contextOptions, {setup, watch = false} = {}) =>
  openPage(browser, server.url, contextOptions, {setup, errors: watch ? pageErrors : undefined});

// The HUD's white text along the top of the view: the level label on the left, the coin count
// on the right. The title shows none there.
function hudShares(image) {
  const white = (c) => c.every((v) => v >= 235);
  return {
    label: share(image, [0, 0.02, 0.5, 0.13], white),
    coins: share(image, [0.5, 0.02, 1, 0.13], white),
  };
}

describe('the web build on a phone', () => {
  let title;

  before(async () => {
    assert.ok(fs.existsSync(path.join(site, 'index.html')), `no ${site}/index.html: run tools/web-build.sh`);
    server = await serve(site);
    browser = await launch();
    page = await openGame({viewport: {width: 360, height: 640}, deviceScaleFactor: 2, hasTouch: true,
      isMobile: true}, {watch: true});
    canvasBox = await page.locator('#canvas').boundingBox();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('the page\'s code and data fit in 15 MiB', () => {
    const bytes = ['tressrun.js', 'tressrun.wasm', 'tressrun.data']
      .map((name) => fs.statSync(path.join(site, name)).size)
      .reduce((a, b) => a + b, 0);
    assert.ok(bytes <= 15 * 1024 * 1024, `${(bytes / 1048576).toFixed(2)} MiB`);
  });

  test('the page loads its data, hides the loading bar and shows the title', async () => {
    const s = await snapshot();
    assert.equal(s.scene, 'title');
    const loading = await page.evaluate(() => ({
      hidden: getComputedStyle(document.getElementById('loading')).display === 'none',
      fill: document.querySelector('#loading .fill').style.width,
    }));
    assert.deepEqual(loading, {hidden: true, fill: '100%'});
    title = await canvasPicture(page);
    assert.deepEqual([title.width, title.height], [720, 1280]);
  });

  test('on a slow network the loading bar fills as the data arrives', async () => {
    const context = await browser.newContext({viewport: {width: 360, height: 640}, hasTouch: true});
    const p = await context.newPage();
    const cdp = await context.newCDPSession(p);
    await cdp.send('Network.enable');
    // About 3 MB in some four seconds.
    await cdp.send('Network.emulateNetworkConditions',
      {offline: false, latency: 20, downloadThroughput: 800 * 1024, uploadThroughput: 800 * 1024});
    const loading = p.goto(server.url);
    const seen = [];
    for (let i = 0; i < 300; ++i) {
      const state = await p.evaluate(() => ({
        fill: parseFloat(document.querySelector('#loading .fill')?.style.width || '0'),
        ready: document.body?.dataset.ready === 'true',
      })).catch(() => null);  // the page may still be navigating
      if (state?.ready) break;
      if (state && (seen.length === 0 || seen.at(-1) !== state.fill)) seen.push(state.fill);
      await p.waitForTimeout(50);
    }
    await loading;
    await context.close();
    assert.ok(seen.some((f) => f > 0 && f < 100), `the bar never showed part of the data: ${seen}`);
    assert.deepEqual(seen, [...seen].sort((a, b) => a - b), 'the bar only grows');
  });

  test('the canvas fills a phone screen, is letter-boxed at 3:4 in a wide window and hears the mouse', async () => {
    assert.deepEqual(canvasBox, {x: 0, y: 0, width: 360, height: 640});
    const page_ = await page.evaluate(() => ({
      buffer: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
      zoom: document.querySelector('meta[name=viewport]').content.includes('user-scalable=no'),
    }));
    assert.deepEqual(page_, {buffer: [720, 1280], scrolls: false, touchAction: 'none', userSelect: 'none', zoom: true});

    // A desktop browser's wide window: the widest portrait shape, bars left and right, the view
    // centred; the mouse stands in for a finger, so a click on START lands on the button inside
    // the letter-box.
    const wide = await openGame({viewport: {width: 800, height: 600}});
    const box = await wide.locator('#canvas').boundingBox();
    const want = {x: (800 - 450) / 2, y: 0, width: 450, height: 600};
    for (const k of Object.keys(want)) assert.ok(Math.abs(box[k] - want[k]) <= 1, `${k}: ${box[k]}, want ${want[k]}`);
    await wide.mouse.click(box.x + box.width * startButton[0], box.y + box.height * startButton[1]);
    await wide.waitForFunction(() => window.tressrunSnapshot()?.scene === 'game', null, {timeout: 20_000});
    await wide.context().close();
  });

  let ready, right;

  test('START opens the game scene, where the runner waits for a touch', async () => {
    await page.touchscreen.tap(canvasBox.x + canvasBox.width * startButton[0],
      canvasBox.y + canvasBox.height * startButton[1]);
    await page.waitForFunction(() => window.tressrunSnapshot()?.scene === 'game', null, {timeout: 20_000});
    ready = await snapshot();
    assert.equal(ready.mode, 5, 'the runner waits for the first touch');
    assert.equal(ready.level_label, 'Level 1');
  });

  test('a tap and a drag to the right: the runner starts and moves right', async () => {
    // The first touch starts the run: a spin on the spot (mode 4), then running (mode 0).
    right = await drag(page, [0.5, 0.75], [0.85, 0.75], {
      pressed: () => page.waitForFunction(() => window.tressrunSnapshot().mode === 0, null, {timeout: 10_000}),
    });
    assert.equal(right.mode, 0, 'running');
    assert.ok(right.z > ready.z + 1, `the runner ran forward: z ${ready.z} -> ${right.z}`);
    assert.ok(right.x > ready.x + 1, `a drag to the right moved it right: x ${ready.x} -> ${right.x}`);
  });

  test('a screenshot of the canvas shows the road and the HUD', async () => {
    const s = await snapshot();
    assert.equal(s.scene, 'game');
    const game = await canvasPicture(page);
    const road = share(game, [0.05, 0.55, 0.95, 1.0], near(roadColours[s.theme], 24));
    assert.ok(road > 0.35, `only ${(100 * road).toFixed(1)} % of the lower view is road`);
    const hud = hudShares(game);
    assert.ok(hud.label > 0.02 && hud.coins > 0.003, `no level label or coin count: ${JSON.stringify(hud)}`);
    // The title shows the coins to spend in the same corner, but no level label: that probe tells
    // the two apart.
    const none = hudShares(title);
    assert.ok(none.label < 0.002, `the title has the game's level label: ${JSON.stringify(none)}`);
  });

  test('a drag to the left moves the runner left', async () => {
    const left = await drag(page, [0.8, 0.75], [0.2, 0.75]);
    assert.ok(left.x < right.x - 1, `a drag to the left moved it left: x ${right.x} -> ${left.x}`);
    assert.ok(left.z > right.z, 'it kept running');
  });

  test('a hidden page pauses and writes the save; shown again it resumes with no black frame', async () => {
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    // The phone may end a hidden page: the save must be there as soon as it hides.
    await page.evaluate(() => localStorage.removeItem('tressrun/save'));
    await hide(true);
    const paused = await snapshot();
    const saved = await page.evaluate(() => localStorage.getItem('tressrun/save'));
    assert.match(saved ?? '', /^# tressrun save v1\n[^]*# end\n$/);  // nothing saved yet at level 1
    await page.waitForTimeout(600);
    const still = await snapshot();
    assert.equal(still.step, paused.step, 'no steps while the page is hidden');
    await hide(false);
    const back = await canvasPicture(page);
    const black = share(back, [0, 0, 1, 1], (c) => c.every((v) => v < 16));
    assert.ok(black < 0.01, `${(100 * black).toFixed(1)} % of the first frame back is black`);
    await page.waitForFunction((step) => window.tressrunSnapshot().step > step, still.step, {timeout: 10_000});
  });

  test('leaving the page writes the save', async () => {
    const p = await openGame({viewport: {width: 360, height: 640}, hasTouch: true},
      {setup: `if (!localStorage.getItem('seeded')) { localStorage.setItem('seeded', 1);
        localStorage.setItem('tressrun/save', '# tressrun save v1\\nIndLevel 5\\nMoney 9\\n# end\\n'); }`});
    await p.evaluate(() => localStorage.removeItem('tressrun/save'));
    await p.goto('about:blank');  // pagehide
    const back = await p.context().newPage();
    await back.goto(server.url + 'manifest.webmanifest');
    const saved = await back.evaluate(() => localStorage.getItem('tressrun/save'));
    await p.context().close();
    assert.match(saved ?? '', /IndLevel 5\nMoney 9\n/);
  });

  test('progress is read from local storage, and a damaged save is set aside', async () => {
    const save = '# tressrun save v1\nIndLevel 2\nMoney 7\n# end\n';
    const saved = await openGame({viewport: {width: 360, height: 640}, hasTouch: true},
      {setup: `localStorage.setItem('tressrun/save', ${JSON.stringify(save)})`});
    await saved.touchscreen.tap(180, 640 * startButton[1]);
    await saved.waitForFunction(() => window.tressrunSnapshot()?.scene === 'game', null, {timeout: 20_000});
    const s = await snapshot(saved);
    assert.equal(s.level, 2);
    assert.equal(s.money, 7);
    assert.equal(s.level_label, 'Level 3');
    await saved.context().close();

    const damaged = await openGame({viewport: {width: 360, height: 640}, hasTouch: true},
      {setup: `localStorage.setItem('tressrun/save', 'IndLevel lots')`});
    const kept = await damaged.evaluate(() => [localStorage.getItem('tressrun/save'),
      localStorage.getItem('tressrun/save.damaged')]);
    await damaged.context().close();
    assert.deepEqual(kept, ['IndLevel lots', 'IndLevel lots']);
  });

  test('the first tap starts the sound, which a hidden page holds', async () => {
    const p = await openGame({viewport: {width: 360, height: 640}, hasTouch: true});
    // Whether a page may sound before a tap is the browser's call (usually not, but a headless
    // one sometimes allows it); after one it must. Count what the mixer hands the browser.
    const before = await p.evaluate(() => {
      const audio = Module.tressrunAudio;
      window.loudest = 0;
      const render = audio.node.onaudioprocess;
      audio.node.onaudioprocess = (event) => {
        render(event);
        for (const v of event.outputBuffer.getChannelData(0)) window.loudest = Math.max(window.loudest, Math.abs(v));
      };
      return audio.context.state;
    });
    assert.ok(['suspended', 'running'].includes(before), `the audio context is ${before}`);
    await p.touchscreen.tap(180, 320);
    await p.waitForFunction(() => Module.tressrunAudio.context.state === 'running' && window.loudest > 0.01,
      null, {timeout: 10_000});
    const loudest = await p.evaluate(() => window.loudest);
    assert.ok(loudest <= 1, `samples stay within [-1, 1]: ${loudest}`);
    await p.evaluate(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await p.waitForFunction(() => Module.tressrunAudio.context.state === 'suspended', null, {timeout: 10_000});
    await p.context().close();
  });

  test('nothing went wrong on the phone\'s page', () => {
    assert.deepEqual(pageErrors, []);
  });
});
