#pragma once

#include "engine/anim/KeyInterpolation.h"
#include "engine/anim/Vector3Keyframe.h"

#include <string>
#include <vector>

namespace roll {

/// The transform value a track drives.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale };

/// Keys of one transform value of the animator's object or of an object below it. `path`
/// names the target below the animator's object ("Arm/Tip"); empty for the animator's object
/// itself. Keys are in time order.
struct TransformTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Vector3Keyframe> keys;

  static void Reflect(TypeBuilder<TransformTrack>& t);
};

}  // namespace roll
