// Frame routines: coroutines that a component starts and that wait for seconds or for the
// end of the frame between their steps.
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);
//     co_await EndOfFrame();
//   }
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace bonk {

enum class RoutineWait { None, Seconds, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float seconds = 0.0f;
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The scheduler runs the first step when the routine is started, as the caller expects.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Destroy(); }

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }

  Handle handle_;
};

struct WaitSeconds {
  // Spelled out: clang before 16 cannot build an aggregate from parentheses.
  explicit WaitSeconds(float waitSeconds) : seconds(waitSeconds) {}

  float seconds;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = RoutineWait::Seconds;
    handle.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const noexcept {
    handle.promise().wait = RoutineWait::EndOfFrame;
  }
  void await_resume() const noexcept {}
};

// Names one started routine. It stays valid (and only tests "not running") after the end.
struct RoutineHandle {
  std::uint64_t id = 0;

  explicit operator bool() const { return id != 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace bonk
