#include "engine/render/Camera.h"

#include "engine/content/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/EnabledList.h"

#include <cmath>

namespace roll {
namespace {

EnabledList<Camera>& Enabled() {
  // Never destroyed: components may still leave it while the program shuts down.
  static auto* list = new EnabledList<Camera>();
  return *list;
}

}  // namespace

void Camera::OnEnable() { Enabled().Add(this); }
void Camera::OnDisable() { Enabled().Remove(this); }

const std::vector<Camera*>& Camera::allCameras() { return Enabled().items(); }

Camera* Camera::main() {
  for (Camera* c : Enabled().items())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

// The casts keep the fraction: 540 by 960 gives 0.5625, where integer division would give 0.
float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale of the camera's object does not stretch the view.
  const Transform* t = transform();
  const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
  // The inverse leads to camera space with forward at +z; the scale then negates z, so a point 5
  // units ahead lands at z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

float Camera::ViewHeightAt(float depth) const {
  if (orthographic) return 2 * orthographicSize;
  return 2 * depth * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  const Transform* t = transform();
  const Vector3 local = Quaternion::Inverse(t->rotation()) * (position - t->position());
  // Points on the camera's plane have no perspective projection; keep them finite.
  const float depth = orthographic ? 1.0f : (std::fabs(local.z) > 1e-7f ? local.z : 1e-7f);
  const float halfHeight = ViewHeightAt(depth) * 0.5f;
  const float ndcX = local.x / (halfHeight * aspect());
  const float ndcY = local.y / halfHeight;
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  const Vector3 v = WorldToViewportPoint(position);
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  const float halfHeight = ViewHeightAt(position.z) * 0.5f;
  const Vector3 local((position.x * 2 - 1) * halfHeight * aspect(), (position.y * 2 - 1) * halfHeight, position.z);
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint({position.x / pixelWidth(), position.y / pixelHeight(), position.z});
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
  // A parallel view sends every ray along the camera's forward axis.
  return Ray(onNear, orthographic ? transform()->forward() : onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const {
  return ViewportPointToRay({position.x / pixelWidth(), position.y / pixelHeight(), 0});
}

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace roll

ROLL_COMPONENT(roll::Camera, roll::Component)
