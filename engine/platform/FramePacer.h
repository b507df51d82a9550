#pragma once

#include <functional>

namespace roll {

/// Holds frames to a target rate by waiting at the end of each one. The schedule keeps the
/// average rate: a frame that ran a little long is followed by a shorter wait, but a frame more
/// than one period late starts a fresh schedule instead of a burst of unpaced frames.
class FramePacer {
public:
  /// Seconds on a steady clock.
  using NowFunction = std::function<double()>;
  /// Blocks for about the given number of seconds.
  using SleepFunction = std::function<void(double)>;

  /// Paces on the steady clock with a real sleep.
  FramePacer();
  FramePacer(NowFunction now, SleepFunction sleep);

  /// Call once per frame, after presenting it. Waits until 1/`targetFrameRate` seconds have
  /// passed since the previous frame's deadline; a rate of 0 or below means no waiting.
  /// Returns the seconds waited.
  double Wait(int targetFrameRate);

private:
  NowFunction now_;
  SleepFunction sleep_;
  int rate_ = 0;
  double deadline_ = 0;
};

}  // namespace roll
