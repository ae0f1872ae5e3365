#pragma once
// Flat shapes for drawn interfaces: rounded rects and discs filled from a
// top colour to a bottom one, sharp gradient rects, and straight strokes,
// all with anti-aliased edges. Rounded rects are filled in pixel rows as
// plain rects (edge pixels by how much of them the outline covers), so
// they meet their neighbours without seams on any renderer; strokes are
// triangle geometry with a one-pixel soft rim. Nothing is allocated.
#include <SDL.h>

#include <array>

namespace platform {

class ShapeDrawer {
public:
  explicit ShapeDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

  // A rect with corners rounded by `topRadius` above and `bottomRadius`
  // below, shaded from `top` at its top edge to `bottom` at its bottom.
  void roundRect(const SDL_FRect& r, float topRadius, float bottomRadius, SDL_Color top,
                 SDL_Color bottom);
  void roundRect(const SDL_FRect& r, float radius, SDL_Color top, SDL_Color bottom) {
    roundRect(r, radius, radius, top, bottom);
  }
  void roundRect(const SDL_FRect& r, float radius, SDL_Color c) { roundRect(r, radius, c, c); }
  void disc(float cx, float cy, float radius, SDL_Color c) {
    roundRect({cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, c);
  }
  // A straight bar from a to b, `width` across, with square ends.
  void stroke(SDL_FPoint a, SDL_FPoint b, float width, SDL_Color c);
  // Whole pixel rows (those whose middle lies inside) shaded from `top` to
  // `bottom`: backdrops and strips.
  void gradientRect(const SDL_FRect& r, SDL_Color top, SDL_Color bottom);

private:
  static constexpr int kMaxPoints = 8;
  static constexpr int kRuns = 8;

  // One piece of a pixel row, `cover` of the colour's alpha; the same piece
  // in the rows below grows into one rect.
  void put(const SDL_Rect& r, SDL_Color c, float cover);
  void endRow();
  void flush();
  void fillRect(const SDL_Rect& r, SDL_Color c);
  void add(float x, float y);
  // Fills the convex outline in points_[0, count_) with colour c.
  void fill(SDL_Color c);

  SDL_Renderer* renderer_;
  struct Run {
    SDL_Rect r{};
    SDL_Color c{};
    bool live = false;
  };
  std::array<Run, kRuns> runs_{};
  int slot_ = 0;
  std::array<SDL_FPoint, kMaxPoints> points_{};
  int count_ = 0;
  std::array<SDL_Vertex, 2 * kMaxPoints> verts_{};
  std::array<int, 9 * kMaxPoints> indices_{};
};

} // namespace platform
