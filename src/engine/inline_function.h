#pragma once
// A callable kept inside the object itself, never on the heap: for the
// callbacks that frames create (tween completions, tween setters), where
// std::function would allocate for any capture beyond two pointers. A
// capture too big for it does not compile; capture a handle or `this`
// instead of copies of large values.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity> class InlineFunction;

template <class R, class... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
      InlineFunction(F&& f) { // NOLINT: converts as std::function does
    using Stored = std::decay_t<F>;
    static_assert(sizeof(Stored) <= Capacity, "the capture is too big for an inline callback");
    static_assert(alignof(Stored) <= alignof(std::max_align_t));
    static_assert(std::is_nothrow_move_constructible_v<Stored>);
    ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
    call_ = [](void* p, Args&&... args) -> R {
      return (*static_cast<Stored*>(p))(std::forward<Args>(args)...);
    };
    manage_ = [](void* dst, void* src) noexcept {
      if (dst) ::new (dst) Stored(std::move(*static_cast<Stored*>(src)));
      static_cast<Stored*>(src)->~Stored();
    };
  }
  InlineFunction(InlineFunction&& o) noexcept { take(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      reset();
      take(o);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) { return call_(storage_, std::forward<Args>(args)...); }

  void reset() noexcept {
    if (manage_) manage_(nullptr, storage_);
    call_ = nullptr;
    manage_ = nullptr;
  }

private:
  // Moves the callable out of `o`, leaving it empty.
  void take(InlineFunction& o) noexcept {
    if (!o.call_) return;
    o.manage_(storage_, o.storage_);
    call_ = std::exchange(o.call_, nullptr);
    manage_ = std::exchange(o.manage_, nullptr);
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  R (*call_)(void*, Args&&...) = nullptr;
  void (*manage_)(void* dst, void* src) noexcept = nullptr;
};

} // namespace engine
