// The game on the screens players hold, each with its notch or status bar as safe-area insets:
// the view fills the screen (no black bars), the title's buttons and the HUD keep clear of the
// insets, the same drag (shares of the width, on the same stretch of road) steers the runner to
// the same x everywhere, and a phone held sideways shows the "turn your phone" card and pauses.
// The screenshots are kept in build/web-test/ to be looked at.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {canvasPicture, drag, launch, openPage, phone, shots, site, snapshot, tap, waitForScene}
  from './browser.mjs';
import {share} from './png.mjs';
import {serve} from './server.mjs';

// CSS pixels, the device's pixel ratio, and the safe-area insets it reports.
const screens = [
  {name: '360x640', width: 360, height: 640, scale: 3, insets: {}},
  {name: '390x844', width: 390, height: 844, scale: 3, insets: {top: 47, bottom: 34}},
  {name: '412x915', width: 412, height: 915, scale: 3, insets: {top: 32, bottom: 24}},
  {name: '768x1024', width: 768, height: 1024, scale: 2, insets: {top: 24, bottom: 20}},
];

// A point of the view as shares of the screen: `across` of the width, and `down` of a 9:16
// view's height below the centre. The view keeps the horizontal field of 9:16, so such a point
// looks at the same place on the road on every screen.
function onRoad(s, across, down) {
  const height9x16 = (s.width * 16) / 9;
  return [across, 0.5 + (down * height9x16) / s.height];
}

// The share of black in the outermost row or column of each side: a bar, even one device
// pixel wide, shows up as nearly all black.
function barShares(image) {
  const black = (c) => c.every((v) => v < 16);
  const row = 1 / image.height, col = 1 / image.width;
  return {
    top: share(image, [0, 0, 1, row], black),
    bottom: share(image, [0, 1 - row, 1, 1], black),
    left: share(image, [0, 0, col, 1], black),
    right: share(image, [1 - col, 0, 1, 1], black),
  };
}

// The share of near-white pixels (text) in a band of the picture given in CSS pixels from the
// top, across the whole width.
function whiteIn(image, s, y0, y1) {
  const white = (c) => c.every((v) => v >= 235);
  return share(image, [0, y0 / s.height, 1, y1 / s.height], white);
}

describe('the game on phones and tablets', () => {
  let server, browser;
  const errors = [];
  const steered = {};

  before(async () => {
    server = await serve(site);
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  for (const s of screens) {
    test(`${s.name}: filled edge to edge, the UI inside the safe area, and the drag`, async () => {
      const p = await openPage(browser, server.url, phone(s.width, s.height, s.scale),
        {insets: s.insets, errors});
      const top = s.insets.top ?? 0, bottom = s.insets.bottom ?? 0;

      const title = await canvasPicture(p, `title-${s.name}.png`);
      assert.deepEqual([title.width, title.height], [s.width * s.scale, s.height * s.scale]);
      const titleBars = barShares(title);
      assert.ok(Object.values(titleBars).every((v) => v < 0.01), `black bars on the title: ${JSON.stringify(titleBars)}`);

      // START: in the middle, 13 % up the safe area.
      const safeHeight = s.height - top - bottom;
      await tap(p, 0.5, (s.height - bottom - 0.13 * safeHeight) / s.height);
      await waitForScene(p, 'game');
      await p.waitForTimeout(300);
      const game = await canvasPicture(p, `game-${s.name}.png`);
      const gameBars = barShares(game);
      assert.ok(Object.values(gameBars).every((v) => v < 0.01), `black bars in the game: ${JSON.stringify(gameBars)}`);
      // The level label and the coin count sit just below the top inset, none of their white
      // in the inset itself.
      if (top > 0) {
        const inInset = whiteIn(game, s, 0, top);
        assert.ok(inInset < 0.001, `${(100 * inInset).toFixed(2)} % of the top inset is HUD text`);
      }
      const hud = whiteIn(game, s, top, top + 0.08 * s.width * 16 / 9);
      assert.ok(hud > 0.01, `no HUD text below the top inset: ${(100 * hud).toFixed(2)} %`);

      // The same drag on every screen: pressed at the centre of the road ahead, held until the
      // run starts, then 12 % of the width to the right.
      const from = onRoad(s, 0.5, 0.25), to = onRoad(s, 0.62, 0.25);
      const held = await drag(p, from, to, {
        pressed: () => p.waitForFunction(() => window.tressrunSnapshot().mode === 0, null, {timeout: 10_000}),
        hold: 800,
      });
      assert.equal(held.mode, 0, 'running');
      steered[s.name] = held.x;
      await p.context().close();
    });
  }

  test('the same drag steers the runner to the same x on every screen', (t) => {
    t.diagnostic(`runner x: ${JSON.stringify(steered)}`);
    const xs = Object.values(steered);
    assert.equal(xs.length, screens.length, `steered on ${Object.keys(steered)}`);
    assert.ok(xs[0] > 0.3 && xs[0] < 2.4, `the drag moved the runner to x ${xs[0]}, not part way right`);
    for (const [name, x] of Object.entries(steered))
      assert.ok(Math.abs(x - xs[0]) < 0.05, `${name}: x ${x}, against ${xs[0]} at ${screens[0].name}`);
  });

  test('a phone held sideways shows the card and waits; upright, the game goes on', async () => {
    const p = await openPage(browser, server.url, phone(390, 844));
    await tap(p, 0.5, 0.87);
    await waitForScene(p, 'game');
    await p.setViewportSize({width: 844, height: 390});
    await p.waitForFunction(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
    fs.writeFileSync(path.join(shots, 'sideways-844x390.png'), await p.screenshot());
    const paused = await snapshot(p);
    await p.waitForTimeout(600);
    assert.equal((await snapshot(p)).step, paused.step, 'no steps while sideways');
    await p.setViewportSize({width: 390, height: 844});
    await p.waitForFunction((step) => window.tressrunSnapshot().step > step, paused.step, {timeout: 10_000});
    const box = await p.locator('#canvas').boundingBox();
    assert.deepEqual(box, {x: 0, y: 0, width: 390, height: 844});
    await p.context().close();
  });

  test('nothing went wrong on the pages', () => {
    assert.deepEqual(errors, []);
  });
});
