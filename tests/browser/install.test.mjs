// Installable as a phone's app: Chromium finds nothing missing for "Add to
// Home Screen", the manifest opens it full screen and upright in the game's
// colours, and its icons are the game's art at the sizes they claim (the
// maskable one without a see-through corner).
import assert from 'node:assert/strict';

import { promises as fs } from 'node:fs';

import { cases, host, openGame, ownPhone, scratch, until } from './harness.mjs';

const site = await host();
const profile = await scratch('install');
const context = await ownPhone(profile);
const page = await context.newPage();
const cdp = await context.newCDPSession(page);

await cases([
  ['Chromium finds the page installable, its manifest without errors', async () => {
    await openGame(page, site.url);
    await until('the worker in charge', () => page.evaluate(() => navigator.serviceWorker.controller !== null), 20);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const { url, errors, data } = await cdp.send('Page.getAppManifest');
    assert.equal(url, site.url + 'manifest.webmanifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'portrait');
    assert.equal(manifest.start_url, './');
    assert.ok(manifest.short_name.length <= 12, 'a short name a home screen shows whole');
  }],

  // icon | size | purpose
  ...[['icons/icon-192.png', 192, 'any'], ['icons/icon-512.png', 512, 'any'], ['icons/icon-maskable-512.png', 512, 'maskable']]
    .map(([src, size, purpose]) => [`${src}: ${size} pixels square, for ${purpose}`, async () => {
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      const entry = manifest.icons.find((icon) => icon.src === src);
      assert.deepEqual(entry, { src, sizes: `${size}x${size}`, type: 'image/png', purpose });
      const seen = await page.evaluate(async (address) => {
        const image = new Image();
        image.src = address;
        await image.decode();
        const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
        const g = canvas.getContext('2d');
        g.drawImage(image, 0, 0);
        const alpha = (x, y) => g.getImageData(x, y, 1, 1).data[3];
        return { width: image.naturalWidth, height: image.naturalHeight, corner: alpha(0, 0), middle: alpha(image.naturalWidth / 2, image.naturalHeight / 2) };
      }, src);
      assert.deepEqual(seen, { width: size, height: size, corner: purpose === 'maskable' ? 255 : 0, middle: 255 });
    }]),
]);

await context.close();
await site.close();
await fs.rm(profile, { recursive: true, force: true });
