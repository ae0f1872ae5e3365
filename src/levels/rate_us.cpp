#include "levels/rate_us.h"

#include "levels/keys.h"
#include "levels/levels_manager.h"
#include "levels/store_page.h"

void RateUs::Rateus() {
  // From now on the win flow no longer offers the prompt.
  keys::RateUs.set(rt().store(), 1);
  openStorePage(rt());
  if (const LevelsManager* levels = LevelsManager::Instance.get())
    if (engine::Analytics* analytics = rt().services().engineAnalytics.get())
      analytics->send("rate_us", {{"Level", levels->LevelNumber}});
}
