#include "engine/physics/MeshCollider.h"

#include "engine/content/Reflection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace roll {
namespace {

struct BuiltInMesh {
  const char* name;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
};

// Front faces wind clockwise as seen from the front.
const std::vector<BuiltInMesh>& BuiltInMeshes() {
  static const std::vector<BuiltInMesh> meshes = {
      {"quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, {0, 2, 3, 0, 3, 1}},
      {"plane", {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {0, 2, 3, 0, 3, 1}},
  };
  return meshes;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  // A name would win over the lists in `ResolveMesh`, so it has to go.
  mesh_.clear();
  resolved_ = false;
  GeometryChanged();
}

void MeshCollider::SetMesh(std::string name) {
  mesh_ = std::move(name);
  vertices_.clear();
  indices_.clear();
  resolved_ = false;
  GeometryChanged();
}

void MeshCollider::ResolveMesh() const {
  if (resolved_) return;
  resolved_ = true;
  resolvedVertices_.clear();
  resolvedIndices_.clear();
  const std::string& owner = gameObject() ? gameObject()->name() : std::string();
  if (!mesh_.empty()) {
    for (const auto& m : BuiltInMeshes())
      if (mesh_ == m.name) {
        resolvedVertices_ = m.vertices;
        resolvedIndices_ = m.indices;
        return;
      }
    log::Warn("physics", "mesh collider on '{}': no built-in mesh '{}' (there are \"quad\" and \"plane\")", owner,
              mesh_);
    return;
  }
  resolvedVertices_ = vertices_;
  const int n = static_cast<int>(vertices_.size());
  int dropped = 0;
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    resolvedIndices_.insert(resolvedIndices_.end(), {a, b, c});
  }
  if (dropped > 0)
    log::Warn("physics", "mesh collider on '{}': {} triangle(s) refer to missing vertices and were dropped", owner,
              dropped);
  if (indices_.size() % 3 != 0)
    log::Warn("physics", "mesh collider on '{}': {} indices is not a whole number of triangles", owner,
              indices_.size());
}

ColliderShape MeshCollider::LocalShape() const {
  ResolveMesh();
  ColliderShape s;
  s.kind = ColliderShapeKind::Mesh;
  s.vertices = &resolvedVertices_;
  s.indices = &resolvedIndices_;
  return s;
}

}  // namespace roll

ROLL_COMPONENT(roll::MeshCollider, roll::Collider)
