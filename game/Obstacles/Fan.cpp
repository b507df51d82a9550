#include "game/Obstacles/Fan.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

using namespace roll;

void Fan::StartAirflow(Collider* other) {
  if (!other) return;
  Ref<Transform> key = other->transform();
  if (RoutineDictionary.contains(key)) return;
  Transform* bodyTransform = other->bodyTransform();
  Ref<Rigidbody> body = bodyTransform ? bodyTransform->GetComponent<Rigidbody>() : nullptr;
  // A collider without a body still gets an entry, though its routine ends at once without
  // pushing.
  RoutineDictionary.emplace(key, StartRoutine(ApplyAirFlow(body)));
}

void Fan::StopAirflow(Collider* other) {
  if (!other) return;
  auto it = RoutineDictionary.find(other->transform());
  if (it == RoutineDictionary.end()) return;
  StopRoutine(it->second);
  RoutineDictionary.erase(it);
}

Routine Fan::ApplyAirFlow(Ref<Rigidbody> body) {
  // One push per physics step, so the stream is as strong at any frame rate.
  while (body) {
    body->AddForce(transform()->forward() * fanSpeed, ForceMode::Force);
    co_await NextFixedStep();
  }
}

void Fan::Reflect(TypeBuilder<Fan>& t) {
  t.Field("fanSpeed", &Fan::fanSpeed)
      .Operation("StartAirflow", &Fan::StartAirflow)
      .Operation("StopAirflow", &Fan::StopAirflow);
}

ROLL_COMPONENT(Fan, roll::Component)
