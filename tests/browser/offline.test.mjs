// Installed and offline: after one visit the service worker keeps every file
// of the build, the game starts with the server gone, and a new build's
// worker replaces the old cache whole (its files served from then on).
import assert from 'node:assert/strict';
import { promises as fs } from 'node:fs';
import path from 'node:path';

import { cases, host, launch, openGame, phone, scratch, screenshot, site, until } from './harness.mjs';

// A copy of the build's site, which this test changes as a new build would.
const copy = await scratch('site');
const worker = await fs.readFile(path.join(site, 'sw.js'), 'utf8');
const kept = JSON.parse(/const FILES = (\[.*\]);/.exec(worker)[1].replace(/'/g, '"'));
for (const name of kept.filter((name) => name !== './')) {
  await fs.mkdir(path.dirname(path.join(copy, name)), { recursive: true });
  await fs.copyFile(path.join(site, name), path.join(copy, name));
}
await fs.writeFile(path.join(copy, 'sw.js'), worker);
const cacheName = /const CACHE = '([^']+)'/.exec(worker)[1];

const browser = await launch();
const context = await phone(browser);
const page = await context.newPage();
const caches = () => page.evaluate(async () => {
  const names = await caches.keys();
  return Promise.all(names.map(async (name) => [name, (await (await caches.open(name)).keys()).length]));
});

let server = await host(copy);
const port = server.server.address().port;

await cases([
  ['one visit keeps every file of the build under its version', async () => {
    assert.match(cacheName, /^brickbreaker-\d+\.\d+\.\d+-[0-9a-f]{12}$/);
    await openGame(page, server.url + '?level=1');
    await until('the worker in charge', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 20);
    assert.deepEqual(await caches(), [[cacheName, kept.length]]);
  }],

  ['with the server gone the game starts, whatever the query string', async () => {
    await server.close();
    await context.setOffline(true);
    await openGame(page, server.url + '?level=2');
    await page.waitForTimeout(1500);
    await screenshot(page, 'offline-412x915');
    await context.setOffline(false);
  }],

  ['a new build replaces the old cache whole', async () => {
    await fs.writeFile(path.join(copy, 'sw.js'), worker.replace(cacheName, 'brickbreaker-9.9.9-0123456789ab'));
    await fs.appendFile(path.join(copy, 'page.js'), '\nwindow.newBuild = true;\n');
    server = await host(copy, {}, port);
    await openGame(page, server.url);
    await until('only the new cache', async () => {
      const now = await caches();
      return now.length === 1 && now[0][0] === 'brickbreaker-9.9.9-0123456789ab' ? now : null;
    }, 30);
    await server.close();
    await context.setOffline(true);
    await openGame(page, server.url);
    assert.equal(await page.evaluate(() => window.newBuild), true, 'the new build\'s page, from the new cache');
  }],
]);

await browser.close();
await fs.rm(copy, { recursive: true, force: true });
