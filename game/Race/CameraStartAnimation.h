#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

/// The opening camera flight. `PlayCameraAnimation` puts `cameraTransform` on the first child
/// of the object tagged "AnimationPointsParent" and flies it through the other children in
/// order, one leg of `duration` seconds each, after a wait of `animationStartDelay`; the
/// fade clears as the first leg starts. At the end it raises the camera-animation end and the
/// countdown events and deactivates its own object. A tap or a key during the flight skips it:
/// the camera stands at the last point at once and the countdown follows; a hint says so.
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
  /// Shown while the flight plays: says that a tap skips it. May be left empty.
  roll::Ref<roll::GameObject> skipHint;

  /// Builds the flight from the path found now and starts it. Called by the level manager once
  /// it has placed the world, which brings the path; not an operation content can wire.
  void PlayCameraAnimation();
  /// Ends the flight under way at once, as its end would: the camera on the last point, the
  /// fade cleared, the skip and end events raised. Nothing when no flight plays.
  void SkipCameraAnimation();

  /// A tap that no control takes, or a key, skips the flight.
  void Update() override;

  /// The flight built by the last `PlayCameraAnimation` (inactive once it has ended).
  const roll::Sequence& Flight() const { return flight; }

  static void Reflect(roll::TypeBuilder<CameraStartAnimation>& t);

private:
  void FadeIn();
  void FinishFlight();

  roll::Sequence flight;
  roll::TweenHandle fade;
  /// Where the flight ends: the last point of the path.
  roll::Vector3 endPosition;
  roll::Quaternion endRotation;
  bool hasEnd = false;
};
