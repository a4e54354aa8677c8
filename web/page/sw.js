// The service worker: the page and every file it has loaded stay in one cache per version of the
// site, so the game starts and plays with the network off. The page itself is asked of the network
// first (a new version shows on the next visit), the other files, named after their contents, of
// the cache first. A new version keeps the files it shares with the old one and drops the rest.
'use strict';

const VERSION = {{version}};
const SHELL = {{shell}};
const FILES = new Set({{files}});
const CACHE = 'passant-' + VERSION;
const PREFIX = 'passant-';

function fileOf(url) {
  const u = new URL(url);
  const scope = new URL(self.registration.scope);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  return u.pathname.substring(scope.pathname.length);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Files of an earlier version that this one still names need not be downloaded again.
    for (const name of await caches.keys()) {
      if (name === CACHE || !name.startsWith(PREFIX)) continue;
      const old = await caches.open(name);
      for (const request of await old.keys()) {
        const file = fileOf(request.url);
        if (file && FILES.has(file) && !(await cache.match(request))) {
          const response = await old.match(request);
          if (response) await cache.put(request, response);
        }
      }
    }
    const missing = [];
    for (const url of SHELL) if (!(await cache.match(url))) missing.push(url);
    await cache.addAll(missing);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name !== CACHE && name.startsWith(PREFIX)) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page tells which files it fetched before this worker took over; they are kept too.
self.addEventListener('message', (event) => {
  const urls = event.data && Array.isArray(event.data.keep) ? event.data.keep : [];
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const url of urls) {
      const file = fileOf(new URL(url, self.registration.scope).href);
      if (!file || !FILES.has(file) || (await cache.match(url))) continue;
      try {
        await cache.add(url);
      } catch (err) {
        // Offline or refused: kept the next time it is fetched.
      }
    }
    if (event.source) event.source.postMessage({ kept: urls.length });
  })());
});

async function fromNetworkFirst(request) {
  const cache = await caches.open(CACHE);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put('./', response.clone());
    return response;
  } catch (err) {
    const cached = await cache.match('./');
    if (cached) return cached;
    throw err;
  }
}

async function fromCacheFirst(request, file) {
  const cache = await caches.open(CACHE);
  const cached = await cache.match(request);
  if (cached) return cached;
  const response = await fetch(request);
  if (response.ok && FILES.has(file)) await cache.put(request, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const file = fileOf(request.url);
  if (file === null) return;
  if (request.mode === 'navigate' || file === '' || file === 'index.html') {
    event.respondWith(fromNetworkFirst(request));
  } else if (FILES.has(file)) {
    event.respondWith(fromCacheFirst(request, file));
  }
});
