#pragma once

#include "engine/content/TypeBuilder.h"
#include "engine/physics/Collider.h"

#include <string>
#include <vector>

namespace roll {

/// A static triangle mesh: `vertices` in the object's local space and three `indices` per
/// triangle, or one of the built-in meshes by name in `mesh` ("quad": 1×1 in the xy plane
/// facing −z, "plane": 10×10 in the xz plane facing +y). Rays do not hit triangles from behind.
/// A mesh collider never joins a body: under a Rigidbody it stays static (with a warning).
class MeshCollider final : public Collider {
public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  const std::string& mesh() const { return mesh_; }
  /// Replaces the mesh; indices outside the vertex list drop their triangle (with a warning).
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  /// Uses a built-in mesh by name; an unknown name leaves the collider empty (with a warning).
  void SetMesh(std::string name);

  static void Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("vertices", &MeshCollider::vertices_)
        .Field("indices", &MeshCollider::indices_)
        .Field("mesh", &MeshCollider::mesh_);
  }

protected:
  ColliderShape LocalShape() const override;

private:
  void ResolveMesh() const;

  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
  std::string mesh_;
  mutable std::vector<Vector3> resolvedVertices_;
  mutable std::vector<int> resolvedIndices_;
  mutable bool resolved_ = false;
};

}  // namespace roll
