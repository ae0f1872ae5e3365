#include "levels/rate_us.h"

#include <string>

#include "levels/keys.h"
#include "levels/levels_manager.h"

namespace {
// Where a store page can be opened for the app's own identifier.
bool hasStorePage(const std::string& platform) {
  return platform == "Android" || platform == "WindowsEditor";
}
} // namespace

void RateUs::Rateus() {
  // From now on the win flow no longer offers the prompt.
  keys::RateUs.set(rt().store(), 1);

  engine::AppInfo& app = *rt().services().appInfo;
  const std::string platform = app.platform();
  if (hasStorePage(platform))
    app.openUrl("market://details?id=" + app.identifier());
  else
    rt().log().line("RateUs: no store page to open on ", platform);

  if (const LevelsManager* levels = LevelsManager::Instance.get())
    if (engine::Analytics* analytics = rt().services().engineAnalytics.get())
      analytics->send("rate_us", {{"Level", levels->LevelNumber}});
}
