#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace roll {

/// The game's random numbers: one seedable generator (xoshiro128**), so one seed gives one
/// sequence on every platform.
class Random {
public:
  static void InitState(std::uint32_t seed);
  /// Uniform in [a, b], both ends included.
  static float Range(float a, float b);
  /// Uniform in [a, b); a when a == b. With b < a, in (b, a].
  static int Range(int a, int b);
  /// Uniform in [0, 1].
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  /// The raw next 32 bits.
  static std::uint32_t NextUInt();
};

}  // namespace roll
