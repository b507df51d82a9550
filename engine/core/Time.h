#pragma once

#include <cstdint>

namespace roll {

/// The frame's clock, as the game sees it. Updated once per frame at its start; inside a
/// physics step `deltaTime` is `fixedDeltaTime`.
class Time {
public:
  /// Scaled seconds since start-up, at the start of this frame.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  /// Scaled seconds of this frame: min(real frame time, maximumDeltaTime) × timeScale.
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// The real frame time (uncapped, unscaled).
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static float timeScale() { return timeScale_; }
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static std::int64_t frameCount() { return frameCount_; }
  /// Real seconds since start-up, as the loop's clock tells it.
  static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
  static bool inFixedTimeStep() { return inFixedStep_; }
  /// Scaled time up to which physics steps have run.
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static double fixedTimeAsDouble() { return fixedTime_; }

  /// Back to the state at start-up (tests).
  static void Reset();

  /// Where the clock stands: the times and the frame count the next frames go on from. A race
  /// played again from a recording starts from the state its recording started from, so that
  /// every time the race reads and every physics step falls as it did.
  struct State {
    double time = 0;
    double fixedTime = 0;
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
  };
  static State SaveState() { return {time_, fixedTime_, unscaledTime_, frameCount_}; }
  static void RestoreState(const State& s) {
    time_ = s.time;
    fixedTime_ = s.fixedTime;
    unscaledTime_ = s.unscaledTime;
    frameCount_ = s.frameCount;
  }

private:
  friend class PlayerLoop;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double realtime_ = 0;
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline float timeScale_ = 1;
  static inline std::int64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
  static inline double fixedTime_ = 0;
};

/// Where the loop's frame times come from.
class Clock {
public:
  virtual ~Clock() = default;
  /// Seconds since the previous call (since construction on the first call).
  virtual double NextFrame() = 0;
};

/// The wall clock (std::chrono::steady_clock).
class RealClock final : public Clock {
public:
  RealClock();
  double NextFrame() override;

private:
  double last_;
};

/// A clock that says `step` seconds (1/60 by default) each frame: headless runs and tests.
class FixedStepClock final : public Clock {
public:
  explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrame() override { return step_; }
  void SetStep(double step) { step_ = step; }

private:
  double step_;
};

}  // namespace roll
