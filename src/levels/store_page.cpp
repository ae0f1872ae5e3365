/*
 * Builds a market link from the app's own identifier and hands it over; true means asked for, not
 * seen opening.
 */
#include "levels/store_page.h"

#include <string>

bool openStorePage(engine::Runtime& rt) {
  engine::AppInfo& app = *rt.services().appInfo;
  const std::string platform = app.platform();
  if (platform != "Android" && platform != "WindowsEditor") {
    rt.log().line("RateUs: no store page to open on ", platform);
    return false;
  }
  app.openUrl("market://details?id=" + app.identifier());
  return true;
}
