#pragma once

// Private to the renderer.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include "engine/platform/GlApi.h"

namespace roll {

class Camera;

/// The sun's depth map over the area round the camera.
class GlShadowMap {
public:
  explicit GlShadowMap(int resolution);
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  /// Places the sun's orthographic view round the part of the camera's view that is within
  /// `distance` world units, with room toward the sun for casters outside the view.
  void Fit(const Camera& camera, Vector3 lightDirection, float distance);
  /// Binds the depth target and clears it; the caller draws the casters.
  void Begin() const;
  GLuint texture() const { return depth_; }
  int resolution() const { return resolution_; }
  const Matrix4x4& lightViewProjection() const { return viewProjection_; }
  /// World units covered by one texel.
  float texelWorldSize() const { return texelWorld_; }
  /// True when a world-space sphere may throw a shadow into the map.
  bool MayCast(Vector3 center, float radius) const;

private:
  int resolution_;
  GLuint fbo_ = 0, depth_ = 0;
  Matrix4x4 view_;
  Matrix4x4 viewProjection_;
  float halfSize_ = 1, depthRange_ = 1;
  float texelWorld_ = 0;
};

}  // namespace roll
