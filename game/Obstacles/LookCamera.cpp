/*
 * Looks up the main camera once in Start, then on each physics step turns its object so that its
 * forward is the camera's backward; with no camera the rotation is left alone.
 */
#include "game/Obstacles/LookCamera.h"

#include "engine/core/Transform.h"

using namespace roll;

void LookCamera::Start() {
  myTransform = transform();
  mainCamera = Camera::main();
}

void LookCamera::FixedUpdate() { LookAtTarget(); }

void LookCamera::LookAtTarget() {
  if (!myTransform || !mainCamera) return;
  Quaternion r = mainCamera->transform()->rotation();
  myTransform->SetRotation(Quaternion::LookRotation(r * Vector3::back(), r * Vector3::up()));
}

ROLL_COMPONENT(LookCamera, roll::Component)
