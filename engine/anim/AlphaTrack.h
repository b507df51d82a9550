#pragma once

#include "engine/anim/FloatKeyframe.h"
#include "engine/anim/KeyInterpolation.h"

#include <string>
#include <vector>

namespace roll {

/// Keys of an alpha, applied through the "SetAlpha" operation (one float) of the first
/// component on the target object whose registered type offers it (the UI's images and
/// canvas groups do). `path` names the target below the animator's object; empty for the
/// animator's object itself. Keys are in time order.
struct AlphaTrack {
  std::string path;
  KeyInterpolation interpolation = KeyInterpolation::Linear;
  std::vector<FloatKeyframe> keys;

  static void Reflect(TypeBuilder<AlphaTrack>& t);
};

}  // namespace roll
