#pragma once
// Facts about the app and the device.
#include <string>
#include <string_view>

namespace engine {

class AppInfo {
public:
  virtual ~AppInfo() = default;
  virtual std::string productName() const = 0;
  virtual std::string identifier() const = 0;
  virtual std::string platform() const = 0;
  // Opens an address (a store page); a no-op where there is nothing to open.
  virtual void openUrl(std::string_view url) = 0;
};

// Fixed facts, nothing opened (tests, headless runs).
class FixedAppInfo final : public AppInfo {
public:
  std::string productName() const override { return "Brick Breaker"; }
  std::string identifier() const override { return "com.brickbreaker.game"; }
  std::string platform() const override { return "Headless"; }
  void openUrl(std::string_view url) override { opened = std::string(url); }
  std::string opened;
};

} // namespace engine
