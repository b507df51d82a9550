#pragma once

#include "engine/core/Time.h"

#include <functional>
#include <vector>

namespace roll {

/// Runs frames in the engine's fixed order:
///  1. time; 2. input; 3. pending `Start`s;
///  4. physics steps (0 or more): `FixedUpdate` → fixed-step tweens → physics step → contact
///     and trigger hooks → routines waiting for a physics step;
///  5. `Update`; 6. routines waiting a frame, seconds or a condition; 7. tweens;
///  8. animators, then `LateUpdate`; 9. render; 10. routines waiting for the end of the frame;
///  11. deferred destroys, then activation of a finished scene load.
/// Modules other than core plug their work into the phases below.
class PlayerLoop {
public:
  /// `BeforeFixedSteps` runs once before the first physics step of a frame (not in a frame
  /// without one), `AfterFixedSteps` once after the last, in every frame.
  enum class Phase {
    Input,
    BeforeFixedSteps,
    FixedTweens,
    Physics,
    AfterFixedSteps,
    Tweens,
    Animators,
    Render,
    FrameEnd,
    Count
  };

  explicit PlayerLoop(Clock& clock) : clock_(&clock) {}

  void RunFrame();
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
  }
  /// Runs frames until `done` holds or `maxFrames` have run; true when `done` held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  void SetClock(Clock& clock) { clock_ = &clock; }

  /// The next frame counts as one short frame (at most 1/60 s) whatever its clock says: the
  /// app was held (in the background, minimised) and the time that went by is not the game's.
  static void DiscardElapsedTime();

  /// Adds work to a phase; systems of one phase run in the order they were added.
  /// Returns an id for `RemoveSystem`.
  static int AddSystem(Phase phase, std::function<void()> work);
  static void RemoveSystem(int id);

private:
  Clock* clock_;
};

}  // namespace roll
