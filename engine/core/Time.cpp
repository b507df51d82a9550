/*
 * Restores the game's time state and measures real frame times as differences between steady clock
 * readings.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace roll {
namespace {
double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// These values repeat the initialisers in the class, so a changed default must be changed in both
// places.
void Time::Reset() {
  time_ = unscaledTime_ = realtime_ = 0;
  deltaTime_ = unscaledDeltaTime_ = 0;
  fixedDeltaTime_ = 0.02f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  timeScale_ = 1;
  frameCount_ = 0;
  inFixedStep_ = false;
  fixedTime_ = 0;
}

RealClock::RealClock() : last_(Now()) {}

double RealClock::NextFrame() {
  double now = Now();
  double dt = now - last_;
  last_ = now;
  return dt;
}

}  // namespace roll
