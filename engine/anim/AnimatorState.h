#pragma once

#include "engine/anim/AlphaTrack.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/TransformTrack.h"

#include <string>
#include <vector>

namespace roll {

template <class T>
class TypeBuilder;

/// One state of an animator controller: a clip of `length` seconds that starts over at its
/// end (`loop`) or holds its last pose while its normalised time keeps growing.
struct AnimatorState {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<TransformTrack> tracks;
  std::vector<AlphaTrack> alphaTracks;
  std::vector<AnimationEvent> events;

  static void Reflect(TypeBuilder<AnimatorState>& t);
};

}  // namespace roll
