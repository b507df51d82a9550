#pragma once

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace roll {

class Component;
class RoutineTask;

/// Names a started routine, for `StopRoutine`. Stays valid (and harmless) after the routine ends.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

/// A routine: a coroutine owned by a component that suspends between frames.
///
///   Routine Fly() {
///     co_await Seconds(2);
///     co_await NextFrame();
///     co_await Land();          // runs another routine to its end
///   }
///   StartRoutine(Fly());
///
/// A `Routine` object owns its coroutine frame; destroying it (when the routine is stopped,
/// or its owner's object is deactivated or destroyed) frees the frame without resuming it.
class Routine {
public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    // Set while the awaiting routine runs this one's first step from inside its co_await.
    bool startedInline = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it inside the awaiting one, which resumes when it ends. The hand-over
  // is a plain call, not a coroutine handle returned to resume: a browser's WebAssembly may lack
  // the tail calls that would need.
  bool await_ready() const noexcept { return done(); }
  bool await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

private:
  friend class World;
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

enum class WaitKind { None, NextFrame, FixedStep, EndOfFrame, Seconds, SecondsRealtime, Until };

/// The awaitables a routine suspends on.
struct Wait {
  explicit Wait(WaitKind k, double a = 0, std::function<bool()> p = {}) : kind(k), amount(a), predicate(std::move(p)) {}

  WaitKind kind;
  double amount;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resumes at the routine pass of the next frame.
inline Wait NextFrame() { return Wait(WaitKind::NextFrame); }
/// Resumes after the next physics step.
inline Wait NextFixedStep() { return Wait(WaitKind::FixedStep); }
/// Resumes after rendering, at the end of this frame (or of the next, if this one's end has passed).
inline Wait EndOfFrame() { return Wait(WaitKind::EndOfFrame); }
/// Resumes on the first frame after `seconds` of scaled game time have passed, counted from the
/// end of the current frame; never while the time scale is 0.
inline Wait Seconds(float seconds) { return Wait(WaitKind::Seconds, seconds); }
/// Like `Seconds`, in unscaled time.
inline Wait SecondsRealtime(float seconds) { return Wait(WaitKind::SecondsRealtime, seconds); }
/// Resumes after the first physics step at which `seconds` of physics time have passed since the
/// call, and after one step at least: a rhythm kept in physics steps is the same at any frame rate.
Routine FixedSeconds(float seconds);
/// Resumes on the first frame (from the next one on) at which `predicate` holds; tested once per frame.
/// Capture only pointers (or `this`) in a lambda written inside the `co_await` expression: GCC 12
/// destroys such temporaries twice, which a capture that owns something (a shared_ptr) does not survive.
inline Wait Until(std::function<bool()> predicate) { return Wait(WaitKind::Until, 0, std::move(predicate)); }

}  // namespace roll
