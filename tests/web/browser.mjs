// What every web test does with the page: Debian's Chromium, headless with software WebGL and
// no calls to the outside; a page opened and waited for until its title is up; touches through
// the browser's own input pipeline at fractions of the canvas; the game's state.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {chromium} from 'playwright-core';

import {decodePng} from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.join(here, '..', '..');
export const site = process.env.TRESSRUN_WEB_DIR ?? path.join(repo, 'build-web');
// Screenshots are kept here to be looked at.
export const shots = process.env.TRESSRUN_WEB_SHOTS ?? path.join(repo, 'build', 'web-test');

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

export function launch() {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // WebGL 2 without a GPU, and no calls to the outside from a closed network.
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic'],
  });
}

// A phone of `width` x `height` CSS pixels held upright.
export function phone(width, height, deviceScaleFactor = 3) {
  return {viewport: {width, height}, deviceScaleFactor, hasTouch: true, isMobile: true};
}

export async function snapshot(p) {
  return p.evaluate(() => window.tressrunSnapshot());
}

export function waitForTitle(p) {
  return p.waitForFunction(() => document.body.dataset.ready === 'true', null, {timeout: 60_000});
}

export function waitForScene(p, scene) {
  return p.waitForFunction((s) => window.tressrunSnapshot()?.scene === s, scene, {timeout: 20_000});
}

// `errors`: the page's errors go there (the game logs warnings as console errors).
// `insets`: the screen's safe-area insets in CSS pixels, {top, bottom, left, right}.
export async function openPage(browser, url, contextOptions, {setup, errors, insets, context} = {}) {
  const ctx = context ?? await browser.newContext(contextOptions);
  if (setup) await ctx.addInitScript(setup);
  const p = await ctx.newPage();
  if (errors) {
    p.on('pageerror', (e) => errors.push(e.message));
    p.on('console', (m) => {
      if (m.type() === 'error') errors.push(m.text());
    });
  }
  if (insets) {
    const cdp = await ctx.newCDPSession(p);
    await cdp.send('Emulation.setSafeAreaInsetsOverride',
      {insets: {top: 0, bottom: 0, left: 0, right: 0, ...insets}});
  }
  await p.goto(url);
  await waitForTitle(p);
  return p;
}

// Touches at fractions of the canvas. One session per page: the browser tracks a touch within
// the session that started it.
const sessions = new WeakMap();
export async function touch(p, type, fx, fy) {
  const box = await p.locator('#canvas').boundingBox();
  const points = type === 'touchEnd' ? [] : [{x: box.x + box.width * fx, y: box.y + box.height * fy}];
  if (!sessions.has(p)) sessions.set(p, await p.context().newCDPSession(p));
  await sessions.get(p).send('Input.dispatchTouchEvent', {type, touchPoints: points});
}

export async function tap(p, fx, fy) {
  await touch(p, 'touchStart', fx, fy);
  await touch(p, 'touchEnd');
}

// Each event waits for the page to take it, a frame or so: few moves keep a drag short even
// when software GL draws slowly. `pressed` runs once the finger is down, before it moves; the
// state is read while the finger is still down, `hold` ms after the last move.
export async function drag(p, [fx0, fy0], [fx1, fy1], {moves = 6, pressed, hold = 200} = {}) {
  await touch(p, 'touchStart', fx0, fy0);
  if (pressed) await pressed();
  for (let i = 1; i <= moves; ++i)
    await touch(p, 'touchMove', fx0 + ((fx1 - fx0) * i) / moves, fy0 + ((fy1 - fy0) * i) / moves);
  await p.waitForTimeout(hold);
  const held = await snapshot(p);
  await touch(p, 'touchEnd');
  return held;
}

export async function canvasPicture(p, file) {
  const png = await p.locator('#canvas').screenshot();
  if (file) {
    fs.mkdirSync(shots, {recursive: true});
    fs.writeFileSync(path.join(shots, file), png);
  }
  return decodePng(png);
}
