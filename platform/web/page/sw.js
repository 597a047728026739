// Keeps the game and every asset of one build for offline play. A build's files live in a cache
// of their own, filled whole before this worker takes over; pages keep the worker (and so the
// build) they started with until they are closed, so old and new files never mix.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'vellomar-' + VERSION;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('vellomar-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(CACHE)
    .then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((r) => r || fetch(e.request)));
});
