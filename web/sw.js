// The service worker: the game starts without a network once it has been
// played once, and the browser may install it as an app.
//
// The page itself (index.html, the manifest, the icon) is kept at install
// and asked of the network first on every visit, so a new build is seen as
// soon as there is one. The game's files have content-hashed names and never
// change: they are kept as the page loads them (the page names them once it
// has started, from the browser's cache) and served from here from then on.
// Each build has its own cache; the older ones are removed when it takes over.
'use strict';
var CACHE = 'savanna-rider-@VERSION@';
var SHELL = /*@SHELL_FILES@*/[];
var HASHED = /\.[0-9a-f]{12}\.[a-z]+$/;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(SHELL); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('savanna-rider-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page names the game files it started with: keep them (from the HTTP cache).
self.addEventListener('message', function (event) {
  var urls = event.data && event.data.type === 'keep' ? event.data.urls : null;
  if (!urls) return;
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(urls.map(function (url) {
      return cache.match(url).then(function (hit) { return hit || cache.add(url); });
    }));
  }));
});

function networkFirst(request) {
  return fetch(request).then(function (response) {
    if (response.ok && request.method === 'GET') {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request.mode === 'navigate' ? './' : request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true }).then(function (hit) {
      return hit || Response.error();
    });
  });
}

function cacheFirst(request) {
  return caches.match(request).then(function (hit) {
    return hit || fetch(request).then(function (response) {
      if (response.ok) {
        var copy = response.clone();
        caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
      }
      return response;
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(HASHED.test(new URL(request.url).pathname) ? cacheFirst(request) : networkFirst(request));
});
