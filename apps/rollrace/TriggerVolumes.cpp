/*
 * Registers a player-loop callback that walks the colliders and hands trigger shapes to DebugDraw
 * as wireframes.
 */
#include "apps/rollrace/TriggerVolumes.h"

#include "engine/core/PlayerLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"

using namespace roll;

void AddTriggerVolumeDrawing() {
  // Queued in the animator phase: after the frame's moves, before the renderer draws.
  PlayerLoop::AddSystem(PlayerLoop::Phase::Animators, [] {
    // Tested on each run, so drawing can be switched after registration.
    if (!DebugDraw::enabled()) return;
    const Color orange(1.0f, 0.55f, 0.1f, 1.0f);
    Physics::ForEachCollider([&](Collider& c, const ColliderShape& s) {
      if (!c.isTrigger()) return;
      switch (s.kind) {
        case ColliderShapeKind::Sphere: DebugDraw::WireSphere(s.position, s.radius, orange); break;
        // Drawn as a sphere of half the height, ignoring the capsule's radius and direction:
        // height 2 gives radius 1.
        case ColliderShapeKind::Capsule: DebugDraw::WireSphere(s.position, s.height * 0.5f, orange); break;
        default: DebugDraw::WireBox(s.position, s.size, s.rotation, orange); break;
      }
    });
  });
}
