#include "engine/platform/FramePacer.h"

#include <chrono>
#include <thread>

namespace roll {
namespace {

double SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps to the deadline on the steady clock, never spinning: the OS wakes the thread a
// fraction of a millisecond late at worst, and the pacer's schedule absorbs that lateness.
void SleepUntil(double seconds) {
  using namespace std::chrono;
  std::this_thread::sleep_until(steady_clock::now() + duration_cast<steady_clock::duration>(duration<double>(seconds)));
}

}  // namespace

int ChooseFrameRate(int targetFrameRate, bool vSyncInEffect, int refreshRate, bool unpaced) {
  if (unpaced) return 0;
  if (targetFrameRate > 0) return targetFrameRate;
  // Vertical sync already holds the frames to the refresh; pacing to the same rate only catches
  // a driver that takes the swap interval but does not wait.
  if (vSyncInEffect && refreshRate > 0) return refreshRate;
  return kDefaultFrameRate;
}

FramePacer::FramePacer() : FramePacer(SteadyNow, SleepUntil) {}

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
