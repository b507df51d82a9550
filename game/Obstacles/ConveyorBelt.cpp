#include "game/Obstacles/ConveyorBelt.h"

#include "game/Racers/GameMechanic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

using namespace roll;

Transform* ConveyorBelt::BodyTransformOf(Collider* other) { return other ? other->bodyTransform() : nullptr; }

void ConveyorBelt::Start() { material = meshRenderer->material(); }

void ConveyorBelt::Update() {
  const float t = materialTiling + beltSpeed * Time::deltaTime();
  materialTiling = t;
  materialMainTextureOffset.y = t;
  // The scroll starts over once it has covered the texture's vertical tiling; the offset of
  // this frame still shows the value reached.
  if (t >= material->mainTextureScale().y) materialTiling = 0;
  material->SetMainTextureOffset(materialMainTextureOffset);
}

void ConveyorBelt::EnterMovingGround(Collider* other) {
  // A relay may still report enters while the belt is switched off; it carries nobody then.
  if (!isActiveAndEnabled()) return;
  Transform* racer = BodyTransformOf(other);
  if (!racer || routineDictionary.contains(racer)) return;
  RoutineHandle routine = StartRoutine(ApplyMovement(racer));
  if (routine) routineDictionary.emplace(racer, routine);
}

void ConveyorBelt::ExitMovingGround(Collider* other) {
  Transform* racer = BodyTransformOf(other);
  if (!racer) return;
  auto it = routineDictionary.find(racer);
  if (it == routineDictionary.end()) return;
  StopRoutine(it->second);
  routineDictionary.erase(it);
}

std::size_t ConveyorBelt::CarriedCount() const {
  std::size_t live = 0;
  for (const auto& [racer, routine] : routineDictionary)
    if (racer) ++live;
  return live;
}

Vector3 ConveyorBelt::CarryOf(const Transform* racer) const {
  if (!racer) return Vector3::zero();
  for (const auto& [carried, routine] : routineDictionary)
    if (carried.get() == racer) return transform()->forward() * movingSpeed;
  return Vector3::zero();
}

void ConveyorBelt::OnDisable() {
  StopAllRoutines();
  routineDictionary.clear();
}

Routine ConveyorBelt::ApplyMovement(Ref<Transform> racer) {
  Ref<Rigidbody> body = racer ? racer->GetComponent<Rigidbody>() : nullptr;
  if (!body) co_return;
  Ref<GameMechanic> mechanic = racer->GetComponent<GameMechanic>();
  // The belt carries and pushes once per physics step, so it runs as fast at any frame rate.
  while (true) {
    co_await NextFixedStep();
    // A racer destroyed while on the belt ends its own routine and leaves the list.
    if (!racer || !body) {
      routineDictionary.erase(racer);
      co_return;
    }
    const Vector3 forward = transform()->forward();
    racer->SetPosition(racer->position() + forward * (movingSpeed * Time::fixedDeltaTime()));
    // Only a racer that lets go is pushed as well; one that steers is only carried.
    if (mechanic && mechanic->RelativeInput() == Vector3::zero()) body->AddForce(forward * force, ForceMode::Force);
  }
}

// clang-format off
void ConveyorBelt::Reflect(TypeBuilder<ConveyorBelt>& t) {
  t.Field("movingSpeed", &ConveyorBelt::movingSpeed)
      .Field("force", &ConveyorBelt::force)
      .Field("meshRenderer", &ConveyorBelt::meshRenderer).Required()
      .Field("beltSpeed", &ConveyorBelt::beltSpeed)
      .Operation("EnterMovingGround", &ConveyorBelt::EnterMovingGround)
      .Operation("ExitMovingGround", &ConveyorBelt::ExitMovingGround);
}
// clang-format on

ROLL_COMPONENT(ConveyorBelt, roll::Component)
