#include "game/Racers/GameMechanic.h"

#include "engine/physics/Collider.h"

#include "engine/render/DebugDraw.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using namespace roll;

namespace {

// Renormalising after dropping y keeps a tilted axis at full strength: (0.6, -0.8, 0) becomes (1,
// 0, 0).
Vector3 Flattened(Vector3 axis) {
  axis.y = 0;
  return axis.normalized();
}

}  // namespace

void GameMechanic::Update() {
  HandleInputs();
  if (DebugDraw::enabled()) DrawDebug();
}

void GameMechanic::DrawDebug() {
  Vector3 origin = gyroscope->position();
  DebugDraw::WireSphere(origin + checkerOffset, checkerRadius, isOnGround ? Color::green() : Color::red());
}

void GameMechanic::FixedUpdate() {
  // Upright before every step as after every frame: what looks from the gyroscope after a step
  // sees it turned by that step's roll alone, at any frame rate.
  Gyro();
  CheckerGround();
  Move();
}

void GameMechanic::LateUpdate() { Gyro(); }

void GameMechanic::Gyro() { gyroscope->SetRotation(Quaternion::identity()); }

void GameMechanic::CheckerGround() {
  Vector3 origin = gyroscope->position();
  isOnGround = Physics::CheckSphere(origin + checkerOffset, checkerRadius, groundLayers);
}

void GameMechanic::SpeedLimit() {
  // The cap covers the vertical speed too, so a falling racer is slowed as well.
  Vector3 v = myBody->velocity();
  // Comparing squares avoids a square root. With a cap of 10, (0, -12, 16) gives 400 > 100 and
  // becomes (0, -6, 8), keeping its direction.
  if (v.sqrMagnitude() > maxVelocity * maxVelocity) myBody->SetVelocity(v.normalized() * maxVelocity);
}

void GameMechanic::CalculateRelativeInput(const Transform* reference) {
  if (!reference) {
    relativeInput = Vector3::zero();
    return;
  }
  // Normalising discards the size of the inputs and keeps only their ratio: 1 and 1 push exactly
  // like 0.5 and 0.5.
  Vector3 d = Flattened(reference->forward()) * verticalInput + Flattened(reference->right()) * horizontalInput;
  relativeInput = d.normalized();
}

void GameMechanic::PushAlong(Vector3 direction) {
  if (isOnGround) myBody->AddForce(direction * moveSpeed, forceMode);
}

void GameMechanic::FinishRace(int position) {
  finishRacePosition = position;
  visual->SetActive(false);
  // Kinematic before the colliders go off, so gravity cannot pull the body through the track.
  myBody->SetIsKinematic(true);
  gyroscope->gameObject()->SetActive(false);
  // A finished racer is no obstacle: the racers behind it pass through the line.
  for (Collider* collider : gameObject()->GetComponentsInChildren<Collider>()) collider->SetEnabled(false);
  SetEnabled(false);
}

// clang-format off
void GameMechanic::Reflect(TypeBuilder<GameMechanic>& t) {
  t.Field("myBody", &GameMechanic::myBody).Required()
      .Field("moveSpeed", &GameMechanic::moveSpeed).Min(0)
      .Field("forceMode", &GameMechanic::forceMode)
      .Field("maxVelocity", &GameMechanic::maxVelocity).Min(0)
      .Field("visual", &GameMechanic::visual).Required()
      .Field("gyroscope", &GameMechanic::gyroscope).Required()
      .Field("checkerOffset", &GameMechanic::checkerOffset)
      .Field("checkerRadius", &GameMechanic::checkerRadius).Min(0)
      .Field("groundLayers", &GameMechanic::groundLayers);
}
// clang-format on

ROLL_COMPONENT(GameMechanic, roll::Component)
