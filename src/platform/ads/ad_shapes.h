#pragma once
// The ad screens' shapes in the rect and colour types their layout is
// written in, drawn by the compositor's anti-aliased shapes into whatever
// the overlay draws into (the window's picture, or an image it keeps).
#include <SDL.h>

#include "platform/compositor/draw.h"
#include "platform/compositor/shapes.h"

namespace platform {

class AdShapes {
public:
  void target(const compositor::Canvas& c) { canvas_ = c; }
  const compositor::Canvas& canvas() const { return canvas_; }

  void roundRect(const SDL_FRect& r, float topRadius, float bottomRadius, SDL_Color top,
                 SDL_Color bottom) {
    compositor::roundRect(canvas_, canvas_.bounds(), area(r), topRadius, bottomRadius, rgba(top),
                          rgba(bottom));
  }
  void roundRect(const SDL_FRect& r, float radius, SDL_Color top, SDL_Color bottom) {
    roundRect(r, radius, radius, top, bottom);
  }
  void roundRect(const SDL_FRect& r, float radius, SDL_Color c) { roundRect(r, radius, c, c); }
  void disc(float cx, float cy, float radius, SDL_Color c) {
    compositor::disc(canvas_, canvas_.bounds(), cx, cy, radius, rgba(c));
  }
  void stroke(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c) {
    compositor::stroke(canvas_, canvas_.bounds(), a.x, a.y, b.x, b.y, width, rgba(c));
  }
  void gradientRect(const SDL_FRect& r, SDL_Color top, SDL_Color bottom) {
    compositor::gradientRect(canvas_, canvas_.bounds(), area(r), rgba(top), rgba(bottom));
  }
  // Whole pixels in `c`, laid over what is there (its alpha blends).
  void fill(const SDL_Rect& r, SDL_Color c) {
    compositor::fill(canvas_, canvas_.bounds(), {r.x, r.y, r.w, r.h},
                     compositor::premultiplied(c.r, c.g, c.b, c.a));
  }

private:
  static compositor::Area area(const SDL_FRect& r) { return {r.x, r.y, r.w, r.h}; }
  static compositor::Rgba rgba(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }
  compositor::Canvas canvas_{};
};

} // namespace platform
