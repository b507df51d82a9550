/*
 * Runs a callback later as a routine of its owner.
 */
#include "game/Core/Delay.h"

namespace Utility {

void Delay::InvokeDelay(roll::Component* owner, std::function<void()> function, float delay) {
  owner->StartRoutine(InvokeDelayRoutine(std::move(function), delay));
}

// Taken by value so the coroutine frame keeps the callback alive across the wait.
roll::Routine Delay::InvokeDelayRoutine(std::function<void()> function, float delay) {
  co_await roll::Seconds(delay);
  // An empty function is skipped, since calling it would throw.
  if (function) function();
}

}  // namespace Utility
