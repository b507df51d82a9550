/*
 * Keeps a mesh's vertex arrays, box and version number consistent whenever its data is replaced or
 * copied. Set checks the arrays, stores them, fills in what was left out and then refits the box.
 * Every change made here ends by taking a fresh number from one counter shared by all meshes,
 * which is how holders of an uploaded copy notice it.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace roll {
namespace {
// Starts at 1 because 0 is the version of a default-constructed mesh.
std::uint64_t gNextVersion = 1;
}

// The GPU members are left at their defaults, so the copy never shares buffers with its source.
Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      normals_(other.normals_),
      uv_(other.uv_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      version_(gNextVersion++) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    version_ = gNextVersion++;
  }
  return *this;
}

void Mesh::Set(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
               std::vector<std::uint32_t> triangles) {
  const std::size_t n = vertices.size();
  ROLL_ASSERT(normals.empty() || normals.size() == n, "one normal per vertex");
  ROLL_ASSERT(uv.empty() || uv.size() == n, "one uv per vertex");
  ROLL_ASSERT(triangles.size() % 3 == 0, "three indices per triangle");
  for (std::uint32_t i : triangles) ROLL_ASSERT(i < n, "triangle index past the last vertex");
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  uv_ = uv.empty() ? std::vector<Vector2>(n) : std::move(uv);
  if (normals.empty()) {
    // Reads vertices_ and triangles_, so both must be stored before this call.
    RecalculateNormals();
  } else {
    normals_ = std::move(normals);
  }
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::MinMax(lo, hi);
  }
  version_ = gNextVersion++;
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3());
  // Writing the bound as t + 2 keeps an empty list from wrapping the unsigned size; six indices
  // give t = 0 and 3.
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // Unnormalised: its length is twice the face's area, which weights the sum.
    const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  for (Vector3& n : normals_) n = n.normalized();
  version_ = gNextVersion++;
}

}  // namespace roll
