#include "engine/physics/detail/PhysicsWorld.h"

// After the step: poses back to the transforms, and the interpolation between the last two
// steps.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletHeap.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldHelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace roll::phys {

using namespace flags;
using namespace world;

void PhysicsWorld::ShowPose(BodyEntry& b, Vector3 position, Quaternion rotation) {
  Transform* t = b.transform;
  if (Transform* parent = t->parent())
    t->SetLocalPositionAndRotation(parent->InverseTransformPoint(position),
                                   Quaternion::Inverse(parent->rotation()) * rotation);
  else
    t->SetLocalPositionAndRotation(position, rotation);
  // Not a change made by the game: the next sync must not push it back to the body.
  t->SetHasChanged(false);
  if (!b.collidersOnBody)
    for (ColliderEntry* e : b.colliders) e->transform->SetHasChanged(false);
}

// After the step: the poses of the bodies the step moved go to their transforms, and
// interpolated bodies keep the poses of their last two steps. One pass, so that each body's
// data is fetched once.
void PhysicsWorld::WriteBack() {
  const std::size_t n = bodies_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The bodies sit apart in memory: ask for the next ones' data ahead of the pass.
    if (i + 8 < n) {
      const BodyEntry* ahead = bodies_[i + 8];
      __builtin_prefetch(ahead->body.get());
      __builtin_prefetch(reinterpret_cast<const char*>(ahead->body.get()) + 64);
      ahead->transform->PrefetchPose();
    }
    if (i + 16 < n) {
      __builtin_prefetch(bodies_[i + 16]);
      __builtin_prefetch(&bodies_[i + 16]->stepPosition);
    }
    BodyEntry& b = *bodies_[i];
    b.showsBlend = false;
    if (!b.inWorld) {
      b.hasStepPoses = false;
      continue;
    }
    btRigidBody& body = *b.body;
    bool moved;
    if (b.wasKinematic) {
      moved = b.writeBack;
      b.writeBack = false;
    } else {
      moved = b.activeBeforeStep || body.isActive();
      if (moved) {
        const float cap = b.maxAngularVelocity;
        btVector3 w = body.getAngularVelocity();
        if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
      }
    }
    if (!moved && !b.interpolate) {
      b.hasStepPoses = false;
      continue;
    }
    Vector3 p;
    Quaternion q;
    BodyPose(b, p, q);
    if (moved) {
      ShowPose(b, p, q);
      PlaceTriggers(b, body.getWorldTransform());
    }
    if (!b.interpolate) {
      b.hasStepPoses = false;
      continue;
    }
    if (b.hasStepPoses) {
      b.previousPosition = b.stepPosition;
      b.previousRotation = b.stepRotation;
    } else {
      b.previousPosition = p;
      b.previousRotation = q;
    }
    b.stepPosition = p;
    b.stepRotation = q;
    b.stepLocalPosition = b.transform->localPosition();
    b.stepLocalRotation = b.transform->localRotation();
    b.hasStepPoses = true;
  }
}

void PhysicsWorld::ShowStepPoses() {
  for (BodyEntry* bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.showsBlend) continue;
    b.showsBlend = false;
    Transform* t = b.transform;
    // A local pose the game has set since keeps that move (the step takes it up as a jump).
    // Otherwise the step's local pose comes back; a parent that moved meanwhile still carries
    // the body, since the change flag stays as it was.
    if (!b.inWorld || !(t->localPosition() == b.shownLocalPosition) || !(t->localRotation() == b.shownLocalRotation))
      continue;
    const bool changed = t->hasChanged();
    t->SetLocalPositionAndRotation(b.stepLocalPosition, b.stepLocalRotation);
    t->SetHasChanged(changed);
    if (!changed)
      for (ColliderEntry* e : b.colliders) e->transform->SetHasChanged(false);
  }
}

void PhysicsWorld::ShowBlendedPoses() {
  const double step = Time::fixedDeltaTime();
  if (step <= 0) return;
  const float f =
      Mathf::Clamp(static_cast<float>((Time::timeAsDouble() - Time::fixedTimeAsDouble()) / step), 0.0f, 1.0f);
  for (BodyEntry* bp : bodies_) {
    BodyEntry& b = *bp;
    if (!b.inWorld || !b.hasStepPoses || !b.interpolate) continue;
    Transform* t = b.transform;
    if (t->hasChanged()) {
      b.showsBlend = false;
      continue;
    }
    const Vector3 p = Vector3::Lerp(b.previousPosition, b.stepPosition, f);
    const Quaternion q = Quaternion::Lerp(b.previousRotation, b.stepRotation, f);
    ShowPose(b, p, q);
    b.shownLocalPosition = t->localPosition();
    b.shownLocalRotation = t->localRotation();
    b.showsBlend = true;
  }
}

}  // namespace roll::phys
