#pragma once
// Tweens of an object's scale, position, local height or any float value
// (a fill fraction). A tween dies with its target; its completion callback
// runs once it reaches the end value. Starting a tween allocates nothing
// once the list has grown to the most tweens running at once: the
// callbacks live inside the tween.
#include <vector>

#include "engine/easing.h"
#include "engine/handle.h"
#include "engine/inline_function.h"
#include "engine/math.h"

namespace engine {

class Tweens;

// Room for a few handles and values; a bigger capture does not compile.
using TweenDone = InlineFunction<void(), 80>;
using TweenSet = InlineFunction<void(float), 48>;

enum class TweenKind { Scale, Position, LocalY, Value };

// Returned by the tween factories to set the optional parts.
class TweenBuilder {
public:
  TweenBuilder(Tweens& owner, std::size_t slot) : owner_(&owner), slot_(slot) {}
  TweenBuilder& delay(float seconds);
  TweenBuilder& ease(Ease curve);
  TweenBuilder& onComplete(TweenDone done);
  std::size_t slot() const { return slot_; }

private:
  Tweens* owner_;
  std::size_t slot_;
};

class Tweens {
public:
  Tweens();
  TweenBuilder scale(GameObject& target, Vec3 to, float duration);
  TweenBuilder position(GameObject& target, Vec3 localTo, float duration);
  TweenBuilder localY(GameObject& target, float to, float duration);
  // Drives `set` from `from` to `to`; dies with `owner`.
  TweenBuilder value(GameObject& owner, float from, float to, float duration, TweenSet set);

  void advance(float dt);
  // Tweens still running on the object (tests and the squash rule).
  int runningOn(const GameObject& target) const;
  std::size_t active() const { return live_; }

private:
  friend class TweenBuilder;
  struct Tween {
    ObjRef target;
    TweenKind kind = TweenKind::Scale;
    Vec3 from{}, to{};
    float duration = 0, delay = 0, elapsed = 0;
    Ease curve = kDefaultEase;
    bool begun = false, live = false;
    TweenSet set;
    TweenDone done;
  };
  TweenBuilder add(GameObject& target, TweenKind kind, Vec3 to, float duration);
  static Vec3 current(GameObject& o, TweenKind kind);
  static void apply(Tween& t, GameObject& o, float k);

  std::vector<Tween> tweens_;
  std::vector<std::size_t> free_;
  std::size_t live_ = 0;
};

} // namespace engine
