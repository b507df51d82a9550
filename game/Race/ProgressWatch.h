#pragma once

#include "engine/math/Vector3.h"

#include <limits>

/// Follows one racer's way to the race's final line: when it last came nearer by `step` world
/// units than ever before, and its longest stretch of time without doing so. Times are seconds
/// on any one clock the caller keeps to.
class ProgressWatch {
public:
  explicit ProgressWatch(float step = 1) : step_(step) {}

  /// Counts progress again from the next observation (the racer was put back, or starts).
  void Restart(double now) {
    best_ = std::numeric_limits<float>::max();
    since_ = now;
  }

  /// The racer stands `distance` from the line at `position`.
  void Observe(float distance, double now, roll::Vector3 position) {
    // The stretch up to this observation counts whole, also when this one ends it.
    if (now - since_ > longest_) {
      longest_ = now - since_;
      from_ = since_;
      at_ = sinceAt_;
    }
    if (distance < best_ - step_) {
      best_ = distance;
      since_ = now;
      sinceAt_ = position;
    }
  }

  /// Seconds since the last progress (since the restart before any).
  double Stalled(double now) const { return now - since_; }
  /// The longest stretch without progress so far, when it began and where the racer was then.
  double Longest() const { return longest_; }
  double LongestFrom() const { return from_; }
  roll::Vector3 LongestAt() const { return at_; }

private:
  float step_;
  float best_ = std::numeric_limits<float>::max();
  double since_ = 0;
  roll::Vector3 sinceAt_;
  double longest_ = 0;
  double from_ = 0;
  roll::Vector3 at_;
};
