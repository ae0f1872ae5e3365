#include "app/service_backends.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <ostream>

#include "app/game_interface_kit.h"
#include "engine/scripted_ads.h"
#include "levels/keys.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/jsonl_analytics.h"
#include "platform/desktop/plain_file.h"
#include "platform/notify/desktop_notification.h"
#include "platform/notify/reminder_db.h"
#include "platform/notify/reminder_scheduler.h"
#ifdef BB_WEB_PAGE
#include "platform/web/browser_notification.h"
#endif
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "ui/save_notice.h"

namespace app {
namespace {

// The wall clock of the run, read when asked (the run may set its own).
double wallNow(const engine::Runtime& rt) { return rt.services().wallClock->now(); }

// Reminders kept in memory, numbered from `first` but above every id the
// store still holds: an id the game keeps (to cancel its reminder later)
// never comes back as another reminder's.
std::unique_ptr<engine::MemoryNotifier> memoryReminders(const engine::Store& store, int first) {
  for (const keys::IntKey& key : {keys::NotifyLevelId, keys::NotifyBonusId}) {
    const int held = key.get(store);
    if (held >= first && held < platform::kMaxReminderId) first = held + 1;
  }
  return std::make_unique<engine::MemoryNotifier>(first);
}

// Where due reminders are shown: the desktop's notifications, or the
// browser's (the page's icon beside them).
std::unique_ptr<platform::ReminderDisplay> reminderDisplay(const engine::AppInfo& app) {
#ifdef BB_WEB_PAGE
  (void)app;
  return std::make_unique<platform::BrowserNotification>("icons/icon-192.png");
#else
  return std::make_unique<platform::DesktopNotification>(app.productName());
#endif
}

std::unique_ptr<engine::AdNetwork> adNetwork(engine::Runtime& rt, const RunSetup& setup) {
  if (!setup.ads) {
    // Nothing is shown and nothing pays: no video is offered.
    auto scripted = std::make_unique<engine::ScriptedAdNetwork>();
    scripted->rewardedAvailable = false;
    return scripted;
  }
  // On the run's own time, which a replay repeats: loads, videos and their
  // countdown end on the same frames again.
  return std::make_unique<platform::LocalAdNetwork>(*setup.ads, setup.adsSeed, rt.log(),
                                                    [&rt] { return rt.realTime(); });
}

// The ad network, the pump of the services' events and the kept service
// objects, the same for every run.
void startAds(engine::Runtime& rt, const RunSetup& setup, platform::ReminderScheduler* reminders) {
  rt.services().ads = adNetwork(rt, setup);
  auto* local = dynamic_cast<platform::LocalAdNetwork*>(rt.services().ads.get());
  rt.setServicePump([local, reminders] {
    if (local) local->update();
    if (reminders) reminders->deliverDue(); // also those due while the game was closed
  });
  rt.setServiceWake([local, reminders] {
    double next = std::numeric_limits<double>::infinity();
    if (local) next = std::min(next, local->secondsToNext());
    if (reminders) next = std::min(next, reminders->secondsToNext());
    return next;
  });
}

} // namespace

void setUpServices(engine::Runtime& rt, const RunSetup& setup, const std::filesystem::path& dataDir,
                   std::ostream& err) {
  auto& services = rt.services();
  const platform::JsonlAnalytics::Clock stamp = [&rt] {
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(duration<double>(wallNow(rt))));
  };
  const auto analytics = [&](const char* name) {
    const std::filesystem::path file = dataDir / name;
    if (const auto what = platform::notARegularFile(file))
      err << "Analytics: " << file.string() << " is " << *what
          << ", not a file; it is left alone and the events for it are dropped\n";
    return std::make_unique<platform::JsonlAnalytics>(file, rt.log(), stamp);
  };
  services.appAnalytics = analytics("analytics-app.jsonl");
  services.engineAnalytics = analytics("analytics-engine.jsonl");
  platform::ReminderScheduler* reminders = nullptr;
  if (setup.firstReminderId > 0) {
    // Simulated days (and replayed ones) put nothing on the player's desktop.
    services.notifier = memoryReminders(rt.store(), setup.firstReminderId);
  } else {
    auto scheduler = std::make_unique<platform::ReminderScheduler>(
        platform::reminderFile(dataDir), rt.log(), [&rt] { return wallNow(rt); },
        reminderDisplay(*services.appInfo), &err);
    reminders = scheduler.get();
    services.notifier = std::move(scheduler);
  }

  startAds(rt, setup, reminders);
}

void setUpBotServices(engine::Runtime& rt, const RunSetup& setup) {
  rt.services().notifier = memoryReminders(rt.store(), setup.firstReminderId);
  startAds(rt, setup, nullptr);
}

namespace {
// Over every screen's own canvases, below the ad network's views.
constexpr int kNoticeSortOrder = 100;
} // namespace

void addSaveNotice(engine::Runtime& rt) {
  using namespace kit;
  engine::GameObject& canvas = rt.create("SaveNotice");
  canvas.add<engine::Canvas>().sortOrder = kNoticeSortOrder;
  // Under the level's top bar, over the bricks' top rows.
  engine::GameObject& plate =
      image(rt, canvas, "Plate", {kTop, {0, -330}, {1000, 120}}, "ui/panel_dark").gameObject();
  auto& notice = canvas.add<SaveNotice>();
  notice.text = label(rt, plate, "Text", {kCentre, {}, {940, 80}}, {"", 40, kGold}).self();
  notice.plate = plate.handle();
  plate.setActive(false);
}

void addServiceObjects(engine::Runtime& rt, const std::string& appKey) {
  // Made once: the first screen's builder makes them, they stay.
  if (AdsManager::Instance || AnalyticsManager::Instance) return;
  engine::GameObject& kept = rt.create("Services");
  kept.add<AnalyticsManager>();
  kept.add<AdsManager>().appKey = appKey;
  addSaveNotice(rt);
}

} // namespace app
