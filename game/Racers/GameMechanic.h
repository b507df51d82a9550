#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

/// The racer base shared by the player and the bots: a rolling body pushed in the direction
/// its driver chooses. Each frame the subclass produces the steering inputs (`HandleInputs`);
/// each physics step the ground is checked and the subclass moves the body (`Move`); after
/// each frame the gyroscope is stood upright again (`Gyro`).
class GameMechanic : public roll::Component {
public:
  roll::Ref<roll::Rigidbody> myBody;
  float moveSpeed = 10;
  roll::ForceMode forceMode = roll::ForceMode::Force;
  /// World units per second; caps the whole velocity, the vertical part included.
  float maxVelocity = 10;
  /// Visible model holder, hidden at the finish.
  roll::Ref<roll::GameObject> visual;
  /// Upright frame: origin of the ground check and steering frame of the bots.
  roll::Ref<roll::Transform> gyroscope;
  /// Offset of the ground-check sphere's centre from the gyroscope, on world axes.
  roll::Vector3 checkerOffset;
  float checkerRadius = 2;
  roll::LayerMask groundLayers;

  /// The steering direction in world space: a unit vector with y = 0, or zero.
  roll::Vector3 RelativeInput() const { return relativeInput; }
  /// -1 while racing, then the 0-based finishing position.
  int FinishRacePosition() const { return finishRacePosition; }
  /// Ends the racer's part in the race: it vanishes, stops and never steers again.
  void FinishRace(int finishRacePosition);

  // The order of the steps is the base's: subclasses fill in HandleInputs and Move and never
  // replace these hooks, so the ground check always runs between the inputs and the move.
  void Update() final;
  void FixedUpdate() final;
  void LateUpdate() final;

  static void Reflect(roll::TypeBuilder<GameMechanic>& t);

protected:
  /// Each physics step, after the ground check.
  virtual void Move() = 0;
  /// Each frame: sets `horizontalInput`, `verticalInput` and `relativeInput`.
  virtual void HandleInputs() = 0;
  /// After each frame and before each physics step: turns the gyroscope back to the identity
  /// rotation.
  virtual void Gyro();
  /// Each frame while debug drawing is on: the ground-check sphere (green on the ground).
  virtual void DrawDebug();

  void SpeedLimit();
  void CheckerGround();
  /// Sets `relativeInput` from the two inputs, on the flattened axes of `reference`.
  void CalculateRelativeInput(const roll::Transform* reference);
  /// Adds `moveSpeed` × `relativeInput` when on the ground.
  void ApplyPush() { PushAlong(relativeInput); }
  /// Adds `moveSpeed` × `direction` when on the ground.
  void PushAlong(roll::Vector3 direction);

  float horizontalInput = 0;
  float verticalInput = 0;
  bool isOnGround = true;
  roll::Vector3 relativeInput;
  int finishRacePosition = -1;
};
