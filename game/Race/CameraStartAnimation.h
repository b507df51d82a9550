#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

/// The opening camera flight. `PlayCameraAnimation` puts `cameraTransform` on the first child
/// of the object tagged "AnimationPointsParent" and flies it through the other children in
/// order, one leg of `duration` seconds each, after a wait of `animationStartDelay`; the
/// fade clears as the first leg starts. At the end it raises the camera-animation end and the
/// countdown events and deactivates its own object.
class CameraStartAnimation : public roll::Component {
public:
  static constexpr const char* kPathTag = "AnimationPointsParent";

  roll::Ref<roll::Transform> cameraTransform;
  /// Seconds of each leg of the flight, and of the fade.
  float duration = 2;
  /// Seconds between building the flight and its start.
  float animationStartDelay = 0.5f;
  roll::Ease ease = roll::Ease::InOutSine;
  /// A screen-covering surface in front of the flight camera whose opacity fades to zero as
  /// the flight starts.
  roll::Ref<roll::MeshRenderer> fadeImage;

  /// Builds the flight from the path found now and starts it. Called by the level manager once
  /// it has placed the world, which brings the path; not an operation content can wire.
  void PlayCameraAnimation();

  /// The flight built by the last `PlayCameraAnimation` (inactive once it has ended).
  const roll::Sequence& Flight() const { return flight; }

  static void Reflect(roll::TypeBuilder<CameraStartAnimation>& t);

private:
  void FadeIn();
  void FinishFlight();

  roll::Sequence flight;
};
