/*
 * Steers a chase camera from the body's velocity. `LateUpdate` picks a wanted heading in
 * `nextRotation`, blends `currentRotation` toward it, then applies the pitch and places the camera
 * behind the target. While enabled it also listens for respawns, and one of the followed racer
 * snaps both rotations through `FaceHeading`.
 */
#include "game/Race/CameraFollow.h"

#include "game/Race/Respawn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

using namespace roll;

void CameraFollow::LateUpdate() {
  if (!target || !rb) return;
  const Vector3 v = rb->velocity();
  // Vertical speed is dropped, so a jump or fall neither tilts the heading nor quickens the turn.
  velocity = Vector3(v.x, 0, v.z);
  velocityMagnitude = velocity.magnitude();

  // At or below `minVelocity` the last heading stays, since a nearly still body gives no
  // dependable direction.
  if (velocityMagnitude > minVelocity) nextRotation = Quaternion::LookRotation(velocity, Vector3::up());

  const float rate = Mathf::Clamp(velocityMagnitude, min, max);
  // With `min` 2, `max` 10, `speed` 0.2 and a body at 30 units per second, a 0.02 s frame gives
  // 0.02 * 0.2 * 10 = 0.04.
  const float t = Time::deltaTime() * speed * rate;

  // All zeros is no valid rotation, so it can mark that no step has run yet.
  const bool unset = currentRotation.x == 0 && currentRotation.y == 0 && currentRotation.z == 0 && currentRotation.w == 0;
  if (unset) {
    // Blending from the all-zero start gives the target itself for any positive factor; a zero
    // factor has no heading to blend toward, so the camera starts looking along world +z.
    currentRotation = Mathf::Clamp01(t) > 0 ? Quaternion::Normalize(nextRotation) : Quaternion::identity();
  } else {
    currentRotation = Quaternion::Lerp(currentRotation, nextRotation, t);
  }

  Transform* camera = transform();
  camera->SetRotation(currentRotation);
  const Vector3 euler = camera->eulerAngles();
  camera->SetEulerAngles(Vector3(cameraX, euler.y, euler.z));
  // Placed last, because `forward` must already include the pitch for the target to stay on the
  // viewing axis.
  camera->SetPosition(target->position() - camera->forward() * _distanceFromTarget);
}

void CameraFollow::OnEnable() { Respawn::OnRespawned.Subscribe(this, &CameraFollow::RacerRespawned); }

void CameraFollow::OnDisable() { Respawn::OnRespawned.Unsubscribe(this, &CameraFollow::RacerRespawned); }

void CameraFollow::Follow(Transform* newTarget, Rigidbody* body) {
  target = newTarget;
  rb = body;
}

void CameraFollow::FaceHeading(Vector3 forward) {
  const Vector3 flat(forward.x, 0, forward.z);
  // A forward pointing straight up or down leaves no ground direction, so the heading is kept.
  if (flat.magnitude() <= 1e-5f) return;
  nextRotation = Quaternion::LookRotation(flat, Vector3::up());
  // Both are set, or the next step would blend away from the new heading.
  currentRotation = nextRotation;
}

void CameraFollow::RacerRespawned(Respawn* respawn) {
  // The event is static and shared, so respawns of other racers are ignored here.
  if (!respawn || !target || respawn->transform() != target.get()) return;
  // The racer stands on the spawn point with its rotation; its forward is the way on.
  FaceHeading(respawn->transform()->forward());
}

void CameraFollow::Reflect(TypeBuilder<CameraFollow>& t) {
  t.Field("target", &CameraFollow::target).Required()
      .Field("rb", &CameraFollow::rb).Required()
      .Field("minVelocity", &CameraFollow::minVelocity).Min(0)
      .Field("max", &CameraFollow::max)
      .Field("min", &CameraFollow::min)
      .Field("cameraX", &CameraFollow::cameraX)
      .Field("_distanceFromTarget", &CameraFollow::_distanceFromTarget)
      .Field("speed", &CameraFollow::speed).Min(0)
      .Check([](const CameraFollow& c, std::string& reason) {
        // The clamp in `LateUpdate` needs ordered bounds; equal ones are allowed and give a
        // constant rate.
        if (c.min <= c.max) return true;
        reason = "'min' is above 'max'";
        return false;
      });
}

ROLL_COMPONENT(CameraFollow, roll::Component)
