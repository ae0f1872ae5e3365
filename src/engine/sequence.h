#pragma once
// Timed sequences: coroutines owned by a behaviour that wait a number of
// seconds or the next frame between steps. The runtime resumes them after
// the frame update; they end with their object or scene.
#include <exception>
#include <utility>

#include "engine/coroutine.h"

namespace engine {

class Sequence {
public:
  struct promise_type {
    double resumeAt = 0;       // game time at which to resume
    long long resumeFrame = 0; // never before this frame
    float waitSeconds = -1;    // set by Wait, turned into resumeAt by the runtime
    Sequence get_return_object() {
      return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = co::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  Handle release() { return std::exchange(h_, {}); }

private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// co_await Wait{seconds}: resumes once that much game time has passed, and
// never in the frame that started the wait (a wait of 0 resumes next frame).
struct Wait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = 0; }
  void await_resume() const noexcept {}
};

} // namespace engine
