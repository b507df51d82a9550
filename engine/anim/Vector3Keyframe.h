#pragma once

#include "engine/math/Vector3.h"

namespace roll {

template <class T>
class TypeBuilder;

/// A transform value at a time, in seconds from the start of the state. For `LocalRotation`
/// the value is Euler degrees, blended along the shorter arc; `LocalEulerAngles` blends the
/// three angles one by one, so a key of 360 after a key of 0 makes a full turn.
struct Vector3Keyframe {
  float time = 0;
  Vector3 value;

  static void Reflect(TypeBuilder<Vector3Keyframe>& t);
};

}  // namespace roll
