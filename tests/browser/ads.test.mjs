// The local ad network's screens in the page, as in the window: the banner
// under the game from the start, a touch on it opens the banner's page over
// everything and a touch on its close gives the game back; the rewarded
// video plays to its end in the page, its close then pays the reward.
import assert from 'node:assert/strict';

import { Finger, cases, host, hook, launch, listen, openGame, phone, phones, screenshot, until } from './harness.mjs';

const server = await host();
const browser = await launch();
const ad = (page) => hook(page, 'ad');

await cases([
  ['the banner shows under the game, its page opens and closes by touch', async () => {
    const context = await phone(browser, phones.small);
    const page = await context.newPage();
    const lines = listen(page);
    await openGame(page, `${server.url}?ads=fill=1,delay=0.2`, lines);
    const banner = await until('the banner', async () => ((await ad(page)) || {}).banner && ad(page));
    assert.equal(banner.screen, 'None');
    await page.waitForTimeout(300);
    await screenshot(page, 'ads-banner');
    const finger = await Finger.on(page);
    await finger.tap(banner.bannerAt.x, banner.bannerAt.y);
    const opened = await until('the banner page', async () => {
      const a = await ad(page);
      return a && a.screen === 'BannerPage' && a;
    });
    assert.equal(opened.banner, false, 'no banner strip over a full-screen view');
    await page.waitForTimeout(300);
    await screenshot(page, 'ads-banner-page');
    await finger.tap(opened.close.x, opened.close.y);
    await until('the game back', async () => ((await ad(page)) || {}).screen === 'None');
    await page.waitForTimeout(300);
    await screenshot(page, 'ads-closed');
    await context.close();
  }],
  ['the rewarded video plays to its end and its close by touch pays the continue', async () => {
    const context = await phone(browser, phones.large);
    const page = await context.newPage();
    const lines = listen(page);
    // Lost at once: the paddle leaves the ball's way (an interstitial the
    // loss may show first is closed by touch too).
    const script = ['wait 2.5', 'tap 0.5 0.6', 'drag 0.5 0.85 0.02 0.85 0.3', 'wait 6',
      'expect shown LosePopup', 'wait 1', 'press ShowRewarded'].join('\n');
    const own = await host(undefined, { '/lose.script': script });
    await openGame(page, `${own.url}?level=1&seed=1&ads=fill=1,delay=0.2&script=/lose.script`, lines);
    const video = await until('the video', async () => {
      const a = await ad(page);
      if (a && a.screen === 'Interstitial') await (await Finger.on(page)).tap(a.close.x, a.close.y);
      return a && a.screen === 'RewardedVideo' && a;
    }, 60).catch(async (e) => { throw new Error(`${e.message}\n${lines.join("\n")}`); });
    await page.waitForTimeout(1000);
    await screenshot(page, 'ads-video');
    const finger = await Finger.on(page);
    // Its end: the close is the video's only way out and pays the reward.
    await until('the video watched', () => page.evaluate(() => window.brickbreaker.shown('RewardEarned')) , 1)
      .then(() => assert.fail('rewarded before the video ended'), () => {});
    await page.waitForTimeout(6000);
    await screenshot(page, 'ads-video-watched');
    await finger.tap(video.close.x, video.close.y);
    await until('the game back', async () => ((await ad(page)) || {}).screen === 'None');
    await until('the reward', () => page.evaluate(() => window.brickbreaker.shown('RewardEarned')), 10);
    await screenshot(page, 'ads-rewarded');
    await own.close();
    await context.close();
  }],
  ['?ads=off: no banner, nothing of the network', async () => {
    const context = await phone(browser, phones.small);
    const page = await context.newPage();
    await openGame(page, `${server.url}?ads=off`);
    await page.waitForTimeout(1500);
    const a = await ad(page);
    assert.equal(a.banner, false);
    assert.equal(a.screen, 'None');
    await context.close();
  }],
]);
await browser.close();
await server.close();
