// The small page's service worker: it only has to exist and control the
// page, so that reminders take a phone browser's way (through it).
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
