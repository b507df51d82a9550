#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace roll {

/// Triangles with per-vertex normals and texture coordinates, kept on the CPU; the renderer
/// uploads a copy to the GPU when it first draws the mesh and again after each change.
///
/// Front faces are clockwise seen from outside, so with these left-handed axes
/// Cross(b − a, c − a) of a triangle (a, b, c) points out of the surface.
class Mesh {
public:
  Mesh() = default;
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&&) = default;
  Mesh& operator=(Mesh&&) = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  /// Three indices per triangle.
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  /// Replaces the vertex data; normals and uv must be empty or have one entry per vertex
  /// (missing ones are filled: normals computed from the faces, uv with zeros). Indices must be
  /// below the vertex count. Bounds are recomputed.
  void Set(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
           std::vector<std::uint32_t> triangles);
  /// Smooth normals from the faces around each vertex (area-weighted).
  void RecalculateNormals();

  /// Local-space box around every vertex.
  const Bounds& bounds() const { return bounds_; }
  /// Grows with every change; the renderer re-uploads when it differs from what it holds.
  std::uint64_t version() const { return version_; }

private:
  friend class GlMeshCache;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
  /// GPU buffers of this mesh, owned here so they go when the mesh goes.
  mutable std::shared_ptr<void> gpu_;
  mutable std::uint64_t gpuVersion_ = 0;
};

}  // namespace roll
