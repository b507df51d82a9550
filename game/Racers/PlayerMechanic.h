#pragma once

#include "game/Racers/GameMechanic.h"
#include "game/Racers/SwipeControls.h"

#include "engine/render/Camera.h"

#include <vector>

/// The player's racer: each swipe (or, on a desktop, each press of A, D, W or S) becomes one
/// push in a direction seen from the main camera.
///
/// A press is seen in a frame step and pushed in the next physics step, exactly once, however
/// many physics steps (none, one or several) the frame rate puts between two frames: the same
/// press gives the same push at 30 fps and at 240 fps.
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
  void OnDisable() override;

  static void Reflect(roll::TypeBuilder<PlayerMechanic>& t);

protected:
  void HandleInputs() override;
  void Move() override;

private:
  void Inputs();

  /// Directions of the presses seen since the last physics step, pushed together in the next.
  std::vector<roll::Vector3> pendingPushes;

  roll::Ref<roll::Camera> mainCamera;
};
