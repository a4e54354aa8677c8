// The service worker: the page and every file it has loaded stay in one cache per version of the
// site, so the game starts and plays with the network off. The page itself is asked of the network
// first (a new version shows on the next visit; a network that keeps it waiting gets the kept page
// after a moment), the other files, named after their contents, of the cache first. A new version keeps the files it shares with the old one and drops the rest.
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

// A network that does not answer (a weak signal, a hotspot without a line) gets this long before
// the kept page is shown instead; its answer, when it comes, is kept for the next visit.
const NETWORK_GRACE_MS = 250;

function fromNetworkFirst(event) {
  const network = fetch(event.request);
  // Copied before the page reads it, and stored without holding the page up.
  event.waitUntil(network.then((response) => {
    if (!response.ok) return undefined;
    const copy = response.clone();
    return caches.open(CACHE).then((cache) => cache.put('./', copy));
  }).catch(() => {}));
  const kept = caches.open(CACHE).then((cache) => cache.match('./'));
  return new Promise((resolve, reject) => {
    let answered = false;
    const answer = (response) => {
      if (answered) return;
      answered = true;
      clearTimeout(timer);
      resolve(response);
    };
    const keptOr = (fallBack) => kept.then((response) => {
      if (response) answer(response);
      else fallBack();
    }, fallBack);
    const timer = setTimeout(() => keptOr(() => {}), NETWORK_GRACE_MS);
    network.then(answer, (err) => keptOr(() => {
      if (!answered) reject(err);
    }));
  });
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
    event.respondWith(fromNetworkFirst(event));
  } else if (FILES.has(file)) {
    event.respondWith(fromCacheFirst(request, file));
  }
});
