/*
 * Compares the store's count of failure streaks with the last one handled each frame, and on a
 * change fills and raises the plate and schedules its hiding.
 */
#include "ui/save_notice.h"

void SaveNotice::awake() { rt().keepAcrossScenes(gameObject()); }

void SaveNotice::lateUpdate(float /*dt*/) {
  const engine::Store::SaveFailures failures = rt().store().saveFailures();
  if (failures.streaks == _seen) return;
  // Marked as told before the widgets are checked, so a missing plate or label drops this notice.
  _seen = failures.streaks;
  engine::GameObject* shown = plate.get();
  engine::Label* label = text.get();
  if (!shown || !label) return;
  label->text = std::string(kText) + std::string(failures.why);
  shown->setActive(true);
  _hideAt = rt().time() + kSeconds;
  invoke(&SaveNotice::Hide, kSeconds);
}

void SaveNotice::Hide() {
  // A later failure's notice keeps its own few seconds.
  if (rt().time() + 1e-6 < _hideAt) return;
  if (engine::GameObject* shown = plate.get()) shown->setActive(false);
}
