#pragma once
// The reminder that a level is waiting: the app's name as its title,
// "Level N waiting for you!", white with the bell icon, 24 hours from now.
#include "engine/runtime.h"

inline constexpr double kLevelReminderDelay = 24.0 * 60 * 60;

// Schedules it and returns its id; 0 when there is no notifier.
int scheduleLevelReminder(engine::Runtime& rt, int level);
