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
  /// True: steer from swipes; false: steer from the keys. Set at creation from the device's
  /// choice (`Input::steering()`).
  bool mobile = false;

  void Awake() override;
  void Start() override;

  static void Reflect(roll::TypeBuilder<PlayerMechanic>& t);

protected:
  void HandleInputs() override;
  void Move() override;

private:
  void Inputs();

  roll::Ref<roll::Camera> mainCamera;
};
