#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

/// Keeps its object facing the main camera squarely and upright with it, each physics step.
class LookCamera : public roll::Component {
public:
  void Start() override;
  void FixedUpdate() override;

  /// Points the forward axis against the camera's view and the up axis along the camera's up.
  void LookAtTarget();

private:
  roll::Ref<roll::Transform> myTransform;
  roll::Ref<roll::Camera> mainCamera;
};
