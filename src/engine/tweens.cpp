/*
 * Steps timed changes of an object's scale, position or height, or of a plain float, held in a
 * list of reusable slots. The factories go through add(), which takes a freed slot or appends one,
 * and the builder then sets delay, curve and callback by slot index, which stays valid when the
 * list grows. advance() ages the live slots and frees a slot once its tween ends or its target is
 * gone. Use a builder before that happens, as the slot may then hold another tween.
 */
#include "engine/tweens.h"

#include "engine/game_object.h"

namespace engine {

// Room for a busy moment of play (every brick of a full field squashing,
// popups rising) before the list has to grow.
Tweens::Tweens() {
  tweens_.reserve(256);
  free_.reserve(256);
}

TweenBuilder& TweenBuilder::delay(float seconds) {
  owner_->tweens_[slot_].delay = seconds;
  return *this;
}

TweenBuilder& TweenBuilder::ease(Ease curve) {
  owner_->tweens_[slot_].curve = curve;
  return *this;
}

TweenBuilder& TweenBuilder::onComplete(TweenDone done) {
  owner_->tweens_[slot_].done = std::move(done);
  return *this;
}

TweenBuilder Tweens::add(GameObject& target, TweenKind kind, Vec3 to, float duration) {
  std::size_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = tweens_.size();
    tweens_.emplace_back();
  }
  Tween& t = tweens_[slot];
  t = Tween{};
  t.target = target.handle();
  t.kind = kind;
  t.to = to;
  t.duration = duration;
  t.live = true;
  ++live_;
  return TweenBuilder(*this, slot);
}

TweenBuilder Tweens::scale(GameObject& target, Vec3 to, float duration) {
  return add(target, TweenKind::Scale, to, duration);
}

TweenBuilder Tweens::position(GameObject& target, Vec3 localTo, float duration) {
  return add(target, TweenKind::Position, localTo, duration);
}

TweenBuilder Tweens::localY(GameObject& target, float to, float duration) {
  return add(target, TweenKind::LocalY, {0, to, 0}, duration);
}

TweenBuilder Tweens::value(GameObject& owner, float from, float to, float duration, TweenSet set) {
  TweenBuilder b = add(owner, TweenKind::Value, {to, 0, 0}, duration);
  Tween& t = tweens_[b.slot()];
  t.from = {from, 0, 0};
  t.set = std::move(set);
  return b;
}

Vec3 Tweens::current(GameObject& o, TweenKind kind) {
  switch (kind) {
  case TweenKind::Scale: return o.localScale();
  case TweenKind::Position: return o.localPosition();
  case TweenKind::LocalY: return {0, o.localPosition().y, 0};
  case TweenKind::Value: break;
  }
  return {};
}

void Tweens::apply(Tween& t, GameObject& o, float k) {
  Vec3 v = Vec3::lerp(t.from, t.to, k);
  switch (t.kind) {
  case TweenKind::Scale: o.setLocalScale(v); break;
  case TweenKind::Position: o.setLocalPosition(v); break;
  case TweenKind::LocalY: {
    // x and z are read afresh, so other movement along them survives this tween.
    Vec3 p = o.localPosition();
    o.setLocalPosition({p.x, v.y, p.z});
    break;
  }
  case TweenKind::Value: t.set(v.x); break;
  }
}

void Tweens::advance(float dt) {
  // Index loop: completion callbacks may add tweens (and grow the list).
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    if (!tweens_[i].live) continue;
    GameObject* o = tweens_[i].target.get();
    if (!o) {
      tweens_[i] = Tween{};
      free_.push_back(i);
      --live_;
      continue;
    }
    Tween& t = tweens_[i];
    t.elapsed += dt;
    if (t.elapsed < t.delay) continue;
    if (!t.begun) {
      t.begun = true;
      // Read when the delay runs out, not at creation, so a change made during the delay becomes
      // the start. A Value tween got its start from value().
      if (t.kind != TweenKind::Value) t.from = current(*o, t.kind);
    }
    // With delay 0.2, duration 0.5 and elapsed 0.3, k is 0.2. A zero duration finishes on the
    // first step past the delay.
    float k = t.duration > 0 ? (t.elapsed - t.delay) / t.duration : 1.0f;
    bool finished = k >= 1.0f;
    apply(t, *o, finished ? 1.0f : ease(t.curve, k));
    if (!finished) continue;
    // Taken out and the slot freed before the call, since the callback may grow the list and
    // invalidate t. The first tween it adds reuses this slot and is first stepped by the next
    // advance().
    auto done = std::move(t.done);
    tweens_[i] = Tween{};
    free_.push_back(i);
    --live_;
    if (done) done();
  }
}

int Tweens::runningOn(const GameObject& target) const {
  int n = 0;
  for (const Tween& t : tweens_)
    if (t.live && t.target.get() == &target) ++n;
  return n;
}

} // namespace engine
