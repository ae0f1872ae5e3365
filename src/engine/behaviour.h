#pragma once
// Behaviours: the game's logic attached to scene objects. The runtime
// calls their hooks in the frame order it promises (see runtime.h).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/handle.h"

namespace engine {

class GameObject;
class Runtime;
class Remap;
class Sequence;

enum Hook : std::uint8_t {
  kHookUpdate = 1,
  kHookFixedUpdate = 2,
  kHookLateUpdate = 4,
};

class Behaviour {
public:
  Behaviour() = default;
  // A copy is a new behaviour of another object: it wakes and starts on its
  // own, whatever its source had been through.
  Behaviour(const Behaviour&) : Behaviour() {}
  Behaviour& operator=(const Behaviour&) = delete;
  virtual ~Behaviour() = default;

  GameObject& gameObject() const { return *object_; }
  Runtime& rt() const;
  bool started() const { return started_; }

  // Hooks. awake: at creation (for a loaded scene, once every object of the
  // scene exists). start: before the first frame the object is active in.
  virtual void awake() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void fixedUpdate(float /*dt*/) {}
  virtual void lateUpdate(float /*dt*/) {}
  virtual void onContactBegin(GameObject& /*other*/) {}
  virtual void onOverlapBegin(GameObject& /*other*/) {}
  virtual void onDisable() {}
  // Shown again: its object (or one above it) became active after it had
  // been hidden. Not called for objects created shown.
  virtual void onEnable() {}
  // The app went to the background (true) or came back (false).
  virtual void onApplicationPause(bool /*paused*/) {}
  // Whether its frame update changes something by itself over time (a
  // spin, an animation, a fall), rather than only answering input, other
  // objects and timers: while none does, a window may let frames rest.
  virtual bool animating() const { return false; }

  // A copy of this behaviour with every field's value (spawning copies).
  virtual std::unique_ptr<Behaviour> clone() const = 0;
  // Re-points references into a copied subtree at the copy's objects.
  virtual void remap(Remap& /*m*/) {}
  virtual std::uint8_t hooks() const = 0;
  // The size of its memory block (for setting blocks aside ahead of play).
  virtual std::size_t footprint() const = 0;
  // Its class, as one address per class: lookups by class compare these
  // instead of asking the type system (dynamic_cast is slow in a loop).
  virtual const void* kind() const = 0;

  // Delayed call of one of this behaviour's operations: never cancelled,
  // ends with the object. Two pending calls of one operation both run.
  template <class T> void invoke(void (T::*op)(), float delay);
  template <class T> void invokeRepeating(void (T::*op)(), float delay, float period);
  // Runs a timed sequence owned by this behaviour; it ends with the object.
  void startSequence(Sequence seq);

private:
  friend class Runtime;
  friend class GameObject;
  void scheduleCall(void (Behaviour::*op)(), float delay, float period);

  GameObject* object_ = nullptr;
  bool started_ = false;
  bool awoken_ = false;
};

namespace detail {
// Memory of removed behaviours, kept by size for the next behaviour of that
// size: spawning a copy in the middle of play takes no fresh heap memory
// once one like it has been removed.
void* takeBlock(std::size_t size);
void giveBlock(void* block, std::size_t size) noexcept;
// Sets `count` more blocks of that size aside (a level's start), so that
// the first spawns of play find them.
void reserveBlocks(std::size_t size, std::size_t count);
// Blocks come in steps of this many bytes; sizes within a step share a list.
inline constexpr std::size_t kBlockStep = 16;
std::size_t blockClass(std::size_t size);
} // namespace detail

// Base for every concrete behaviour: gives the copy and tells the runtime
// which per-frame hooks the class really overrides, so that behaviours
// without a frame update cost nothing per frame.
template <class T> class BehaviourOf : public Behaviour {
public:
  static void* operator new(std::size_t size) { return detail::takeBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept {
    detail::giveBlock(block, size);
  }
  std::size_t footprint() const override { return sizeof(T); }
  static const void* kindKey() {
    static const char key = 0;
    return &key;
  }
  const void* kind() const override { return kindKey(); }

  std::unique_ptr<Behaviour> clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
  std::uint8_t hooks() const override {
    std::uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)(float)>)
      h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)(float)>)
      h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)(float)>)
      h |= kHookLateUpdate;
    return h;
  }
  Ref<T> self() const;
};

template <class T> void Behaviour::invoke(void (T::*op)(), float delay) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  scheduleCall(static_cast<void (Behaviour::*)()>(op), delay, -1.0f);
}

template <class T> void Behaviour::invokeRepeating(void (T::*op)(), float delay, float period) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  scheduleCall(static_cast<void (Behaviour::*)()>(op), delay, period);
}

} // namespace engine
