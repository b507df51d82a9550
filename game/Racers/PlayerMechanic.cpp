#include "game/Racers/PlayerMechanic.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using namespace roll;

void PlayerMechanic::Awake() {
  GameMechanic::Awake();
  // The device decides between strokes and keys, whatever the racer was saved with.
  mobile = Input::steering() == SteeringInput::Strokes;
}

void PlayerMechanic::Start() { mainCamera = Camera::main(); }

void PlayerMechanic::Inputs() {
  const float s = swipeSensevity;
  horizontalInput = 0;
  verticalInput = 0;
  if (mobile) {
    if (swipe->SwipeLeft())
      horizontalInput = -s;
    else if (swipe->SwipeRight())
      horizontalInput = s;
    if (swipe->SwipeUp())
      verticalInput = s;
    else if (swipe->SwipeDown())
      verticalInput = -s;
  } else {
    // Only the frame a key goes down counts: holding a key does not repeat the push.
    if (Input::GetKeyDown(KeyCode::A))
      horizontalInput = -s;
    else if (Input::GetKeyDown(KeyCode::D))
      horizontalInput = s;
    if (Input::GetKeyDown(KeyCode::W))
      verticalInput = s;
    else if (Input::GetKeyDown(KeyCode::S))
      verticalInput = -s;
  }
}

void PlayerMechanic::HandleInputs() {
  Inputs();
  CalculateRelativeInput(mainCamera ? mainCamera->transform() : nullptr);
}

void PlayerMechanic::Move() {
  ApplyPush();
  SpeedLimit();
}

void PlayerMechanic::Reflect(TypeBuilder<PlayerMechanic>& t) {
  // Whether swipes or keys steer may be chosen at start, so the swipe reader is always needed.
  t.Field("swipe", &PlayerMechanic::swipe).Required()
      .Field("swipeSensevity", &PlayerMechanic::swipeSensevity).Min(0)
      .Field("mobile", &PlayerMechanic::mobile);
}

ROLL_COMPONENT(PlayerMechanic, GameMechanic)
