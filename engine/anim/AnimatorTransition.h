#pragma once

#include <string>

namespace roll {

template <class T>
class TypeBuilder;

/// A move from state `from` (or from any state, with "any") to state `to`. It is taken when
/// its trigger is set (an empty trigger: no trigger needed) and, with `hasExitTime`, once the
/// current state's normalised time reaches `exitTime`. On a looping state an exit time up to
/// 1 is met at that point of every loop (1: at the end of each loop). Taking it consumes the trigger. A transition
/// needs a trigger or an exit time.
struct AnimatorTransition {
  static constexpr const char* kAnyState = "any";

  std::string from;
  std::string to;
  std::string trigger;
  bool hasExitTime = false;
  float exitTime = 1;

  static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

}  // namespace roll
