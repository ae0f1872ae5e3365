/*
 * Closes full-screen ad views with a tap spread over two steps: one call sends the press, the next
 * sends the release and returns.
 */
#include "platform/ads/ad_viewer.h"

#include "platform/ads/local_ad_network.h"

namespace platform {

void AdViewer::beforeStep(engine::InputPort& in) {
  const engine::Vec2 size = in.screenSize();
  // The layout measures y from the top, so it is flipped here: a centre at 0.06375 becomes 0.93625
  // of the height.
  const engine::Vec2 close{(ad_layout::kClose.x + ad_layout::kClose.w / 2) * size.x,
                           (1 - (ad_layout::kClose.y + ad_layout::kClose.h / 2)) * size.y};
  if (pressing_) {
    in.up(close);
    pressing_ = false;
    return;
  }
  const AdView& view = ads_.view();
  if (view.screen == AdView::Screen::None) {
    since_ = -1;
    return;
  }
  const bool video = view.screen == AdView::Screen::RewardedVideo;
  if (video && !view.watched) return; // watched to its end
  if (since_ < 0) since_ = rt_.realTime();
  if (rt_.realTime() - since_ < (video ? kAfterVideoSeconds : kLookSeconds)) return;
  in.down(close);
  pressing_ = true;
  since_ = -1;
}

} // namespace platform
