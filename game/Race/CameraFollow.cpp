#include "game/Race/CameraFollow.h"

#include "game/Race/OccluderFade.h"
#include "game/Race/Respawn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <cmath>

using namespace roll;

void CameraFollow::LateUpdate() {
  if (!target || !rb) return;
  const Vector3 v = rb->velocity();
  velocity = Vector3(v.x, 0, v.z);
  velocityMagnitude = velocity.magnitude();

  if (velocityMagnitude > minVelocity) nextRotation = BoundHeading(Quaternion::LookRotation(velocity, Vector3::up()));

  const float rate = Mathf::Clamp(velocityMagnitude, min, max);
  const float t = BlendFactor(rate);

  const bool unset =
      currentRotation.x == 0 && currentRotation.y == 0 && currentRotation.z == 0 && currentRotation.w == 0;
  if (unset) {
    // Blending from the all-zero start gives the target itself for any positive factor; a zero
    // factor has no heading to blend toward, so the camera starts looking along world +z.
    currentRotation = Mathf::Clamp01(t) > 0 ? Quaternion::Normalize(nextRotation) : Quaternion::identity();
  } else {
    currentRotation = Quaternion::Lerp(currentRotation, nextRotation, t);
  }
  // The course may have turned under a heading that was in bounds before.
  currentRotation = BoundHeading(currentRotation);

  Transform* camera = transform();
  camera->SetRotation(currentRotation);
  const Vector3 euler = camera->eulerAngles();
  camera->SetEulerAngles(Vector3(cameraX, euler.y, euler.z));
  camera->SetPosition(target->position() - camera->forward() * _distanceFromTarget);
  FrameWindow();
  if (occluderFade) occluderFade->Refresh();
}

float CameraFollow::BlendFactor(float rate) const {
  const float perFrame = Time::deltaTime() * speed * rate;
  if (smoothingFrameRate <= 0) return perFrame;
  // The factor a frame of the reference rate would get, compounded over this frame's share of
  // reference frames: the same turn takes the same time at 30 or at 240 frames per second.
  const float reference = speed * rate / smoothingFrameRate;
  if (reference >= 1) return 1;
  if (reference <= 0) return 0;
  return 1 - std::pow(1 - reference, Time::deltaTime() * smoothingFrameRate);
}

Quaternion CameraFollow::BoundHeading(Quaternion rotation) const {
  if (maxHeadingOffset >= 180) return rotation;
  const Vector3 course(courseForward.x, 0, courseForward.z);
  const Vector3 f = rotation * Vector3::forward();
  const Vector3 flat(f.x, 0, f.z);
  if (course.magnitude() <= 1e-5f || flat.magnitude() <= 1e-5f) return rotation;
  const float courseYaw = std::atan2(course.x, course.z) * Mathf::Rad2Deg;
  const float yaw = std::atan2(flat.x, flat.z) * Mathf::Rad2Deg;
  const float offset = Mathf::DeltaAngle(courseYaw, yaw);
  if (std::fabs(offset) <= maxHeadingOffset) return rotation;
  return Quaternion::Euler(0, courseYaw + (offset < 0 ? -maxHeadingOffset : maxHeadingOffset), 0);
}

void CameraFollow::FrameWindow() {
  if (minHorizontalFov <= 0 && uprightTilt == 0) return;
  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) return;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  if (auto* view = GetComponent<Camera>()) {
    if (baseFieldOfView < 0) baseFieldOfView = view->fieldOfView;
    float fov = baseFieldOfView;
    if (minHorizontalFov > 0) {
      const float needed = 2 * std::atan(std::tan(minHorizontalFov * 0.5f * Mathf::Deg2Rad) / aspect) * Mathf::Rad2Deg;
      fov = Mathf::Min(Mathf::Max(fov, needed), 100.0f);
    }
    view->fieldOfView = fov;
  }
  // A phone held upright (9:16) gets the whole tilt, a square window none.
  const float upright = Mathf::Clamp01((1 - aspect) / (1 - 9.0f / 16.0f));
  if (upright <= 0 || uprightTilt == 0) return;
  Transform* camera = transform();
  const Vector3 euler = camera->eulerAngles();
  camera->SetEulerAngles(Vector3(cameraX - uprightTilt * upright, euler.y, euler.z));
}

void CameraFollow::OnEnable() { Respawn::OnRespawned.Subscribe(this, &CameraFollow::RacerRespawned); }

void CameraFollow::OnDisable() { Respawn::OnRespawned.Unsubscribe(this, &CameraFollow::RacerRespawned); }

void CameraFollow::Follow(Transform* newTarget, Rigidbody* body) {
  target = newTarget;
  rb = body;
  if (occluderFade) occluderFade->target = newTarget;
}

void CameraFollow::FaceHeading(Vector3 forward) {
  const Vector3 flat(forward.x, 0, forward.z);
  if (flat.magnitude() <= 1e-5f) return;
  nextRotation = BoundHeading(Quaternion::LookRotation(flat, Vector3::up()));
  currentRotation = nextRotation;
}

void CameraFollow::RacerRespawned(Respawn* respawn) {
  // The event is static and shared, so respawns of other racers are ignored here.
  if (!respawn || !target || respawn->transform() != target.get()) return;
  // The racer stands on the spawn point with its rotation; its forward is the way on.
  FaceHeading(respawn->transform()->forward());
}

// clang-format off
void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
  t.Field("target", &CameraFollow::target).Required()
      .Field("rb", &CameraFollow::rb).Required()
      .Field("minVelocity", &CameraFollow::minVelocity).Min(0)
      .Field("max", &CameraFollow::max)
      .Field("min", &CameraFollow::min)
      .Field("cameraX", &CameraFollow::cameraX)
      .Field("_distanceFromTarget", &CameraFollow::_distanceFromTarget)
      .Field("speed", &CameraFollow::speed).Min(0)
      .Field("smoothingFrameRate", &CameraFollow::smoothingFrameRate).Min(0)
      .Field("courseForward", &CameraFollow::courseForward)
      .Field("maxHeadingOffset", &CameraFollow::maxHeadingOffset).Range(0, 180)
      .Field("minHorizontalFov", &CameraFollow::minHorizontalFov).Range(0, 150)
      .Field("uprightTilt", &CameraFollow::uprightTilt)
      .Field("occluderFade", &CameraFollow::occluderFade)
      .Check([](const CameraFollow& c, std::string& reason) {
        if (c.min <= c.max) return true;
        reason = "'min' is above 'max'";
        return false;
      });
}
// clang-format on

ROLL_COMPONENT(CameraFollow, roll::Component)
