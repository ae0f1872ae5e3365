#pragma once
// The page's port for a driver (a script, the bot): its finger takes the
// mouse's path into the page's input, where a covered or disabled button
// really cannot be pressed, and its keys are the page's keys. A replay's
// events go in straight below that path, as recorded.
#include "platform/run/run_port.h"
#include "platform/web/page_input.h"
#include "platform/window/letterbox.h"

namespace platform {

class PagePort final : public RunPort {
public:
  // `ads` may be null: no ad network's views over the game.
  PagePort(engine::Runtime& rt, PageInput& input, Stepper& steps, LocalAdNetwork* ads)
      : RunPort(rt, steps, ads, input.tracker()), input_(input) {}

  void setLetterbox(const Letterbox& box) { box_ = box; }

  void down(engine::Vec2 at) override;
  void move(engine::Vec2 at) override;
  void up(engine::Vec2 at) override;
  void key(engine::InputEvent::Kind key) override;
  // The browser makes the page's pictures (its screenshots, a test's):
  // a script's screenshot is refused with that reason.
  bool screenshot(const std::string& path, std::string& error) override;

private:
  PageInput& input_;
  Letterbox box_;
};

} // namespace platform
