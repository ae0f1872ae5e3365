#include "services/analytics_manager.h"

engine::Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::awake() {
  if (Instance && Instance.get() != this) {
    gameObject().destroy();
    return;
  }
  Instance = self();
  rt().keepAcrossScenes(gameObject());
}

void AnalyticsManager::LevelUp(int level) {
  if (engine::Analytics* sdk = rt().services().appAnalytics.get())
    sdk->send("level_up", {{"level", level}});
}

void AnalyticsManager::VideoReward() {
  if (engine::Analytics* sdk = rt().services().appAnalytics.get()) sdk->send("VideoReward", {});
}
