// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the whole site, the engine and the fonts, so the page opens and converts offline. The
// build fills in the list of files and names the cache after their contents.
const CACHE = 'lumaret-@SITE_VERSION@';
const FILES = [
    './',
    '@SITE_FILES@',
];

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys()
            .then((keys) => Promise.all(keys.filter((k) => k.startsWith('lumaret-') && k !== CACHE).map((k) => caches.delete(k))))
            .then(() => self.clients.claim()));
});

// The cache first: every file of one build belongs with the others. Anything else goes to the
// network as usual.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(CACHE).then((cache) =>
            cache.match(request, { ignoreSearch: request.mode === 'navigate' }).then((hit) => hit || fetch(request))));
});
