#pragma once

#include "game/Racers/GameMechanic.h"
#include "game/Racers/SwipeControls.h"

#include "engine/render/Camera.h"

/// The player's racer: each swipe (or, on a desktop, each press of A, D, W or S) becomes one
/// push in a direction seen from the main camera.
class PlayerMechanic : public GameMechanic {
public:
  roll::Ref<SwipeControls> swipe;
  /// Magnitude of each input axis; only its sign changes the push.
  float swipeSensevity = 1;
  /// True: steer from swipes; false: steer from the keys.
  bool mobile = false;

  void Start() override;

  static void Reflect(roll::TypeBuilder<PlayerMechanic>& t);

protected:
  void HandleInputs() override;
  void Move() override;

private:
  void Inputs();

  roll::Ref<roll::Camera> mainCamera;
};
