// Offline play: every file of the page is kept in the cache. The network comes first, so that a
// new build is picked up as soon as it is served; without a network the cached copy answers.
'use strict';
var CACHE = 'strikeline-v1';
var FILES = ['./', 'index.html', 'strikeline.js', 'strikeline.wasm', 'strikeline.data', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; }).map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      var key = new URL(request.url);
      key.search = '';              // ?args=... and the like are the same file
      caches.open(CACHE).then(function (cache) { cache.put(key.href, copy); });
    }
    return response;
  }).catch(function () {
    var key = new URL(request.url);
    key.search = '';
    return caches.match(key.href).then(function (hit) { return hit || caches.match('index.html'); });
  }));
});
