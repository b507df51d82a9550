#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace roll {

/// One queued line segment, in world space.
struct DebugLine {
  Vector3 a;
  Vector3 b;
  Color color;
};

/// Lines, wire spheres and wire boxes for seeing what the game computes (sensor rays, ground
/// checks, trigger volumes). Shapes queued during a frame are drawn over the scene at the end of
/// that frame's render and are gone in the next frame. While disabled (the default) every call
/// returns at once and nothing is kept.
class DebugDraw {
public:
  static bool enabled() { return enabled_; }
  static void SetEnabled(bool enabled);

  static void Line(Vector3 a, Vector3 b, Color color = Color::white());
  /// Three great circles about the centre, one per axis.
  static void WireSphere(Vector3 center, float radius, Color color = Color::white());
  /// The twelve edges of a box of full `size`, turned by `rotation` about its centre.
  static void WireBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity(),
                      Color color = Color::white());

  /// The segments queued in the current frame (nothing from earlier frames).
  static const std::vector<DebugLine>& lines();

private:
  static void BeginFrameIfNew();

  static inline bool enabled_ = false;
  static inline std::int64_t frame_ = -1;
  static inline std::vector<DebugLine> lines_;
};

}  // namespace roll
