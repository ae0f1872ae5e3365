#pragma once
// The start screen: fills the loading bar while the next screen loads in
// the background and moves on after three seconds, to the level map for a
// returning player or straight into level 1 for a new one. The first run
// grants the starting gold and schedules a reminder for the next day.
#include <string>

#include "engine/runtime.h"
#include "engine/widgets.h"

class StartMenu : public engine::BehaviourOf<StartMenu> {
public:
  static engine::Ref<StartMenu> Instance;
  static constexpr float kFillSeconds = 2.5f, kOpenAfter = 3.0f;
  static constexpr int kStartingGold = 12;
  static constexpr int kFrameRate = 60;

  engine::Ref<engine::Image> _loadingFill; // set up in the scene
  bool _isNewPlayer = false;
  engine::AsyncLoad* async = nullptr; // the screen loading behind this one; owned by the runtime

  void awake() override;
  void start() override;

  void FillAndOpen();
  engine::Sequence LoadScene(std::string scene);
  void GoMap();
  // Lets the loaded screen in at once, without a sound (for a control).
  void SwitchScene();
};
