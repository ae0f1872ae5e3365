#pragma once
// The sender of the app analytics events: one for the whole run, kept
// across scenes; a later one removes itself. Events go to the app's
// analytics SDK (the services' app channel); without one they are dropped.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/analytics.h"
#include "engine/runtime.h"

class AnalyticsManager : public engine::BehaviourOf<AnalyticsManager> {
public:
  static engine::Ref<AnalyticsManager> Instance;

  // The SDK's own names for its predefined events and parameter.
  static constexpr std::string_view kLoginEvent = "login";
  static constexpr std::string_view kLevelUpEvent = "level_up";
  static constexpr std::string_view kLevelParameter = "level";

  void awake() override;
  void start() override; // the SDK's login event

  // The SDK's level-up event with its level parameter.
  void LevelUp(int level);
  // A rewarded video starts to show.
  void VideoReward();
  // The player clicked an interstitial.
  void AdClicked();
  // The player clicked the banner.
  void AdBannerClicked();
  void DailyRewarded(std::string day);

private:
  void send(std::string_view event, const engine::AnalyticsParams& params = {});
};
