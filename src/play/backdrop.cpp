/*
 * Shows a theme's background and scatters its motes at start, then moves them by a repeating call.
 * Each place is computed from the mote's random start values and the layer's clock, not from its
 * last position, so rounding errors do not add up and a pause only has to stop the clock. The
 * theme and the half area must be set before the first place call.
 */
#include "play/backdrop.h"

#include <algorithm>
#include <cmath>

#include "levels/levels_manager.h"
#include "levels/themes.h"
#include "play/game_manager.h"

void Backdrop::start() {
  int shownLevel = level;
  if (shownLevel <= 0)
    if (const LevelsManager* levels = LevelsManager::Instance.get())
      shownLevel = levels->LevelNumber;
  _theme = levels::themeIndex(shownLevel);
  const levels::Theme& theme = levels::kThemes[static_cast<std::size_t>(_theme)];
  if (engine::GameObject* bg = background.get())
    if (engine::SpriteRenderer* s = bg->sprite()) s->sprite = rt().sprite(theme.background);

  const engine::Camera& camera = rt().camera();
  // The margin of one theme.size lets a mote wrap outside the view: the largest is 1.4 sizes
  // across, so it reaches 0.7 past its centre.
  _half = {static_cast<float>(camera.visibleWidth(rt().screen()) / 2) + theme.size,
           camera.orthographicSize + theme.size};
  _shown = reduceMotion ? 0 : std::min<int>(theme.motes, static_cast<int>(kMaxMotes));
  const engine::SpriteId mote = rt().sprite(theme.mote);
  for (std::size_t i = 0; i < kMaxMotes; ++i) {
    engine::GameObject* o = motes[i].get();
    if (!o) continue;
    engine::SpriteRenderer* s = o->sprite();
    if (!s) continue;
    // Hidden before the count is checked, so motes beyond _shown stay invisible; place lights the
    // others.
    s->color.a = 0;
    if (static_cast<int>(i) >= _shown) continue;
    Mote& m = _motes[i];
    m.at = {_random.range(-_half.x, _half.x), _random.range(-_half.y, _half.y)};
    m.speed = _random.range(0.6f, 1.4f);
    m.phase = _random.range(0.0f, 6.2831853f);
    m.light = _random.range(0.35f, 0.8f);
    const float size = theme.size * _random.range(0.6f, 1.4f);
    s->sprite = mote;
    s->size = {size, size};
    place(i, _clock);
  }
  // With no motes to show, nothing is scheduled.
  if (_shown > 0) invokeRepeating(&Backdrop::Drift, kStepSeconds, kStepSeconds);
}

void Backdrop::Drift() {
  // A paused level stands still, backdrop and all.
  if (const GameManager* game = GameManager::Instance.get();
      game && game->CurrentGameState == GameState::Pause)
    return;
  _clock += kStepSeconds;
  for (std::size_t i = 0; i < static_cast<std::size_t>(_shown); ++i) place(i, _clock);
}

void Backdrop::place(std::size_t i, double t) {
  engine::GameObject* o = motes[i].get();
  if (!o) return;
  const levels::Theme& theme = levels::kThemes[static_cast<std::size_t>(_theme)];
  const Mote& m = _motes[i];
  // Folded while still a double, so that the float keeps its precision in a long run.
  const float secs = static_cast<float>(std::fmod(t, 3600.0));
  // The second fmod handles negative remainders. With half 5, 6 wraps to -4, and -6 leaves -1,
  // becomes 9 and ends at 4.
  auto wrap = [](float v, float half) {
    const float span = 2 * half;
    return std::fmod(std::fmod(v + half, span) + span, span) - half;
  };
  const float swing = std::sin(secs * 0.4f * m.speed + m.phase);
  const float x = wrap(m.at.x + theme.drift.x * m.speed * secs + theme.sway * swing, _half.x);
  const float y = wrap(m.at.y + theme.drift.y * m.speed * secs, _half.y);
  o->setPosition({x, y, 0});
  // Light in steps of a sixteenth: a twinkle repaints only when it shows.
  const float glow = 1 - theme.twinkle * 0.5f * (1 + std::sin(secs * 0.9f * m.speed + m.phase * 2));
  // With twinkle 0.5 the glow runs from 0.5 to 1. A light of 0.8 at glow 0.5 gives 6.4 sixteenths,
  // rounded to 6: alpha 0.375, stored as 95.
  const float alpha = std::round(m.light * glow * 16) / 16;
  if (engine::SpriteRenderer* s = o->sprite())
    s->color.a = static_cast<unsigned char>(std::clamp(alpha, 0.0f, 1.0f) * 255);
}
