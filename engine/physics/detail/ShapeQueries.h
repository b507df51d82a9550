#pragma once

// Exact closest-point and ray tests against the simple convex shapes the colliders build
// (spheres, boxes, capsules), used by the queries in place of Bullet's general convex casts
// and contact tests. Internal to the physics module.

#include <LinearMath/btTransform.h>

class btCollisionShape;

namespace roll::phys {

/// Whether the sphere (centre `c`, radius `r`, world space) touches or overlaps `shape` placed
/// at `pose`: 1 or 0; -1 when the shape is of another kind.
int SphereTouches(const btCollisionShape* shape, const btTransform& pose, const btVector3& c, btScalar r);

/// The first point where the segment `from` → `to` enters `shape` placed at `pose`: 1 with the
/// fraction of the segment and the world normal facing the ray, 0 for a miss (a segment that
/// starts inside the shape misses it), -1 when the shape is of another kind.
int RayHits(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal);

}  // namespace roll::phys
