#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace Utility {

/// Calls a function once, after a delay of scaled game time, as a routine of an owner
/// component. When the owner's routines end first (its object deactivated or destroyed, or
/// its routines stopped) the function is never called. A delay of 0 calls at the next frame.
class Delay {
public:
  static void InvokeDelay(roll::Component* owner, std::function<void()> function, float delay);

private:
  static roll::Routine InvokeDelayRoutine(std::function<void()> function, float delay);
};

}  // namespace Utility
