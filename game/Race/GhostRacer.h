#pragma once

#include "game/Progress/LevelsSO.h"
#include "game/Progress/PlayerSkinDatabase.h"
#include "game/Race/BestRun.h"
#include "game/Race/GhostRecording.h"

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <optional>

/// The player's race against their own best run of the world.
///
/// It records the player's run: the ball's pose every `poseSteps` physics steps from the race
/// start and the time at each checkpoint reached; at a finish that beats the world's best it
/// keeps the run as the new best (`BestRun::Offer`). A race restarted or left before the finish
/// keeps nothing.
///
/// When the world has a best run recorded on its present content and ghosts are on, a copy of
/// the skin worn in that run, made translucent, rolls along the recorded poses: it has no
/// collider and casts no shadow, and it is no racer, so nothing counts it. It sits on the grid
/// from the countdown, moves from the start and vanishes where the best run finished.
///
/// At each checkpoint the best run also reached, and at the finish, `OnSplit` tells how far the
/// player is ahead (negative) or behind.
class GhostRacer : public roll::Component {
public:
  roll::Ref<LevelsSO> levelsSO;
  roll::Ref<PlayerSkinDatabase> playerSkinDatabase;
  /// Opacity of the ghost's colours, 0 to 1.
  float alpha = 0.4f;
  /// Physics steps between two recorded poses (2 at 50 steps a second: 25 poses a second).
  int poseSteps = 2;

  struct Split {
    /// The checkpoint's id; -1 at the finish.
    int checkpoint = -1;
    /// Race seconds now minus race seconds of the best run there.
    float difference = 0;
  };
  static roll::Event<const Split&> OnSplit;

  /// The best run raced against (its ghost shown or not); null when there is none.
  const GhostRecording* Best() const { return best ? &*best : nullptr; }
  /// The run recorded so far in this race.
  const GhostRecording& Run() const { return run; }
  /// The ghost's model; null while no ghost is shown.
  roll::GameObject* GhostModel() const { return model.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  static void Reflect(roll::TypeBuilder<GhostRacer>& t);

private:
  void Prepare();
  void RaceStarted();
  void PlayerFinished();
  void Record();
  void BuildModel(const std::string& skinName);

  BestRun::World world;
  std::optional<GhostRecording> best;
  std::optional<float> previousBestTime;
  GhostRecording run;
  roll::Ref<roll::GameObject> model;
  bool prepared = false;
  bool racing = false;
  int steps = 0;
  int lastCheckpoint = 0;
  float startTime = 0;
};
