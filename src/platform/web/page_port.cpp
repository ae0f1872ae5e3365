/*
 * Turns a driver's screen points into window points through box_ and feeds them to PageInput as
 * left-button mouse events, so box_ must match the letterbox the input has.
 */
#include "platform/web/page_port.h"

namespace platform {

using Phase = PageInput::Phase;

void PagePort::down(engine::Vec2 at) { input_.mouse(Phase::Down, true, box_.screenToWindow(at)); }

void PagePort::move(engine::Vec2 at) { input_.mouse(Phase::Move, true, box_.screenToWindow(at)); }

void PagePort::up(engine::Vec2 at) { input_.mouse(Phase::Up, true, box_.screenToWindow(at)); }

void PagePort::key(engine::InputEvent::Kind key) {
  // Any kind other than Space goes in as Escape.
  input_.key(key == engine::InputEvent::Kind::Space ? "Space" : "Escape");
}

bool PagePort::screenshot(const std::string& path, std::string& error) {
  error = "no screenshot in the browser ('" + path + "'): the browser takes the page's pictures";
  return false;
}

} // namespace platform
