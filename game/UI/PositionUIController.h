#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class RaceManager;

/// The in-race place label ("3" of "3/8") and the racer count beside it. Waits for the race
/// manager, then follows the live ranking; the place label is rewritten only when the place
/// changes.
class PositionUIController : public roll::Component {
public:
  /// The player's 1-based place.
  roll::Ref<roll::Text> playerPositionText;
  /// The number of racers; written once, when the race manager is found.
  roll::Ref<roll::Text> totalRacerText;

  void Start() override;
  void Update() override;

  /// The race manager once found; null before.
  RaceManager* raceManager() const;
  /// The place shown now.
  int playerPosition() const { return playerPosition_; }

  static void Reflect(roll::TypeBuilder<PositionUIController>& t);

private:
  roll::Routine FindRaceManagerRoutine();
  void SetPlayerPositionText();

  roll::Ref<RaceManager> raceManager_;
  int playerPosition_ = 0;
};
