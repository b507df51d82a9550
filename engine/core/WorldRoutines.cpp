// The world's routine scheduler: starting and stopping routines, and resuming each where its
// wait is over (after a physics step, each frame, at the end of the frame).
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace roll {
namespace {

// Scaled time compared with a routine's target: sums of 1/60 s steps land a hair below the
// exact value, which must not hold a wait back by a frame.
constexpr double kTimeSlack = 1e-7;

}  // namespace

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (!owner->gameObject_->activeInHierarchy_ || owner->destroying_) {
    log::Warn("core", "routine not started: '{}' is not active", owner->gameObject_->name());
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  RoutineTask* t = task.get();
  t->id = nextRoutineId_++;
  t->owner = owner;
  t->root = std::move(routine);
  t->root.handle_.promise().task = t;
  t->resumePoint = t->root.handle_;
  tasks_.push_back(std::move(task));
  ++owner->routineCount_;
  RoutineHandle h{t->id};
  Resume(t);
  if (taskPassDepth_ == 0) CompactTasks();
  return h;
}

void World::Resume(RoutineTask* t) {
  t->running = true;
  t->wait = Wait{WaitKind::None};
  t->resumePoint.resume();
  t->running = false;
  if (t->finished) Retire(t);
  if (t->stopped || t->finished) {
    t->root = Routine();
    tasksDirty_ = true;
  }
}

void World::SuspendRoutine(RoutineTask* t, Wait wait, std::coroutine_handle<> at) {
  t->resumePoint = at;
  t->suspendFrame = Time::frameCount();
  t->suspendPass = passSerial_;
  switch (wait.kind) {
    case WaitKind::Seconds: t->target = Time::timeAsDouble() + wait.amount; break;
    case WaitKind::SecondsRealtime: t->target = Time::unscaledTimeAsDouble() + wait.amount; break;
    default: break;
  }
  t->wait = std::move(wait);
}

void World::StopRoutine(Component* owner, RoutineHandle handle) {
  for (auto& t : tasks_) {
    if (t->id != handle.id || t->owner != owner || t->stopped || t->finished) continue;
    t->stopped = true;
    Retire(t.get());
    tasksDirty_ = true;
    if (!t->running) t->root = Routine();
    break;
  }
  if (taskPassDepth_ == 0) CompactTasks();
}

void World::StopAllRoutines(Component* owner) {
  if (owner->routineCount_ == 0) return;
  bool any = false;
  for (auto& t : tasks_) {
    if (t->owner != owner || t->stopped || t->finished) continue;
    t->stopped = true;
    Retire(t.get());
    any = true;
    if (!t->running) t->root = Routine();
  }
  if (any) {
    tasksDirty_ = true;
    if (taskPassDepth_ == 0) CompactTasks();
  }
}

void World::Retire(RoutineTask* t) {
  if (t->retired) return;
  t->retired = true;
  --t->owner->routineCount_;
}

void World::CompactTasks() {
  if (!tasksDirty_) return;
  // A task still running (a routine that stopped itself) keeps its entry until it suspends.
  std::erase_if(tasks_, [](auto& t) { return (t->stopped || t->finished) && !t->running; });
  tasksDirty_ = std::any_of(tasks_.begin(), tasks_.end(), [](auto& t) { return t->stopped || t->finished; });
}

template <class Eligible>
void World::ResumeWhere(Eligible eligible) {
  ++passSerial_;
  ++taskPassDepth_;
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->stopped || t->finished || t->running) continue;
    if (eligible(*t)) Resume(t);
  }
  --taskPassDepth_;
  if (taskPassDepth_ == 0) CompactTasks();
}

void World::ResumeFixedStepRoutines() {
  const auto pass = passSerial_ + 1;
  ResumeWhere([pass](const RoutineTask& t) { return t.wait.kind == WaitKind::FixedStep && t.suspendPass < pass; });
}

void World::ResumeFrameRoutines() {
  const auto frame = Time::frameCount();
  const bool timeRuns = Time::timeScale() != 0.0f;
  const double now = Time::timeAsDouble();
  const double real = Time::unscaledTimeAsDouble();
  ResumeWhere([&](RoutineTask& t) {
    if (t.suspendFrame >= frame) return false;
    switch (t.wait.kind) {
      case WaitKind::NextFrame: return true;
      case WaitKind::Seconds: return timeRuns && now + kTimeSlack >= t.target;
      case WaitKind::SecondsRealtime: return real + kTimeSlack >= t.target;
      case WaitKind::Until: return t.wait.predicate && t.wait.predicate();
      default: return false;
    }
  });
}

void World::ResumeEndOfFrameRoutines() {
  const auto pass = passSerial_ + 1;
  ResumeWhere([pass](const RoutineTask& t) { return t.wait.kind == WaitKind::EndOfFrame && t.suspendPass < pass; });
}

std::size_t World::routineCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->stopped && !t->finished; }));
}

}  // namespace roll
