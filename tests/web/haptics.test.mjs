// Vibrations as a phone player feels them, with navigator.vibrate spied on: level 1 run hands
// off knocks a stickman down and has the hair cut before it is lost; the retry, played by the
// game's bot, ends with the boss landing. Each of the three events buzzes for its own length,
// and with BUZZ switched off on the title the run hands off buzzes not once.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {launch, openPage, phone, site, snapshot, tap, waitForScene} from './browser.mjs';
import {serve} from './server.mjs';

// Every call to navigator.vibrate is kept, whether or not the device could buzz.
const spy = `
  window.buzzes = [];
  Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true,
    value: function (pattern) { window.buzzes.push(pattern); return true; }});
  if (!localStorage.getItem('tressrun/save'))
    localStorage.setItem('tressrun/save', '# tressrun save v1\\nIndLevel 0\\n# end\\n');`;

// The buttons as shares of a 360 x 640 view (no insets): START in the middle 13 % up, BUZZ on
// the right of the switches' row 25.5 % up, RETRY 200 of 1280 below the middle.
const start = [0.5, 1 - 0.13];
const buzzSwitch = [0.5 + 228 / 720, 1 - 0.255];
const retry = [0.5, 0.5 + 200 / 1280];

// Plays with `strategy` until `done(seen, snapshot)`; the events seen on the way.
async function playUntil(p, strategy, seen, done) {
  assert.equal(await p.evaluate((s) => window.tressrunAutoplay(s), strategy), true);
  for (let i = 0; i < 600; ++i) {
    const s = await snapshot(p);
    for (const e of s.events) seen.add(e.split(':')[0]);
    if (done(seen, s)) return;
    await p.waitForTimeout(200);
  }
  assert.fail(`${strategy} never got there: ${[...seen]}`);
}

// Hands off until the level is lost, then (`retry`) the bot plays the retry until the boss
// lands.
async function playLevel(p, {retry: again = true} = {}) {
  await tap(p, ...start);
  await waitForScene(p, 'game');
  const seen = new Set();
  await playUntil(p, 'straight', seen, (_, s) => s.lose);
  if (!again) return seen;
  await tap(p, ...retry);
  await p.waitForFunction(() => !window.tressrunSnapshot().lose);
  await playUntil(p, 'collect', seen, (e, s) => e.has('boss_land') || s.lose);
  return seen;
}

describe('vibrations', () => {
  let server, browser;

  before(async () => {
    server = await serve(site);
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('a cut, a knock-down and the boss landing each buzz', async () => {
    const p = await openPage(browser, server.url, phone(360, 640, 2), {setup: spy});
    const seen = await playLevel(p);
    const buzzes = await p.evaluate(() => window.buzzes);
    await p.context().close();
    for (const e of ['cut', 'stickman_down', 'boss_land']) assert.ok(seen.has(e), `no ${e} in the level: ${[...seen]}`);
    // 40 ms for a cut, 20 for a knock-down, 90 for the landing; nothing else buzzes.
    assert.deepEqual([...new Set(buzzes)].sort((a, b) => a - b), [20, 40, 90], `buzzes: ${buzzes}`);
  });

  // The landing goes through the same switch as the others (the game's own tests show it).
  test('with BUZZ off on the title a cut and a knock-down do not buzz', async () => {
    const p = await openPage(browser, server.url, phone(360, 640, 2), {setup: spy});
    await tap(p, ...buzzSwitch);
    await p.waitForFunction(() => /Haptics 0/.test(localStorage.getItem('tressrun/save')));
    const seen = await playLevel(p, {retry: false});
    const buzzes = await p.evaluate(() => window.buzzes);
    await p.context().close();
    for (const e of ['cut', 'stickman_down']) assert.ok(seen.has(e), `no ${e} in the level: ${[...seen]}`);
    assert.deepEqual(buzzes, []);
  });
});
