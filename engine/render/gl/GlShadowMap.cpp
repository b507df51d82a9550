#include "engine/render/gl/GlShadowMap.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace roll {
namespace {
// How far behind the visible area (toward the sun) casters are still caught: tall obstacles
// and racers in the air shadow the track below them.
constexpr float kCasterReach = 60;
}  // namespace

GlShadowMap::GlShadowMap(int resolution) : resolution_(resolution) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Linear filtering with a compare mode gives each lookup a 2×2 filtered result.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

void GlShadowMap::Fit(const Camera& camera, Vector3 lightDirection, float distance) {
  const Transform* t = camera.transform();
  const Vector3 eye = t->position();
  const Quaternion rot = t->rotation();
  const float nearD = camera.nearClipPlane, farD = std::max(distance, nearD + 0.01f);

  // A sphere round the slice of the view between the near plane and `distance`.
  Vector3 corners[8];
  Vector3 center;
  for (int i = 0; i < 8; ++i) {
    const float d = (i & 4) ? farD : nearD;
    const float halfY = camera.ViewHeightAt(d) * 0.5f, halfX = halfY * camera.aspect();
    corners[i] = eye + rot * Vector3((i & 1 ? 1 : -1) * halfX, (i & 2 ? 1 : -1) * halfY, d);
    center += corners[i] / 8.0f;
  }
  float radius = 0;
  for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, center));
  // Rounded up to whole metres, so float noise in the corners cannot change the texel size from
  // frame to frame and the snapping below stays steady.
  radius = std::ceil(radius);

  const Quaternion lightRot = Quaternion::LookRotation(
      lightDirection, std::fabs(lightDirection.y) > 0.99f ? Vector3::forward() : Vector3::up());
  // Move the centre in whole texels across the light's view, so the map does not shimmer as
  // the camera moves.
  const float texel = 2 * radius / static_cast<float>(resolution_);
  Vector3 local = Quaternion::Inverse(lightRot) * center;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = lightRot * local;

  const Vector3 origin = center - lightDirection * (radius + kCasterReach);
  const Matrix4x4 lightToWorld = Matrix4x4::TRS(origin, lightRot, Vector3::one());
  view_ = Matrix4x4::Scale({1, 1, -1}) * lightToWorld.inverse();
  halfSize_ = radius;
  depthRange_ = 2 * radius + kCasterReach;
  viewProjection_ = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0, depthRange_) * view_;
  texelWorld_ = texel;
}

bool GlShadowMap::MayCast(Vector3 center, float radius) const {
  // In the light's eye space the view looks down −z.
  const Vector3 p = view_.MultiplyPoint3x4(center);
  return std::fabs(p.x) <= halfSize_ + radius && std::fabs(p.y) <= halfSize_ + radius && -p.z >= -radius &&
         -p.z <= depthRange_ + radius;
}

void GlShadowMap::Begin() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, resolution_, resolution_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace roll
