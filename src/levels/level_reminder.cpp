/*
 * Hands the notifier service one delayed message built from the level number, with an empty title
 * when there is no app info service.
 */
#include "levels/level_reminder.h"

#include <string>

int scheduleLevelReminder(engine::Runtime& rt, int level) {
  engine::Notifier* notifier = rt.services().notifier.get();
  if (!notifier) return 0;
  const std::string title = rt.services().appInfo ? rt.services().appInfo->productName() : "";
  return notifier->schedule(kLevelReminderDelay, title,
                            "Level " + std::to_string(level) + " waiting for you!",
                            engine::Color{255, 255, 255, 255}, "bell");
}
