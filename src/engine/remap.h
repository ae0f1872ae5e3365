#pragma once
// Used while spawning a copy: references that point into the copied
// subtree are re-pointed at the copy; references outside stay.
#include <utility>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class Remap {
public:
  using Pairs = std::vector<std::pair<const GameObject*, GameObject*>>;
  explicit Remap(const Pairs& pairs) : pairs_(pairs) {}

  void operator()(ObjRef& r) const {
    if (GameObject* c = copyOf(r.get())) r = c->handle();
  }
  template <class T> void operator()(Ref<T>& r) const {
    static_assert(std::is_base_of_v<Behaviour, T>, "only behaviour references are re-pointed");
    GameObject* src = r.owner().get();
    GameObject* dst = copyOf(src);
    if (!dst) return;
    const auto& from = src->behaviours();
    for (std::size_t i = 0; i < from.size(); ++i)
      if (from[i].get() == r.raw()) {
        r = Ref<T>(dst->handle(), dynamic_cast<T*>(dst->behaviours()[i].get()));
        return;
      }
  }
  GameObject* copyOf(const GameObject* source) const {
    for (auto& [s, d] : pairs_)
      if (s == source) return d;
    return nullptr;
  }

private:
  const Pairs& pairs_;
};

} // namespace engine
