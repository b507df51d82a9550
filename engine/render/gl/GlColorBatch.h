#pragma once

// Private to the renderer.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include "engine/platform/GlApi.h"

#include <vector>

namespace roll {

/// Vertices with their own colour, rebuilt every frame (debug lines, particles).
/// Attribute locations: 0 position, 1 colour, 2 uv.
class GlColorBatch {
public:
  GlColorBatch();
  ~GlColorBatch();
  GlColorBatch(const GlColorBatch&) = delete;
  GlColorBatch& operator=(const GlColorBatch&) = delete;

  void Clear() { vertices_.clear(); }
  void Add(Vector3 p, Color c, Vector2 uv = {}) {
    vertices_.push_back({p.x, p.y, p.z, c.r, c.g, c.b, c.a, uv.x, uv.y});
  }
  bool empty() const { return vertices_.empty(); }
  /// Uploads and draws every vertex added since `Clear` as `mode` (GL_LINES, GL_TRIANGLES).
  void Draw(GLenum mode);

private:
  struct Vertex {
    float x, y, z, r, g, b, a, u, v;
  };
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace roll
