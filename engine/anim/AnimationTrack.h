#pragma once

#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace roll {

template <class T>
class TypeBuilder;

/// The transform value a track drives, on the animator's object or a child of it.
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalRotation, LocalScale };

/// How a track goes from one key to the next.
enum class KeyInterpolation { Linear, Constant };

/// A transform value at a time, in seconds from the start of the state. For `LocalRotation`
/// the value is Euler degrees, blended along the shorter arc; `LocalEulerAngles` blends the
/// three angles one by one, so a key of 360 after a key of 0 makes a full turn.
struct Vector3Keyframe {
  float time = 0;
  Vector3 value;

  static void Reflect(TypeBuilder<Vector3Keyframe>& t);
};

/// An alpha at a time, in seconds from the start of the state.
struct FloatKeyframe {
  float time = 0;
  float value = 0;

  static void Reflect(TypeBuilder<FloatKeyframe>& t);
};

/// Keys of one transform value. `path` names the target below the animator's object
/// ("Arm/Tip"); empty for the animator's object itself. Keys are in time order.
struct TransformTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<Vector3Keyframe> keys;

  static void Reflect(TypeBuilder<TransformTrack>& t);
};

/// Keys of an alpha, applied through the "SetAlpha" operation (one float) of the first
/// component on the target object whose registered type offers it (the UI's images and
/// canvas groups do). `path` as for transform tracks.
struct AlphaTrack {
  std::string path;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<FloatKeyframe> keys;

  static void Reflect(TypeBuilder<AlphaTrack>& t);
};

}  // namespace roll
