#pragma once

#include "engine/core/Layers.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/RaycastHit.h"

#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace roll {

class Collider;

/// One ray of `Physics::RaycastBatch`.
struct RaycastCommand {
  Vector3 origin;
  Vector3 direction;
  float maxDistance = std::numeric_limits<float>::infinity();
};

/// Whether a query reports trigger colliders: as `Physics::queriesHitTriggers` says, never, or
/// always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// The one physics world shared by every loaded scene, stepped once per fixed step of the
/// loop (gravity (0, −9.81, 0), 6 solver iterations): transform edits made outside physics are
/// pushed to the bodies, the world steps by `Time::fixedDeltaTime()`, dynamic bodies write their
/// poses back to their transforms, then the contact and trigger hooks run.
class Physics {
public:
  /// Every layer but "Ignore Raycast" (layer 2).
  static constexpr LayerMask kDefaultRaycastLayers{~(1u << 2)};
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  /// Whether queries report trigger colliders when they say `UseGlobal` (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// Whether the broadphase looks for new overlapping pairs once per step, over all bodies
  /// together, instead of each time a body's box moves (default false). The same pairs are
  /// found, far more cheaply when hundreds of bodies move at once (a field of a thousand
  /// spheres steps about 10 % faster); but they are found in another order, and the order of
  /// contacts changes chaotic outcomes such as a seeded race, so it is a choice per scene.
  static bool batchPairSearch();
  static void SetBatchPairSearch(bool batch);

  /// Layers a and b stop (or start again) colliding and reporting triggers to each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Reads the "ignoreCollisions" pairs of layer names from the layer settings on top of the
  /// current matrix: a content path while the content loader runs, else a path on disk. A
  /// file without the key changes nothing; an unknown layer name or a malformed entry throws
  /// ContentError and changes nothing. Layer names must be loaded first (the loader's Init).
  static void LoadCollisionMatrix(const std::string& file = "settings/layers.json");

  /// The closest collider hit by the ray, within `maxDistance` of `origin`. A collider that
  /// contains the origin is not hit.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      LayerMask layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Every collider the ray hits, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            LayerMask layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Casts rays that lie near one another against one layer mask, each as `Raycast` would:
  /// `hits[i]` is ray i's closest hit, with a null `collider` when it hits nothing (`hits` is
  /// as long as `rays`). The colliders near the rays are looked up once for all of them, so a
  /// group of sensors costs one broadphase query.
  static void RaycastBatch(std::span<const RaycastCommand> rays, std::span<RaycastHit> hits, LayerMask layerMask,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Sweeps a sphere from `origin` along `direction`; colliders it overlaps at the start are
  /// not hit.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  /// Every collider touching or inside the sphere, each once.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask layerMask = LayerMask::All(),
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, LayerMask layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

  /// Pushes pending transform edits to the world now (otherwise the next step does).
  static void SyncTransforms();
  /// One step of `seconds`, as the loop's physics phase runs it: sync, step, write-back, hooks.
  static void Simulate(float seconds);

  /// Calls `visit` for every collider in the world with its world shape (debug views).
  static void ForEachCollider(const std::function<void(Collider&, const ColliderShape&)>& visit);

  /// Takes everything out of the world, forgets touching pairs and restores the default
  /// settings (tests).
  static void Reset();
};

}  // namespace roll
