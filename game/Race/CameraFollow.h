#pragma once

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

class OccluderFade;
class Respawn;

/// The race camera. After every frame it turns toward the direction in which the followed
/// body travels over the ground (smoothed, faster the faster the body goes), pitches down by
/// `cameraX` and sits `_distanceFromTarget` behind the target along its own viewing axis.
class CameraFollow : public roll::Component {
public:
  roll::Ref<roll::Transform> target;
  /// The body whose velocity steers the heading.
  roll::Ref<roll::Rigidbody> rb;
  /// World units per second of horizontal speed above which a new heading is taken.
  float minVelocity = 0;
  /// Bounds, in world units per second, of the speed used as turning rate.
  float max = 0;
  float min = 0;
  /// Pitch in degrees; positive looks down.
  float cameraX = 0;
  float _distanceFromTarget = 3;
  /// Multiplier of the turning rate.
  float speed = 0.2f;

  /// Frame rate, per second, at which the turn's blend factor is `speed` × rate × frame time
  /// as it stands; at any other rate the factor follows from it so that the turn takes the same
  /// time (1 − (1 − f)^n over n reference frames). 0 blends by the factor of each frame as it
  /// stands, which turns faster at higher frame rates.
  float smoothingFrameRate = 0;
  /// The way the course runs here, flattened onto the ground; the heading keeps within
  /// `maxHeadingOffset` of it. Set by the race's course guide as the racer goes on.
  roll::Vector3 courseForward = roll::Vector3::forward();
  /// Degrees the heading may leave `courseForward` by, to either side; 180 leaves it free.
  float maxHeadingOffset = 180;
  /// In a window taller than wide the view widens until it spans at least this many degrees
  /// across (0 keeps the vertical field of view), and tilts up by up to `uprightTilt` degrees,
  /// so that the racer sits low in the frame with more of the way ahead in sight.
  float minHorizontalFov = 0;
  float uprightTilt = 0;
  /// Fades the scenery between the camera and the target once the camera has moved; may be
  /// left empty.
  roll::Ref<OccluderFade> occluderFade;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Follows another racer from the next late frame step on, keeping the current heading.
  void Follow(roll::Transform* newTarget, roll::Rigidbody* body);
  /// Turns the camera at once to look along `forward` (flattened onto the ground), so that the
  /// next push "forward" goes that way; used when the followed racer is put back on a
  /// checkpoint.
  void FaceHeading(roll::Vector3 forward);

  /// The smoothed heading applied last; all zero until the first step.
  roll::Quaternion CurrentRotation() const { return currentRotation; }
  roll::Quaternion NextRotation() const { return nextRotation; }

  /// `rotation`'s heading turned back within `maxHeadingOffset` of `courseForward`.
  roll::Quaternion BoundHeading(roll::Quaternion rotation) const;

  static void Reflect(roll::TypeBuilder<CameraFollow>& t);

private:
  void RacerRespawned(Respawn* respawn);
  float BlendFactor(float rate) const;
  void FrameWindow();

  float baseFieldOfView = -1;

  roll::Quaternion currentRotation{0, 0, 0, 0};
  roll::Quaternion nextRotation = roll::Quaternion::identity();
  roll::Vector3 velocity;
  float velocityMagnitude = 0;
};
