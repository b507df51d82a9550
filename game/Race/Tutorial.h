#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <string>

class PlayerMechanic;
class SwipeControls;

/// The first race's lesson: from the race start a hint stays on screen until the player's
/// first swipe (on a desktop steered by keys, the first steering key), while the race runs on
/// as usual. The swipe stores "Is Tutorial Finished" = 1 and the hint never comes back; leaving
/// the race before it leaves the flag unset.
class Tutorial : public roll::Component {
public:
  /// The hint overlay.
  roll::Ref<roll::GameObject> tutorialUI;
  /// Shown inside the hint when swipes steer (a phone, or mouse strokes); may be empty.
  roll::Ref<roll::GameObject> swipeHint;
  /// Shown inside the hint when the A, D, W and S keys steer; may be empty.
  roll::Ref<roll::GameObject> keysHint;

  Tutorial();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  /// The stored flag equals 1 (an absent key reads as 0).
  bool GetTutorialSave() const;
  void SetTutorialSave(bool isFinished) const;

  /// Store key of the finished flag.
  const std::string& isTutorialFinishedKey() const { return isTutorialFinished; }

  static void Reflect(roll::TypeBuilder<Tutorial>& t);

private:
  void TutorialController();
  roll::Routine TutorialRoutine();
  /// The player steered this frame: a swipe, or with key steering a steering key.
  bool PlayerSteered() const;
  /// The player's racer reads the A, D, W and S keys rather than swipes.
  bool SteersByKeys() const;

  std::string isTutorialFinished;
  roll::Ref<SwipeControls> playerSwipeControls;
  roll::Ref<PlayerMechanic> playerMechanic;
};
