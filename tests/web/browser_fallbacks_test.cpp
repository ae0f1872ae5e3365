// The browser's pieces where the browser's APIs are missing (node has no
// Web Locks, no Notifications, no Web Audio): each says so and the game
// goes on, never waiting for what will not come.
#include "platform/web/browser_audio.h"
#include "platform/web/browser_notification.h"
#include "platform/web/browser_tab_lock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::BrowserAudio;
using platform::BrowserNotification;
using platform::BrowserTabLock;

TEST(BrowserFallbacks, WithoutWebLocksTheGameIsPlayedWithoutALock) {
  BrowserTabLock::request("brickbreaker");
  EXPECT_EQ(BrowserTabLock::state(), BrowserTabLock::State::NoLocks); // at once
  BrowserTabLock::request("brickbreaker");                            // the page's one ask, kept
  EXPECT_EQ(BrowserTabLock::state(), BrowserTabLock::State::NoLocks);
}

TEST(BrowserFallbacks, WithoutNotificationsARemindersIsOnlyLogged) {
  EXPECT_EQ(BrowserNotification::permission(), BrowserNotification::Permission::Unsupported);
  BrowserNotification::askAtNextTouch(); // nothing to ask: no listener, no wait
  BrowserNotification display("icons/icon-192.png");
  EXPECT_FALSE(display.show({7, 0, "Lives are full", "Come back and play", {}, "bell"}));
}

TEST(BrowserFallbacks, WithoutWebAudioTheMixerStillFollowsTheGame) {
  auto audio = BrowserAudio::open();
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->running());
  audio->setPaused(true);
  audio->startMusic(engine::clips::MusicLoops[2]);
  EXPECT_EQ(audio->music(), engine::clips::MusicLoops[2]);
  // The effects are made a clip at a time, at the page's turns (here, by
  // hand: node's turns come only after the case), then the music asked for
  // meanwhile, a phrase at a time.
  int turns = 0;
  for (; !audio->clipsMade() && turns < 100; ++turns) audio->turn();
  EXPECT_GT(turns, 5);
  EXPECT_TRUE(audio->musicWaiting());
  int phrases = 0;
  for (; audio->musicWaiting() && phrases < 100; ++phrases) audio->turn();
  EXPECT_GT(phrases, 1);
  // What Web Audio would pull: the music, mixed at once.
  audio->pull(BrowserAudio::kBlock);
  int loudest = 0;
  for (int i = 0; i < BrowserAudio::kBlock; ++i)
    loudest = std::max(loudest, std::abs(static_cast<int>(audio->block()[i])));
  EXPECT_GT(loudest, 500);
  audio->pull(1 << 20); // more than the block holds: clamped, not overrun
  EXPECT_EQ(audio->blocksPulled(), 0);
}

} // namespace
