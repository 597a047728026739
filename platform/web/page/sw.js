// Keeps the game and every asset of one build for offline play, in a cache of the build's own.
//
// The player comes first: what a page fetches through this worker is kept as it passes, and the
// rest of the build is fetched only once the page says the files its player waits for are in, one
// file at a time in the list's order (the page, the program, then the story's), pausing while the
// page fetches. What the page fetched before this worker took it over is taken from the browser's
// own cache where it still is, so no file crosses the network twice. Each file is kept only when
// its size and SHA-256 are the list's; a copy found missing or short is filled again on the next
// visit. Pages hear how far the copy is ({type: 'offline', state, have, total, reason}).
//
// A new build is taken whole: while a page of the old one is open, the new worker fills its own
// cache in full before it waits to take over, so old and new files never mix.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;  // [address beside this worker, size in bytes, SHA-256 in hex]
const CACHE = 'vellomar-' + VERSION;
const BASE = new URL('./', self.location.href).href;
const LISTED = new Map(FILES.map((f) => [new URL(f[0], BASE).href, { size: f[1], hash: f[2] }]));

const pages = new Map();  // client id -> {busy: its fetches under way, ready: its player's files are in}
let passing = 0;          // page fetches through this worker whose bodies are still coming
let waiters = [];
let filling = null;
let whole = false;        // this worker found its cache whole (and so only counts it next time)
let failedFor = new Set();  // the pages a fill failed for: tried again on their next visit, not before
let status = { state: 'filling', have: 0, total: FILES.length, reason: '' };

function keyOf(url) {
  const u = new URL(url);
  u.search = '';
  u.hash = '';
  return u.href;
}

function hex(buf) {
  return Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Why these bytes are not the listed file, or '' when they are.
async function problem(bytes, entry) {
  if (bytes.byteLength !== entry.size) return 'it came with ' + bytes.byteLength + ' of its ' + entry.size + ' bytes';
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== entry.hash) return 'it came damaged';
  return '';
}

function storageReason(err) {
  return err && err.name === 'QuotaExceededError' ? 'the browser\'s storage is full' : 'it cannot be stored: ' + err;
}

// Keeps a fetched response when it is the listed file; resolves to '' or why not.
async function keep(cache, key, response) {
  const entry = LISTED.get(key);
  const bytes = await response.arrayBuffer();
  const bad = await problem(bytes, entry);
  if (bad) return bad;
  try {
    await cache.put(key, new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } }));
  } catch (err) {
    return storageReason(err);
  }
  return '';
}

function name(key) {
  return '\'' + decodeURIComponent(key.slice(BASE.length) || 'index.html') + '\'';
}

// To every page, or to those of `audience` (client ids).
async function tell(msg, audience) {
  const all = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  all.filter((c) => !audience || audience.has(c.id)).forEach((c) => c.postMessage(msg));
}

// A fill tells the pages it was started for (one that came later gets a fill of its own). An
// install's fill keeps quiet: the pages are the old build's, whose copy is what they show.
let audience = new Set();
function report(next, own) {
  status = Object.assign({}, status, next);
  return own ? Promise.resolve() : tell(Object.assign({ type: 'offline', version: VERSION }, status), audience);
}

function wake() {
  const w = waiters;
  waiters = [];
  w.forEach((f) => f());
}

// Resolves once the fill may fetch: a page's player has its files and nobody else fetches.
async function turn(own) {
  for (;;) {
    if (own) return;
    const open = new Set((await self.clients.matchAll({ type: 'window', includeUncontrolled: true })).map((c) => c.id));
    for (const id of pages.keys()) if (!open.has(id)) pages.delete(id);
    const list = Array.from(pages.values());
    if (passing === 0 && list.some((p) => p.ready) && list.every((p) => !p.busy)) return;
    // A page that closed says nothing: look again now and then.
    await new Promise((r) => {
      waiters.push(r);
      setTimeout(r, 2000);
    });
  }
}

