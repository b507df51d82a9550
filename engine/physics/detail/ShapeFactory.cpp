/*
 * Turns a collider's scaled geometry into a Bullet shape and fills the caller's entry with it, its
 * volume and its inner radius. BuildShape first empties the entry, so the same one can be rebuilt,
 * then branches on the kind. Boxes, spheres and capsules take absolute sizes clamped away from
 * zero. Meshes go through BuildMesh, which keeps vertices and indices in the entry because Bullet
 * refers to that memory instead of copying it.
 */
#include "engine/physics/detail/ShapeFactory.h"

#include "engine/core/Log.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace roll::phys {
namespace {

// Degenerate sizes make Bullet's shape code divide by zero.
constexpr float kMinExtent = 1e-4f;

std::unique_ptr<btCollisionShape> BuildMesh(const ColliderShape& s, ColliderEntry& e) {
  if (!s.vertices || !s.indices) return nullptr;
  const auto& vertices = *s.vertices;
  const auto& indices = *s.indices;
  e.meshVertices.reserve(vertices.size() * 3);
  for (Vector3 v : vertices) {
    e.meshVertices.push_back(v.x * s.meshScale.x);
    e.meshVertices.push_back(v.y * s.meshScale.y);
    e.meshVertices.push_back(v.z * s.meshScale.z);
  }
  const int n = static_cast<int>(vertices.size());
  // A trailing incomplete triangle is dropped: 7 indices give two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Bullet would read outside the vertex array through such an index, so only the offending
    // triangle is skipped.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    e.meshIndices.insert(e.meshIndices.end(), {a, b, c});
  }
  if (e.meshIndices.empty()) return nullptr;
  e.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(), static_cast<int>(3 * sizeof(int)), n,
      e.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(e.meshArray.get(), true);
}

}  // namespace

void BuildShape(const ColliderShape& s, ColliderEntry& e) {
  // The shape goes first: a mesh shape points to meshArray, which points into the two vectors.
  e.shape.reset();
  e.meshArray.reset();
  e.meshVertices.clear();
  e.meshIndices.clear();
  e.volume = 0;
  e.innerRadius = 0;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (s.kind) {
    case ColliderShapeKind::Box: {
      btVector3 half(std::max(std::abs(s.size.x) * 0.5f, kMinExtent), std::max(std::abs(s.size.y) * 0.5f, kMinExtent),
                     std::max(std::abs(s.size.z) * 0.5f, kMinExtent));
      // btBoxShape keeps its margin inside the box and shrinks it for thin boxes.
      e.shape = std::make_unique<btBoxShape>(half);
      // Size (2, 4, 6) gives half extents (1, 2, 3), volume 48 and inner radius 1.
      e.volume = 8 * half.x() * half.y() * half.z();
      e.innerRadius = half.minAxis() == 0 ? half.x() : (half.minAxis() == 1 ? half.y() : half.z());
      break;
    }
    case ColliderShapeKind::Sphere: {
      float r = std::max(std::abs(s.radius), kMinExtent);
      e.shape = std::make_unique<btSphereShape>(r);
      e.volume = 4.0f / 3.0f * pi * r * r * r;
      e.innerRadius = r;
      break;
    }
    case ColliderShapeKind::Capsule: {
      float r = std::max(std::abs(s.radius), kMinExtent);
      // The engine's height counts the caps; Bullet's is the straight part only.
      float straight = std::max(0.0f, std::abs(s.height) - 2 * r);
      switch (s.direction) {
        case 0: e.shape = std::make_unique<btCapsuleShapeX>(r, straight); break;
        case 2: e.shape = std::make_unique<btCapsuleShapeZ>(r, straight); break;
        default: e.shape = std::make_unique<btCapsuleShape>(r, straight); break;
      }
      // Cylinder plus one full sphere for both caps: radius 0.5 and height 2 leave a straight part
      // of 1 and a volume of about 1.31.
      e.volume = pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r;
      e.innerRadius = r;
      break;
    }
    // Volume and inner radius stay 0 for a mesh.
    case ColliderShapeKind::Mesh: e.shape = BuildMesh(s, e); break;
  }
}

}  // namespace roll::phys
