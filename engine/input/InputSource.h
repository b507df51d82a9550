#pragma once

#include "engine/input/InputEvent.h"

#include <vector>

namespace roll {

/// Where input comes from: the SDL window, a script, a test. `Input` polls its source once
/// per frame, in the loop's input phase.
class InputSource {
public:
  virtual ~InputSource() = default;
  /// Appends what happened since the previous call, oldest first. `Time::frameCount()` is
  /// already the new frame's number.
  virtual void Poll(std::vector<InputEvent>& events) = 0;
};

}  // namespace roll
