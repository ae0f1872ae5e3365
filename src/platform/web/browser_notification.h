#pragma once
// Reminders in the browser: the Notifications API, where the player has
// granted it; otherwise none (the reminder is only logged, as on a desktop
// without notify-send). Nothing here ever waits for the browser: the
// permission is asked at a touch the player makes anyway (the browser
// wants a gesture for it), and its prompt sits beside the game.
#include <string>

#include "platform/notify/reminder_scheduler.h"

namespace platform {

class BrowserNotification final : public ReminderDisplay {
public:
  // `icon`: the page's address of the picture the notification shows.
  explicit BrowserNotification(std::string icon) : icon_(std::move(icon)) {}
  // False unless the browser has notifications and the player granted them.
  // Through the page's service worker where it has one (a phone's browser
  // shows notifications only that way), else directly.
  bool show(const engine::Reminder& reminder) override;

  // The permission is asked at the player's next touch, once per page and
  // only while it is neither granted nor refused. The page calls this at a
  // calm moment (the level map, with a reminder waiting), not in play.
  static void askAtNextTouch();
  enum class Permission { Unsupported, NotAsked, Granted, Refused };
  static Permission permission();

private:
  std::string icon_;
};

} // namespace platform
