// A phone's system kills a browser without warning: no unload, no chance to
// save. The whole browser is killed (SIGKILL) mid-level, started again on
// the same profile, and every value the game had committed is still there.
import assert from 'node:assert/strict';
import { promises as fs, readFileSync } from 'node:fs';

import { cases, host, openGame, scene, scratch, startOwnChromium, store, until } from './harness.mjs';

const script = readFileSync(new URL('./next_level.script', import.meta.url), 'utf8');
const site = await host(undefined, { '/test/next_level.script': script });
const profile = await scratch('profile');

await cases([
  ['killed mid-level 2, started again: level 1 won and everything else committed is kept', async () => {
    let chromium = await startOwnChromium(profile);
    let page = await chromium.browser.contexts()[0].newPage();
    const lines = await openGame(page, site.url + '?level=1&seed=1&script=/test/next_level.script');
    // Level 1 won (level 2 unlocked), then the script's last 6 s: level 2
    // opened by NextLevel and its ball launched.
    await until('level 1 won', async () => (await store(page))['2'] !== undefined, 150)
      .catch((error) => assert.fail(`${error.message}\n${lines.join('\n')}`));
    await page.waitForTimeout(8000);
    assert.equal(await scene(page), 'Game');
    // What the game saved, once the browser's storage holds it (the copy
    // to IndexedDB follows each save by a few milliseconds).
    await page.evaluate(() => window.brickbreaker.synced());
    const committed = await store(page);
    assert.equal(Number(committed.CurrentLevel), 2, JSON.stringify(committed));
    assert.ok(Number(committed['1']) >= 2, JSON.stringify(committed));
    await chromium.kill();

    chromium = await startOwnChromium(profile);
    page = await chromium.browser.contexts()[0].newPage();
    await openGame(page, site.url);
    const after = await store(page);
    for (const [key, value] of Object.entries(committed))
      assert.deepEqual(after[key], value, `"${key}" after the kill: ${JSON.stringify(after)}`);
    await chromium.kill();
  }],
]);

await site.close();
// A helper process of the killed browser may still be letting go of its files.
await fs.rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
