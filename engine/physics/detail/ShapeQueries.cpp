/*
 * Answers sphere-overlap and ray tests with direct formulas chosen by the Bullet shape type. Boxes
 * and capsules are tested in the shape's own frame, where they line up with the axes, while
 * spheres need only the centre of the pose. Both functions return -1 for a kind they don't handle,
 * so callers must tell that apart from a miss. The ray outputs are written only on a hit.
 */
#include "engine/physics/detail/ShapeQueries.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace roll::phys {

int SphereTouches(const btCollisionShape* shape, const btTransform& pose, const btVector3& c, btScalar r) {
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + r;
      return (c - pose.getOrigin()).length2() <= reach * reach;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 local = pose.invXform(c);
      btVector3 outside(0, 0, 0);
      // Builds the offset from the nearest box point to the centre; an axis within the box adds 0.
      // With half extent 1, local 1.5 leaves 0.5.
      for (int k = 0; k < 3; ++k) {
        if (local[k] > h[k]) outside[k] = local[k] - h[k];
        if (local[k] < -h[k]) outside[k] = local[k] + h[k];
      }
      return outside.length2() <= r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const int up = capsule->getUpAxis();
      const btScalar half = capsule->getHalfHeight();
      btVector3 local = pose.invXform(c);
      // Subtracting the nearest point of the capsule's core segment reduces the test to a sphere
      // at the origin.
      local[up] = local[up] > half ? local[up] - half : (local[up] < -half ? local[up] + half : 0);
      const btScalar reach = capsule->getRadius() + r;
      return local.length2() <= reach * reach;
    }
    default: return -1;
  }
}

int RayHits(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
      const btVector3 m = from - pose.getOrigin();
      const btVector3 d = to - from;
      const btScalar c = m.length2() - radius * radius;
      if (c <= 0) return 0;  // starts inside
      const btScalar a = d.length2();
      const btScalar b = m.dot(d);
      if (b >= 0 || a <= 0) return 0;  // heads away
      // b is half the usual linear coefficient, so the factors 4 and 2 drop out. Radius 1 at the
      // origin, x from -3 to 1: a = 16, b = -12, c = 8, disc = 16, t = 0.5, entering at x = -1.
      const btScalar disc = b * b - a * c;
      if (disc < 0) return 0;
      const btScalar t = (-b - std::sqrt(disc)) / a;
      if (t > 1) return 0;
      fraction = t < 0 ? 0 : t;
      normal = (m + d * fraction).normalized();
      return 1;
    }
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      const btVector3 p = pose.invXform(from);
      const btVector3 d = pose.getBasis().transpose() * (to - from);
      // The segment is clipped against each pair of faces in turn; starting at 0 and 1 keeps the
      // result within it.
      btScalar enter = 0, exit = 1;
      int axis = -1;
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        if (p[k] < -h[k] || p[k] > h[k]) inside = false;
        // A ray parallel to these faces can't be divided by d, and misses unless it starts between
        // them.
        if (d[k] == 0) {
          if (p[k] < -h[k] || p[k] > h[k]) return 0;
          continue;
        }
        btScalar t0 = (-h[k] - p[k]) / d[k];
        btScalar t1 = (h[k] - p[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        // The last face pair entered is where the ray meets the box, so its axis gives the normal.
        if (t0 > enter) {
          enter = t0;
          axis = k;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return 0;
      }
      if (inside || axis < 0) return 0;
      fraction = enter;
      btVector3 n(0, 0, 0);
      n[axis] = d[axis] > 0 ? -1 : 1;
      normal = pose.getBasis() * n;
      return 1;
    }
    default: return -1;
  }
}

}  // namespace roll::phys
