#pragma once

namespace roll {

template <class T>
class TypeBuilder;

/// An alpha at a time, in seconds from the start of the state.
struct FloatKeyframe {
  float time = 0;
  float value = 0;

  static void Reflect(TypeBuilder<FloatKeyframe>& t);
};

}  // namespace roll
