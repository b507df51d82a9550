/*
 * Drives one frame at a time, calling the world's hooks and the systems registered for each phase
 * in a fixed sequence. A frame first turns the clock's reading into scaled and unscaled time; the
 * physics loop then steps `fixedTime_` towards the scaled time. The system list and the discard
 * flag are shared by all loops, while each loop has its own clock pointer.
 */
#include "engine/core/PlayerLoop.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace roll {
namespace {

struct System {
  int id;
  PlayerLoop::Phase phase;
  std::function<void()> work;
};

std::vector<System>& Systems() {
  static std::vector<System> systems;
  return systems;
}
int gNextSystemId = 1;
bool gDiscardElapsed = false;
constexpr double kResumedFrame = 1.0 / 60.0;

void RunPhase(PlayerLoop::Phase phase) {
  // Index loop: a system may add or remove systems while running.
  auto& systems = Systems();
  for (std::size_t i = 0; i < systems.size(); ++i) {
    if (systems[i].phase != phase) continue;
    // The function is copied because the call may grow or shrink the list, which could move or
    // destroy the one being run.
    auto work = systems[i].work;
    work();
  }
}

}  // namespace

int PlayerLoop::AddSystem(Phase phase, std::function<void()> work) {
  int id = gNextSystemId++;
  Systems().push_back({id, phase, std::move(work)});
  return id;
}

void PlayerLoop::RemoveSystem(int id) {
  std::erase_if(Systems(), [id](const System& s) { return s.id == id; });
}

void PlayerLoop::RunFrame() {
  World& world = World::Get();

  // 1. Time.
  double real = std::max(0.0, clock_->NextFrame());
  if (gDiscardElapsed) {
    gDiscardElapsed = false;
    // A 40 s gap becomes 1/60 s here, in unscaled time too, while a 0.01 s frame keeps its length.
    real = std::min(real, kResumedFrame);
  }
  double capped = std::min(real, static_cast<double>(Time::maximumDeltaTime_));
  double scaled = capped * Time::timeScale_;
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = static_cast<float>(real);
  Time::deltaTime_ = static_cast<float>(scaled);
  Time::time_ += scaled;
  Time::unscaledTime_ += real;
  Time::realtime_ += real;

  // 2. Input.
  RunPhase(Phase::Input);

  // 3. First-frame hooks.
  world.RunStarts();

  // 4. Physics steps: as many as fit in the scaled time, at most as many as fit in the cap.
  const double step = Time::fixedDeltaTime_;
  // With the defaults, 0.3333 / 0.02 is 16.67, so 16 steps; the 1e-6 keeps a quotient just under a
  // whole number from losing a step.
  const int maxSteps = std::max(1, static_cast<int>(std::floor(Time::maximumDeltaTime_ / step + 1e-6)));
  int steps = 0;
  // From zero at 1/60 s a frame, the first frame reaches 0.0167 and runs no step; the second
  // reaches 0.0333 and runs one.
  while (Time::fixedTime_ + step <= Time::time_ + 1e-9 && steps < maxSteps) {
    if (steps == 0) RunPhase(Phase::BeforeFixedSteps);
    Time::fixedTime_ += step;
    Time::inFixedStep_ = true;
    world.RunFixedUpdates();
    RunPhase(Phase::FixedTweens);
    RunPhase(Phase::Physics);
    // Still inside the flag, so resumed routines read the fixed step as their delta time.
    world.ResumeFixedStepRoutines();
    Time::inFixedStep_ = false;
    ++steps;
  }
  // Time the steps could not catch up with is dropped rather than owed.
  if (Time::fixedTime_ + step <= Time::time_) Time::fixedTime_ = Time::time_;
  RunPhase(Phase::AfterFixedSteps);

  // 5. - 8.
  world.RunUpdates();
  world.ResumeFrameRoutines();
  RunPhase(Phase::Tweens);
  RunPhase(Phase::Animators);
  world.RunLateUpdates();

  // 9. - 10.
  RunPhase(Phase::Render);
  world.ResumeEndOfFrameRoutines();

  // 11.
  world.FlushDestroys();
  SceneManager::ProcessPendingLoad();
  RunPhase(Phase::FrameEnd);
}

void PlayerLoop::DiscardElapsedTime() { gDiscardElapsed = true; }

bool PlayerLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    RunFrame();
  }
  // Tested once more, since the last frame may have made it true.
  return done();
}

}  // namespace roll
