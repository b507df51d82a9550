#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>

namespace roll {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) return p.continuation;
  if (p.task) p.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  log::Error("core", "a routine threw an exception; routines must not throw");
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  return handle_;
}

void Wait::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  ROLL_ASSERT(task, "a routine must be started with StartRoutine before it can wait");
  World::Get().SuspendRoutine(task, std::move(*this), h);
}

Routine FixedSeconds(float seconds) {
  // A hair of slack, so that an interval of whole steps is not rounded up to one more.
  const double until = Time::fixedTimeAsDouble() + seconds - 1e-6;
  do {
    co_await NextFixedStep();
  } while (Time::fixedTimeAsDouble() < until);
}

}  // namespace roll
