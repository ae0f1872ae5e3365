#pragma once
// A window run's port for its driver. The finger of a script or the bot
// becomes mouse events in the window's own queue, so it takes the mouse's
// path: the ad network's screens first, then the game's touches, where a
// covered or disabled button really cannot be pressed. Keys become key
// events. A replay's events go in straight below that path, as recorded.
#include <SDL.h>

#include <functional>

#include "platform/run/run_port.h"
#include "platform/window/letterbox.h"

namespace platform {

class WindowInput;

class WindowPort final : public RunPort {
public:
  using Screenshot = std::function<bool(const std::string& path, std::string& error)>;
  WindowPort(engine::Runtime& rt, SDL_Window* window, WindowInput& input, Stepper& steps,
             LocalAdNetwork* ads, Screenshot screenshot);

  void setLetterbox(const Letterbox& box) { box_ = box; }

  void down(engine::Vec2 at) override;
  void move(engine::Vec2 at) override;
  void up(engine::Vec2 at) override;
  void key(engine::InputEvent::Kind key) override;
  bool screenshot(const std::string& path, std::string& error) override;

protected:
  // Through the window: the frame holds the banner's strip below the play
  // area when the layout reserves it.
  engine::Vec2 fraction(engine::Vec2 at) const override;

private:
  void mouse(Uint32 type, engine::Vec2 at);

  SDL_Window* window_;
  Screenshot screenshot_;
  Letterbox box_;
  bool down_ = false;
};

} // namespace platform
