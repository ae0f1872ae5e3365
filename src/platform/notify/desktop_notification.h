#pragma once
// Shows reminders as desktop notifications through `notify-send`, when the
// desktop has it. The program is started directly, never through a shell:
// titles and messages reach it as single arguments, whatever they contain.
#include "platform/notify/reminder_scheduler.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class DesktopNotification final : public ReminderDisplay {
public:
  // Looks for notify-send on PATH once, now. `appName` names the game in
  // the notification.
  explicit DesktopNotification(std::string appName);
  // Reaps the notifications that have finished; never waits for one.
  ~DesktopNotification() override;
  DesktopNotification(const DesktopNotification&) = delete;
  DesktopNotification& operator=(const DesktopNotification&) = delete;

  // False when there is no notify-send, or it could not be started.
  bool show(const engine::Reminder& reminder) override;

private:
  void reapFinished();

  std::string appName_;
  std::optional<std::filesystem::path> program_;
  std::vector<pid_t> running_;
};

// The freedesktop icon for one of the game's icon names: the bell becomes a
// reminder icon found in the common themes; other names pass through.
std::string desktopIconName(const std::string& icon);

} // namespace platform
