#pragma once

#include "engine/anim/AlphaTrack.h"
#include "engine/anim/TransformTrack.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace roll {

/// Values of animation tracks at a time in seconds from the start of their state. Before the
/// first key a track has the first key's value, after the last key the last key's value.
/// A track without keys gives nothing to apply; callers skip it.
class TrackSampler {
public:
  static Vector3 SampleVector3(const TransformTrack& track, float time);
  /// The keys read as Euler degrees, blended along the shorter arc.
  static Quaternion SampleRotation(const TransformTrack& track, float time);
  static float SampleAlpha(const AlphaTrack& track, float time);
};

}  // namespace roll
