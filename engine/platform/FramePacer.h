#pragma once

#include <functional>

namespace roll {

/// The rate a window holds its frames to when the game asks for none (and the rate of the
/// game's own target): a windowed game never runs uncapped.
constexpr int kDefaultFrameRate = 60;

/// What a window paces to, in frames per second (0: no waiting at all). `targetFrameRate` is the
/// game's wish (−1 or 0 for none); `vSyncInEffect` says the swap waits for the display's
/// vertical blank, whose rate is `refreshRate` (0 when unknown); `unpaced` is a benchmark's ask
/// for frames as fast as they go. Without a wish the display's refresh paces where vertical sync
/// is in effect and the rate is known, else the default rate.
int ChooseFrameRate(int targetFrameRate, bool vSyncInEffect, int refreshRate, bool unpaced);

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
