#pragma once
// A driver's input straight into a touch tracker, with nothing in between
// (no ad network, no window): for a bot or a test that runs its own frames.
#include "engine/input.h"
#include "engine/run_driver.h"

namespace engine {

class TrackerPort final : public InputPort {
public:
  TrackerPort(TouchTracker& tracker, Vec2 screenSize) : tracker_(tracker), size_(screenSize) {}
  void down(Vec2 at) override { tracker_.down(0, at); }
  void move(Vec2 at) override { tracker_.move(0, at); }
  void up(Vec2 at) override { tracker_.up(0, at); }
  void key(InputEvent::Kind key) override {
    if (key == InputEvent::Kind::Space) tracker_.keySpace();
    if (key == InputEvent::Kind::Back) tracker_.keyBack();
  }
  const char* coveredAt(Vec2) const override { return nullptr; }
  bool gameCovered() const override { return false; }
  Vec2 screenSize() const override { return size_; }
  void skipClock(double) override {}
  void loadScene(std::string_view) override {}
  void abandonLevel() override {}
  void replay(const InputEvent& e) override { tracker_.apply(e); }
  bool screenshot(const std::string&, std::string& error) override {
    error = "no window";
    return false;
  }
  void setScreenSize(Vec2 size) { size_ = size; }

private:
  TouchTracker& tracker_;
  Vec2 size_;
};

} // namespace engine
