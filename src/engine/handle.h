#pragma once
// Weak handles between scene objects. A handle reads as absent once the
// object's removal has taken effect (end of frame) or its scene is gone;
// until then it still finds the object.
#include <memory>

namespace engine {

class GameObject;

namespace detail {
// Shared between an object and every handle to it; the object clears it
// when it is really destroyed.
struct Anchor {
  GameObject* object = nullptr;
};
} // namespace detail

class ObjRef {
public:
  ObjRef() = default;
  ObjRef(std::nullptr_t) {}
  explicit ObjRef(std::shared_ptr<const detail::Anchor> anchor) : anchor_(std::move(anchor)) {}

  GameObject* get() const { return anchor_ ? anchor_->object : nullptr; }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjRef& o) const { return get() == o.get(); }
  bool operator==(const GameObject* o) const { return get() == o; }

private:
  std::shared_ptr<const detail::Anchor> anchor_;
};

// Handle to a behaviour (or any part) living on a scene object.
template <class T> class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(ObjRef owner, T* part) : owner_(std::move(owner)), part_(part) {}
  template <class U>
  Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*> : owner_(o.owner()), part_(o.raw()) {}

  T* get() const { return owner_ ? part_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  const ObjRef& owner() const { return owner_; }
  T* raw() const { return part_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }

private:
  ObjRef owner_;
  T* part_ = nullptr;
};

} // namespace engine
