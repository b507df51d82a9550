#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>

namespace roll {

void Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.continuation) {
    // The awaiting routine goes on from here (and may free this frame: nothing here touches it
    // afterwards). One that is still inside its co_await sees this routine done and goes on itself.
    if (!p.startedInline) p.continuation.resume();
    return;
  }
  if (p.task) p.task->finished = true;
}

void Routine::promise_type::unhandled_exception() {
  log::Error("core", "a routine threw an exception; routines must not throw");
  std::terminate();
}

bool Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.task = parent.promise().task;
  child.continuation = parent;
  child.startedInline = true;
  handle_.resume();
  child.startedInline = false;
  // Suspended: it resumes the parent when it ends. Done already: the parent goes straight on.
  return !handle_.done();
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
