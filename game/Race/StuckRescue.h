#pragma once

#include "game/Race/ProgressWatch.h"
#include "game/Race/Respawn.h"
#include "game/Racers/GameMechanic.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Puts a computer-driven racer that has stopped getting anywhere back on its checkpoint, as a
/// fall would: while it races, coming no nearer the race's final line by `progressStep` for
/// `rescueAfter` seconds of game time sends it back. The time is counted in physics steps, so
/// the rescue comes at the same moment at any frame rate.
///
/// It sits on the racer's object or below it (the autopilot's rig) and finds the racer's
/// `GameMechanic` and `Respawn` there or above.
class StuckRescue : public roll::Component {
public:
  /// Seconds without progress after which the racer is sent back.
  float rescueAfter = 6;
  /// World units nearer the final line that count as progress.
  float progressStep = 1.5f;
  /// A rescued racer lands up to this far to either side of the spawn point (along its right
  /// axis), drawn from the game's random generator, so that it takes another line than the one
  /// that trapped it.
  float spread = 0;

  /// Times this racer was sent back.
  int RescueCount() const { return rescues; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  static void Reflect(roll::TypeBuilder<StuckRescue>& t);

private:
  void Restart();
  void RacerRespawned(Respawn* respawn);

  roll::Ref<GameMechanic> racer;
  roll::Ref<Respawn> respawn;
  ProgressWatch progress;
  int rescues = 0;
};
