// The web build as a phone player meets it: headless Chromium with touch opens the page from
// 127.0.0.1, waits for the title, taps START, taps and drags on the game view, and reads the
// game's state (the trace fields, through window.tressrunSnapshot) and a screenshot of the
// canvas. Run by tools/web-test.sh after tools/web-build.sh.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {decodePng, near, share} from './png.mjs';
import {serve} from './server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.TRESSRUN_WEB_DIR ?? path.join(here, '..', '..', 'build-web');

// Chromium from $TRESSRUN_CHROMIUM, else the first chromium on PATH.
function findChromium() {
  if (process.env.TRESSRUN_CHROMIUM) return process.env.TRESSRUN_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (tools/web-test.sh installs Debian\'s), or set TRESSRUN_CHROMIUM');
}

// The road's colour of each colour theme (the game's theme table), in bytes.
const roadColours = [[0, 255, 79], [0, 173, 255], [0, 255, 166]];
// The start button's centre: in the middle, 13 % up the view.
const startButton = [0.5, 1 - 0.13];

let server, browser, page, canvasBox;
const pageErrors = [];

async function snapshot(p = page) {
  return p.evaluate(() => window.tressrunSnapshot());
}

// `watch`: the page's errors are collected (the game logs warnings as console errors).
async function openGame(contextOptions, {setup, watch = false} = {}) {
  const context = await browser.newContext(contextOptions);
  if (setup) await context.addInitScript(setup);
  const p = await context.newPage();
  if (watch) {
    p.on('pageerror', (e) => pageErrors.push(e.message));
    p.on('console', (m) => {
      // The only file the page may miss is the favicon the browser asks for by itself.
      if (m.type() === 'error' && !m.location().url.endsWith('/favicon.ico')) pageErrors.push(m.text());
    });
  }
  await p.goto(server.url);
  await p.waitForFunction(() => document.body.dataset.ready === 'true', null, {timeout: 60_000});
  return p;
}

// Touches through the browser's own input pipeline, at fractions of the canvas. One session
// per page: the browser tracks a touch within the session that started it.
const sessions = new WeakMap();
async function touch(p, type, fx, fy) {
  const box = p === page ? canvasBox : await p.locator('#canvas').boundingBox();
  const points = type === 'touchEnd' ? [] : [{x: box.x + box.width * fx, y: box.y + box.height * fy}];
  if (!sessions.has(p)) sessions.set(p, await p.context().newCDPSession(p));
  await sessions.get(p).send('Input.dispatchTouchEvent', {type, touchPoints: points});
}

// Each event waits for the page to take it, a frame or so: few moves keep a drag short even
// when software GL draws slowly. `pressed` runs once the finger is down, before it moves.
async function drag(p, [fx0, fy0], [fx1, fy1], {moves = 6, pressed} = {}) {
  await touch(p, 'touchStart', fx0, fy0);
  if (pressed) await pressed();
  for (let i = 1; i <= moves; ++i)
    await touch(p, 'touchMove', fx0 + ((fx1 - fx0) * i) / moves, fy0 + ((fy1 - fy0) * i) / moves);
  await p.waitForTimeout(200);
  const held = await snapshot(p);
  await touch(p, 'touchEnd');
  return held;
}

async function canvasPicture(p = page) {
  return decodePng(await p.locator('#canvas').screenshot());
}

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
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      // WebGL 2 without a GPU, and no calls to the outside from a closed network.
      args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic'],
    });
    page = await openGame({viewport: {width: 360, height: 640}, deviceScaleFactor: 2, hasTouch: true,
      isMobile: true}, {watch: true});
    canvasBox = await page.locator('#canvas').boundingBox();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('the page loads its data, hides the loading bar and shows the title', async () => {
    const s = await snapshot();
    assert.equal(s.scene, 'title');
    const loading = await page.evaluate(() => ({
      hidden: getComputedStyle(document.getElementById('loading')).display === 'none',
      fill: document.querySelector('#loading .fill').style.width,
    }));
    assert.deepEqual(loading, {hidden: true, fill: '100%'});
    title = await canvasPicture();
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

  test('the canvas fills a phone screen, is letter-boxed at 9:16 elsewhere and hears the mouse', async () => {
    assert.deepEqual(canvasBox, {x: 0, y: 0, width: 360, height: 640});
    const page_ = await page.evaluate(() => ({
      buffer: [document.getElementById('canvas').width, document.getElementById('canvas').height],
      scrolls: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
      zoom: document.querySelector('meta[name=viewport]').content.includes('user-scalable=no'),
    }));
    assert.deepEqual(page_, {buffer: [720, 1280], scrolls: false, touchAction: 'none', userSelect: 'none', zoom: true});

    // A desktop browser's wide window: bars left and right, the view centred; the mouse stands
    // in for a finger, so a click on START lands on the button inside the letter-box.
    const wide = await openGame({viewport: {width: 800, height: 600}});
    const box = await wide.locator('#canvas').boundingBox();
    const want = {x: (800 - 337.5) / 2, y: 0, width: 337.5, height: 600};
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
    const game = await canvasPicture();
    const road = share(game, [0.05, 0.55, 0.95, 1.0], near(roadColours[s.theme], 24));
    assert.ok(road > 0.35, `only ${(100 * road).toFixed(1)} % of the lower view is road`);
    const hud = hudShares(game);
    assert.ok(hud.label > 0.02 && hud.coins > 0.003, `no level label or coin count: ${JSON.stringify(hud)}`);
    // The same probes find no HUD on the title: they tell the two apart.
    const none = hudShares(title);
    assert.ok(none.label < 0.002 && none.coins < 0.001, `the title looks like the HUD: ${JSON.stringify(none)}`);
  });

  test('a drag to the left moves the runner left', async () => {
    const left = await drag(page, [0.8, 0.75], [0.2, 0.75]);
    assert.ok(left.x < right.x - 1, `a drag to the left moved it left: x ${right.x} -> ${left.x}`);
    assert.ok(left.z > right.z, 'it kept running');
  });

  test('a hidden page pauses the game and a shown one resumes it', async () => {
    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await hide(true);
    const paused = await snapshot();
    await page.waitForTimeout(600);
    const still = await snapshot();
    assert.equal(still.step, paused.step, 'no steps while the page is hidden');
    await hide(false);
    await page.waitForFunction((step) => window.tressrunSnapshot().step > step, still.step, {timeout: 10_000});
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
