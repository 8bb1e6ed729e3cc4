// Installable and offline: the page names its manifest and icons; after one visit its service
// worker holds every file of the build, checked against its content hash, so the next visit
// reaches the title and starts a level with the network off; and a new build served later
// replaces every cached file once the running page has all of its own, the old copy gone.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';

import {launch, openPage, phone, repo, site, snapshot, tap, waitForScene, waitForTitle} from './browser.mjs';
import {serve} from './server.mjs';

const start = [0.5, 1 - 0.13];

// The build a folder holds: its id and each file's hash, as its worker was written.
function buildOf(dir) {
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  return JSON.parse(text.match(/^const BUILD = (.*);$/m)[1]);
}

// Another build of the same game: every file changed in a way its reader ignores (a comment,
// a wasm custom section, bytes past the data's last file, a manifest field, a PNG's trailing
// bytes), then sealed again as the build does.
function newBuild(from) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tressrun-build-'));
  fs.cpSync(from, dir, {recursive: true});
  fs.appendFileSync(path.join(dir, 'tressrun.js'), '\n// the next build\n');
  const name = Buffer.from('tressrun-build');
  fs.appendFileSync(path.join(dir, 'tressrun.wasm'),
    Buffer.concat([Buffer.from([0, name.length + 2, name.length]), name, Buffer.from('2')]));
  fs.appendFileSync(path.join(dir, 'tressrun.data'), Buffer.from('next build'));
  const manifest = JSON.parse(fs.readFileSync(path.join(dir, 'manifest.webmanifest'), 'utf8'));
  fs.writeFileSync(path.join(dir, 'manifest.webmanifest'), JSON.stringify({...manifest, id: 'next'}));
  for (const icon of ['icon-192.png', 'icon-512.png']) fs.appendFileSync(path.join(dir, icon), '2');
  execFileSync('python3', [path.join(repo, 'tools', 'web_seal.py'), dir,
    path.join(repo, 'src', 'platform', 'backend', 'web', 'sw.js')]);
  return dir;
}

// What the page's origin keeps: each cache's entries as path -> SHA-256 of the body.
function cachedFiles(p) {
  return p.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const request of await cache.keys()) {
        const body = await (await cache.match(request)).arrayBuffer();
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
        const url = new URL(request.url);
        out[name][url.pathname.slice(1) + url.search] =
          Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return out;
  });
}

// The cache a build should leave: each of its files under its hash.
function expectedCache(build) {
  const files = {};
  for (const [name, hash] of Object.entries(build.files)) files[`${name}?v=${hash}`] = hash;
  return {[`tressrun-${build.id}`]: files};
}

// Waits until the origin keeps exactly the caches named.
async function waitForCaches(p, names, timeout = 60_000) {
  const until = Date.now() + timeout;
  let kept;
  while (Date.now() < until) {
    kept = await p.evaluate(() => caches.keys());
    if (JSON.stringify(kept) === JSON.stringify(names)) return;
    await p.waitForTimeout(200);
  }
  const workers = await p.evaluate(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return ['installing', 'waiting', 'active'].map((k) => `${k}: ${r?.[k]?.state ?? '-'}`).join(', ');
  });
  assert.fail(`the caches are ${kept}, not ${names} (workers ${workers})`);
}

function setHidden(p, hidden) {
  return p.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function sha256(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

describe('installable and offline', () => {
  let server, browser, context, next;
  const first = buildOf(site);

  before(async () => {
    server = await serve(site);
    browser = await launch();
    context = await browser.newContext(phone(360, 640, 2));
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (next) fs.rmSync(next, {recursive: true, force: true});
  });

  test('the build\'s worker names each file by the hash of what is served', () => {
    for (const [name, hash] of Object.entries(first.files)) assert.equal(hash, sha256(path.join(site, name)), name);
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'portrait');
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    assert.deepEqual(manifest.icons.map((i) => i.sizes), ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(site, icon.src));
      const size = Number(icon.sizes.split('x')[0]);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [size, size], icon.src);
    }
  });

  test('the second visit reaches the title and starts a level with the network off', async (t) => {
    const loaded = Date.now();
    const p = await openPage(browser, server.url, null, {context});
    t.diagnostic(`first visit: title after ${Date.now() - loaded} ms`);
    await p.evaluate(() => navigator.serviceWorker.ready);
    await waitForCaches(p, [`tressrun-${first.id}`]);
    assert.deepEqual(await cachedFiles(p), expectedCache(first));

    await context.setOffline(true);
    const offline = Date.now();
    await p.reload();
    await waitForTitle(p);
    t.diagnostic(`offline visit: title after ${Date.now() - offline} ms`);
    assert.equal(await p.evaluate(() => navigator.onLine), false);
    assert.ok(await p.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the worker');
    await tap(p, ...start);
    await waitForScene(p, 'game');
    assert.equal((await snapshot(p)).level_label, 'Level 1');
    await p.close();
  });

  test('a new build served later replaces every cached file, the running page untouched', async () => {
    next = newBuild(site);
    const second = buildOf(next);
    for (const name of Object.keys(first.files))
      assert.notEqual(second.files[name], first.files[name], `${name} is the same in both builds`);
    server.serveFrom(next);
    await context.setOffline(false);

    // This visit still runs the first build (its worker answers), while the second installs;
    // once this page has all its files the second takes over and the first copy goes. Software
    // GL drawing without a pause starves the worker's update here, so the page rests hidden
    // meanwhile (a phone's GPU leaves the time between frames).
    const p = await openPage(browser, server.url, null, {context});
    assert.equal(await p.evaluate(() => window.tressrunBuild.files['tressrun.js']), first.files['tressrun.js']);
    await setHidden(p, true);
    await waitForCaches(p, [`tressrun-${second.id}`]);
    assert.deepEqual(await cachedFiles(p), expectedCache(second));
    await setHidden(p, false);
    await tap(p, ...start);
    await waitForScene(p, 'game');

    // The next visit, offline again, is the second build throughout.
    await context.setOffline(true);
    const q = await openPage(browser, server.url, null, {context});
    assert.equal(await q.evaluate(() => window.tressrunBuild.files['tressrun.js']), second.files['tressrun.js']);
    const script = await q.evaluate(() => document.querySelector('script[src^="tressrun.js"]').src);
    assert.ok(script.endsWith(`tressrun.js?v=${second.files['tressrun.js']}`), script);
    await context.setOffline(false);
  });
});
