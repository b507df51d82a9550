#include "game/Racers/PlayerMechanic.h"

#include "game/Core/KeyBindings.h"
#include "game/Race/ReplayDeck.h"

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
    if (KeyBindings::Pressed(KeyAction::Left))
      horizontalInput = -s;
    else if (KeyBindings::Pressed(KeyAction::Right))
      horizontalInput = s;
    if (KeyBindings::Pressed(KeyAction::Forward))
      verticalInput = s;
    else if (KeyBindings::Pressed(KeyAction::Back))
      verticalInput = -s;
  }
}

void PlayerMechanic::HandleInputs() {
  if (ReplayDeck::Playing()) {
    // A replay steers with the pushes the recorded presses gave, in the frames they came.
    if (std::optional<Vector3> push = ReplayDeck::PressNow()) {
      relativeInput = *push;
      pendingPushes.push_back(relativeInput);
    }
    return;
  }
  Inputs();
  // A frame without a press leaves the last push in force until a physics step has pushed it.
  if (horizontalInput == 0 && verticalInput == 0) return;
  CalculateRelativeInput(mainCamera ? mainCamera->transform() : nullptr);
  if (relativeInput == Vector3::zero()) return;
  pendingPushes.push_back(relativeInput);
  ReplayDeck::Pressed(relativeInput);
}

void PlayerMechanic::Move() {
  // The relative input is the push of this step: zero again in the step after the one that
  // pushed, so a belt sees the racer steer for one step per press at any frame rate.
  if (pendingPushes.empty()) relativeInput = Vector3::zero();
  for (const Vector3& push : pendingPushes) PushAlong(push);
  pendingPushes.clear();
  SpeedLimit();
}

void PlayerMechanic::OnDisable() {
  // A press seen before the racer was held is not kept for when it is released.
  pendingPushes.clear();
  relativeInput = Vector3::zero();
}

// clang-format off
void PlayerMechanic::Reflect(TypeBuilder<PlayerMechanic>& t) {
  // Whether swipes or keys steer may be chosen at start, so the swipe reader is always needed.
  t.Field("swipe", &PlayerMechanic::swipe).Required()
      .Field("swipeSensevity", &PlayerMechanic::swipeSensevity).Min(0)
      .Field("mobile", &PlayerMechanic::mobile);
}
// clang-format on

ROLL_COMPONENT(PlayerMechanic, GameMechanic)
