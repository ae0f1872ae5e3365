#pragma once
// Facts about the app on a desktop: opening a store page has no target
// here, so it is only logged.
#include "engine/app_info.h"
#include "engine/log.h"

namespace platform {

class DesktopAppInfo final : public engine::AppInfo {
public:
  explicit DesktopAppInfo(const engine::Log& log) : log_(log) {}
  std::string productName() const override { return "Brick Breaker"; }
  std::string identifier() const override { return "com.brickbreaker.game"; }
  std::string platform() const override { return "LinuxPlayer"; }
  void openUrl(std::string_view url) override {
    log_.line("No store page to open on the desktop: ", url);
  }

private:
  const engine::Log& log_;
};

} // namespace platform
