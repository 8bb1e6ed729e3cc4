// tressrun's offline copy. It keeps the files of one build, each checked against its content
// hash, in a cache named after the build, and answers this page's own requests from it. A new
// build's worker fills its own cache whole before it may take over, and then drops the old one,
// so a page never runs on a mix of two builds. It touches nothing but this site's own files.

// The build: its id and each file's SHA-256, written by the build.
const BUILD = null;
const CACHE = 'tressrun-' + BUILD.id;
const scope = new URL(self.registration.scope);

function url_of(name) {
  return new URL(name + '?v=' + BUILD.files[name], scope).href;
}

async function sha256(bytes) {
  const digest = await crypto.subtle.digest('SHA-256', bytes);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The file from the network, only if its content is the one `hash` names.
async function fetch_checked(request, hash) {
  const response = await fetch(request, {cache: 'no-store'});
  if (!response.ok) throw new Error(`${request.url || request}: ${response.status}`);
  const bytes = await response.arrayBuffer();
  const got = await sha256(bytes);
  if (got !== hash) throw new Error(`${request.url || request}: content ${got}, want ${hash}`);
  return new Response(bytes, {headers: {'Content-Type': response.headers.get('Content-Type') ?? ''}});
}

// Every file or none: a copy that could not be filled whole is dropped, and the worker with it.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const cache = await caches.open(CACHE);
      for (const name of Object.keys(BUILD.files)) {
        const request = new Request(new URL(name, scope).href);
        await cache.put(url_of(name), await fetch_checked(request, BUILD.files[name]));
      }
    } catch (e) {
      console.error('tressrun: the offline copy of build ' + BUILD.id + ' failed: ' + e.message);
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

// The page says when it has every file it needs; only then does a new build take over.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tressrun-') && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = url.pathname.slice(scope.pathname.length) || 'index.html';
  const hash = BUILD.files[name];
  if (!hash) return;  // not one of the build's files: the network as usual
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (request.mode === 'navigate') {
      // The page itself is this build's; should the copy be gone, the network's page names the
      // files of its own build.
      return (await cache.match(url_of(name))) ?? fetch(request);
    }
    // A file asked for without a hash (the manifest's icons) is this build's too.
    const wanted = url.searchParams.get('v') ?? hash;
    if (wanted === hash) {
      const kept = await cache.match(url_of(name));
      if (kept) return kept;
    }
    // Not in this build's copy (a page of another build): from the network, and only the
    // content the page asked for, never another build's file of that name.
    return fetch_checked(request, wanted);
  })());
});
