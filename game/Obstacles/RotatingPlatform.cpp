#include "game/Obstacles/RotatingPlatform.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

using namespace roll;

namespace {

Transform* BodyTransformOf(Collider* other) { return other ? other->bodyTransform() : nullptr; }

}  // namespace

void RotatingPlatform::EnterMovingGroundCollider(Collider* other) {
  Transform* racer = BodyTransformOf(other);
  if (!racer) return;
  eggsList.emplace_back(racer);
  racer->SetParent(rotatingPlatform.get(), true);
}

void RotatingPlatform::ExitMovingGroundCollider(Collider* other) {
  Transform* racer = BodyTransformOf(other);
  if (!racer) return;
  // The list holds references, so the raw pointer is wrapped for the comparison. Erasing a single
  // element keeps the others in arrival order.
  auto it = std::find(eggsList.begin(), eggsList.end(), Ref<Transform>(racer));
  // Without this return, an exit with no matching enter would detach a body from whatever parent
  // it has.
  if (it == eggsList.end()) return;
  eggsList.erase(it);
  racer->SetParent(nullptr, true);
}

// clang-format off
void RotatingPlatform::Reflect(TypeBuilder<RotatingPlatform>& t) {
  t.Field("rotatingPlatform", &RotatingPlatform::rotatingPlatform).Required()
      .Operation("EnterMovingGroundCollider", &RotatingPlatform::EnterMovingGroundCollider)
      .Operation("ExitMovingGroundCollider", &RotatingPlatform::ExitMovingGroundCollider);
}
// clang-format on

ROLL_COMPONENT(RotatingPlatform, roll::Component)
