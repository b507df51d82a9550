#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace roll {
namespace {

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The OS wakes a sleeping thread late by up to a millisecond or two, so the last stretch is
// spent yielding rather than sleeping.
void SleepPrecisely(double seconds) {
  using namespace std::chrono;
  const double until = SteadyNow() + seconds;
  if (seconds > 0.002) std::this_thread::sleep_for(duration<double>(seconds - 0.0015));
  while (SteadyNow() < until) std::this_thread::yield();
}

}  // namespace

FramePacer::FramePacer() : FramePacer(SteadyNow, SleepPrecisely) {}

FramePacer::FramePacer(NowFunction now, SleepFunction sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

double FramePacer::Wait(int targetFrameRate) {
  if (targetFrameRate <= 0) {
    rate_ = 0;
    return 0;
  }
  const double period = 1.0 / targetFrameRate;
  double now = now_();
  if (targetFrameRate != rate_) {
    // First paced frame, or a new rate: this frame ends now.
    rate_ = targetFrameRate;
    deadline_ = now + period;
    return 0;
  }
  double waited = 0;
  if (now < deadline_) {
    waited = deadline_ - now;
    sleep_(waited);
  } else if (now - deadline_ > period) {
    deadline_ = now;
  }
  deadline_ += period;
  return waited;
}

}  // namespace roll
