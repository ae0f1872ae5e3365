#pragma once
// The sender of the app analytics events: one for the whole run, kept
// across scenes; a later one removes itself.
#include "engine/runtime.h"

class AnalyticsManager : public engine::BehaviourOf<AnalyticsManager> {
public:
  static engine::Ref<AnalyticsManager> Instance;

  void awake() override;

  // The analytics SDK's own level-up event with its level parameter.
  void LevelUp(int level);
  // A rewarded video starts to show.
  void VideoReward();
};
