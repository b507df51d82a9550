#pragma once

#include <string>

namespace roll {

template <class T>
class TypeBuilder;

/// Calls the operation `function` on the animator's object when its state passes
/// `normalizedTime` (0 = the state's start, 1 = its end), once per pass (once per loop on a
/// looping state). The argument is chosen by the operation's parameter: `intParameter` for an
/// int (and a bool: non-zero is true), `floatParameter` for a float, `stringParameter` for a
/// string; nothing for an operation without parameter.
struct AnimationEvent {
  float normalizedTime = 0;
  std::string function;
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;

  static void Reflect(TypeBuilder<AnimationEvent>& t);
};

}  // namespace roll
