#include "levels/start_menu.h"

#include "levels/keys.h"
#include "levels/level_reminder.h"
#include "ui/sound_manager.h"

engine::Ref<StartMenu> StartMenu::Instance;

namespace {

// Progress saved by a version that did not mark the first run yet: that
// player has played before.
bool hasProgress(const engine::Store& s) {
  return s.hasKey(keys::LastLevel.name()) || s.hasKey(keys::CurrentLevel.name()) ||
         s.hasKey(keys::Level(1).name());
}

} // namespace

void StartMenu::awake() {
  Instance = self();
  engine::Store& store = rt().store();
  if (keys::NewPlayer.get(store) == 0 && hasProgress(store)) {
    // Nothing of the saved progress is touched: no new gold, no reset.
    keys::NewPlayer.set(store, 1);
    rt().log().line("StartMenu: saved progress without the first-run mark; a returning player");
  }
  // Read again after the block above, so a player recognised by saved progress counts as
  // returning.
  _isNewPlayer = keys::NewPlayer.get(store) == 0;
  if (_isNewPlayer) keys::SaveData.set(store, 1);
}

void StartMenu::start() {
  engine::Store& store = rt().store();
  if (_isNewPlayer) {
    keys::Gold.set(store, kStartingGold);
    keys::NewPlayer.set(store, 1);
    keys::LastLevel.set(store, 1);
    FillAndOpen();
    startSequence(LoadScene("Game")); // a new player goes straight into level 1
    keys::NotifyLevelId.set(store, scheduleLevelReminder(rt(), 1));
  } else {
    FillAndOpen();
    startSequence(LoadScene("Map"));
  }
  rt().setTargetFrameRate(kFrameRate);
}

void StartMenu::FillAndOpen() {
  if (engine::Image* bar = _loadingFill.get()) {
    bar->fillAmount = 0;
    rt().tweens()
        .value(gameObject(), 0, 1, kFillSeconds,
               [bar = _loadingFill](float v) {
                 // The bar is looked up at each step and skipped when gone.
                 if (engine::Image* b = bar.get()) b->fillAmount = v;
               })
        .ease(engine::Ease::Linear);
  }
  // Runs even without a bar; the bar fills in 2.5 seconds, GoMap follows at 3.
  invoke(&StartMenu::GoMap, kOpenAfter);
}

engine::Sequence StartMenu::LoadScene(std::string scene) {
  async = &rt().loadSceneAsync(scene);
  async->allowSceneActivation = false;
  // A new load is never done at once, so the first look can wait a frame.
  // (clang 14 crashes at -O2 splitting a coroutine that ends in a loop
  // whose only statement is a co_await; a do-while it splits fine.)
  do co_await engine::NextFrame{};
  while (!async->isDone);
}

void StartMenu::GoMap() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound();
  if (async) async->allowSceneActivation = true;
}

void StartMenu::SwitchScene() {
  if (async) async->allowSceneActivation = true;
}
