/*
 * Keeps a single sender alive across scenes and passes its events through send, which looks the
 * SDK up again at each call.
 */
#include "services/analytics_manager.h"

#include <utility>

engine::Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::awake() {
  // The sender already in Instance stays, so references to it hold when a scene brings a second
  // one; the newcomer destroys its own object.
  if (Instance && Instance.get() != this) {
    gameObject().destroy();
    return;
  }
  Instance = self();
  rt().keepAcrossScenes(gameObject());
}

void AnalyticsManager::start() { send(kLoginEvent); }

void AnalyticsManager::LevelUp(int level) {
  send(kLevelUpEvent, {{std::string(kLevelParameter), std::int64_t{level}}});
}

void AnalyticsManager::VideoReward() { send("VideoReward"); }

void AnalyticsManager::AdClicked() { send("AdClicked"); }

void AnalyticsManager::AdBannerClicked() { send("AdBannerClicked"); }

void AnalyticsManager::DailyRewarded(std::string day) {
  send("DailyRewarded", {{"Day", std::move(day)}});
}

void AnalyticsManager::send(std::string_view event, const engine::AnalyticsParams& params) {
  if (engine::Analytics* sdk = rt().services().appAnalytics.get()) sdk->send(event, params);
}
