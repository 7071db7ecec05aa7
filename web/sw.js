// The page's service worker (web/pack.js fills in the version and the files):
// it keeps every file the game needs, so that the game starts and plays with
// no network after the first visit, and a start waits for no network at all:
// every file, the page too, comes from the kept copy. A new build comes with
// a new worker (the browser asks for sw.js at each start, past any cache): it
// keeps the new files, takes over, and the next start is the new build.
'use strict';
const VERSION = /*TETHER_VERSION*/"dev";
const KEEP = /*TETHER_KEEP*/[];
const CACHE = 'tether-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(KEEP)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tether-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const hashed = /\.[0-9a-f]{10,}\.[a-z]+$/;

self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  const url = new URL(req.url);
  if (hashed.test(url.pathname)) {
    // Never changes: the kept copy, else the network (and keep it).
    event.respondWith(caches.match(req, { ignoreSearch: true }).then((hit) => hit || fetch(req).then((res) => {
      if (res.ok) { const copy = res.clone(); caches.open(CACHE).then((c) => c.put(req, copy)); }
      return res;
    })));
    return;
  }
  // The page and its manifest: this build's kept copy, else the network's.
  event.respondWith(caches.open(CACHE).then((c) => c.match(req, { ignoreSearch: true })
    .then((hit) => hit || (req.mode === 'navigate' ? c.match('index.html') : undefined)))
    .then((hit) => hit || fetch(req).then((res) => {
      if (res.ok && (req.mode === 'navigate' || KEEP.includes(url.pathname.split('/').pop()))) {
        const copy = res.clone();
        caches.open(CACHE).then((c) => c.put(req, copy));
      }
      return res;
    }))
    .catch(() => Response.error()));
});