// Fills what the cache lacks or holds short. `own`: an install's fill, which no page waits on.
async function fill(own) {
  audience = new Set(pages.keys());
  // Until this fill has looked, the last one's outcome is no news: the cache may have changed since.
  status = { state: 'filling', have: 0, total: FILES.length, reason: '' };
  const cache = await caches.open(CACHE);
  const good = new Set();
  const kept = await cache.keys();
  if (whole && kept.length === FILES.length) return report({ state: 'ready', have: FILES.length, reason: '' }, own).then(() => true);
  for (const req of kept) {
    const entry = LISTED.get(req.url);
    const r = entry && await cache.match(req);
    if (r && (await r.blob()).size === entry.size) good.add(req.url);
    else await cache.delete(req);
  }
  // A file listed twice (the page's address and index.html) is fetched once.
  const byHash = new Map();
  for (const key of good) byHash.set(LISTED.get(key).hash, key);
  let failure = '';
  await report({ state: good.size === FILES.length ? 'ready' : 'filling', have: good.size, reason: '' }, own);
  for (const key of LISTED.keys()) {
    if (good.has(key)) continue;
    await turn(own);
    if (await cache.match(key)) {  // a page's fetch kept it meanwhile
      good.add(key);
      continue;
    }
    const twin = byHash.get(LISTED.get(key).hash);
    const same = twin && await cache.match(twin);
    if (same) {
      try {
        await cache.put(key, same);
        good.add(key);
        continue;
      } catch (err) {
        // fetched below
      }
    }
    let bad = '';
    for (const mode of ['force-cache', 'reload']) {
      try {
        const r = await fetch(key, { cache: mode });
        bad = r.ok ? await keep(cache, key, r) : 'HTTP ' + r.status;
      } catch (err) {
        bad = 'the network failed (' + err.message + ')';
      }
      if (!bad) break;
    }
    if (bad) {
      failure = failure || name(key) + ' could not be kept: ' + bad;
      if (/storage is full/.test(bad)) break;
    } else {
      good.add(key);
      byHash.set(LISTED.get(key).hash, key);
    }
    await report({ have: good.size }, own);
  }
  // The cache may have been cleared under us while we filled it: count what it holds now.
  if (good.size === FILES.length && (await (await caches.open(CACHE)).keys()).length !== FILES.length) {
    return own ? false : fill(own);
  }
  whole = good.size === FILES.length;
  failedFor = whole || own ? new Set() : new Set(pages.keys());
  if (whole) await report({ state: 'ready', have: good.size, reason: '' }, own);
  else if (!again) await report({ state: 'failed', have: good.size, reason: failure || 'the copy is not whole' }, own);
  return good.size === FILES.length;
}

// A page that comes while a fill runs gets a fill of its own after it: what it sees is the copy
// as it stands at its visit.
let again = false;
function startFill(own) {
  if (!filling) {
    filling = fill(own).finally(() => {
      filling = null;
      if (again) {
        again = false;
        startFill(false);
      }
    });
  }
  return filling;
}

self.addEventListener('install', (e) => {
  // The first build a browser meets fills as the player goes; a newer one fills whole first.
  if (!self.registration.active) {
    e.waitUntil(self.skipWaiting());
    return;
  }
  e.waitUntil(startFill(true).then((whole) => {
    if (!whole) throw new Error(status.reason);
  }).catch((err) => {
    tell({ type: 'offline', version: VERSION, state: 'failed', have: status.have, total: FILES.length,
      reason: 'the new version could not be kept: ' + err.message });
    throw err;
  }));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('vellomar-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// A page says how it stands ({type: 'page', busy, ready}) or asks how the copy stands.
self.addEventListener('message', (e) => {
  const d = e.data || {};
  if (d.type !== 'page' || !e.source) return;
  pages.set(e.source.id, { busy: !!d.busy, ready: !!d.ready });
  wake();
  // A fill under way, or one that failed for this page, says how it stands; a new one (another
  // visit) looks at the copy afresh first.
  if (filling || failedFor.has(e.source.id)) {
    // A page the running fill was not started for hears from a fill of its own, not how that one
    // stands (its outcome may predate this visit: the caches cleared in between, say).
    if (filling && !audience.has(e.source.id)) again = true;
    else e.source.postMessage(Object.assign({ type: 'offline', version: VERSION }, status));
    if (filling) e.waitUntil(filling.then(() => filling));
    return;
  }
  e.waitUntil(startFill(false));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const key = keyOf(e.request.url);
  if (!LISTED.has(key)) return;  // not the build's (a test's script): the network as usual
  e.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(key);
    if (hit) return hit;
    ++passing;
    let r;
    try {
      r = await fetch(e.request);
    } catch (err) {
      --passing;
      wake();
      throw err;
    }
    if (!r.ok) {
      --passing;
      wake();
      return r;
    }
    e.waitUntil(keep(cache, key, r.clone()).finally(() => {
      --passing;
      wake();
    }));
    return r;
  })());
});
