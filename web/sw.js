'use strict';
// Keeps the page, its module and the restore model for offline use. The
// build names each cache by a digest of what it holds: a new build replaces
// the page's files, and the model is fetched again only when it changed.
const PAGE_CACHE = 'zelt-page-@ZELT_PAGE_VERSION@';
const MODEL_CACHE = 'zelt-model-@ZELT_MODEL_VERSION@';
const PAGE_FILES = ['./', 'index.html', 'style.css', 'app.js', 'editor.js', 'module_text.js',
                    'restorer.js', 'zelt.js', 'zelt.wasm', 'ZELT.INI', 'zelt.svg'];
const MODEL = 'restore.model.gz';

self.addEventListener('install', (event) => {
  // The model is not fetched here: the page fetches it once, through fetch below.
  event.waitUntil(caches.open(PAGE_CACHE).then((c) => c.addAll(PAGE_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('zelt-') && name !== PAGE_CACHE && name !== MODEL_CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const model = url.pathname.endsWith('/' + MODEL);
  event.respondWith((async () => {
    const cache = await caches.open(model ? MODEL_CACHE : PAGE_CACHE);
    const kept = await cache.match(event.request, {ignoreSearch: true});
    if (kept) return kept;
    const response = await fetch(event.request);
    if (model && response.ok) event.waitUntil(cache.put(event.request, response.clone()));
    return response;
  })());
});
