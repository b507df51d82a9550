/*
 * Plays a random path that is fixed in the constructor, so every loop of one tween follows the
 * same points. `Startup` records the start position, and `Apply` finds the current segment from
 * the progress, interpolates between its ends and adds the start.
 */
#include "engine/tween/ShakeTweener.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace roll {

int ShakeTweener::SegmentCount(double duration, int vibrato) {
  // The small bias keeps products like 10 × 0.7f (6.9999998) from losing a segment.
  const double n = std::floor(static_cast<double>(vibrato) * duration + 1e-4);
  // At least two segments keep the divisor n − 1 in the constructor above zero. The cap is applied
  // before the cast, so a huge product still fits an int.
  return n < 2 ? 2 : static_cast<int>(std::min(n, 100000.0));
}

ShakeTweener::ShakeTweener(std::function<Vector2()> getter, std::function<void(Vector2)> setter, double duration,
                           Vector2 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
    : TweenBase(duration, Ease::Linear), getter_(std::move(getter)), setter_(std::move(setter)), snapping_(snapping) {
  const int n = SegmentCount(duration, vibrato);
  randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
  points_.resize(static_cast<std::size_t>(n));
  float angle = Random::Range(0.0f, 360.0f);
  for (int i = 0; i < n - 1; ++i) {
    // With a randomness of 90 each turn lies between 90 and 270 degrees.
    if (i > 0) angle += 180.0f + Random::Range(-randomness, randomness);
    // With n = 7 and fading, the reach runs 6/6, 5/6, down to 1/6.
    const float reach = fadeOut ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
    const float rad = angle * Mathf::Deg2Rad;
    points_[static_cast<std::size_t>(i)] = Vector2(std::cos(rad) * strength.x, std::sin(rad) * strength.y) * reach;
  }
  // points_.back() stays zero: the shake ends where it began.
}

void ShakeTweener::Startup() { start_ = getter_(); }

void ShakeTweener::ApplyFrom(bool) { log::Warn("tween", "From ignored: a shake ends where it starts"); }

void ShakeTweener::Apply(std::int64_t, double eased, bool) {
  const auto n = static_cast<int>(points_.size());
  const float along = Mathf::Clamp01(static_cast<float>(eased)) * static_cast<float>(n);
  // For n = 7 and progress 0.5, `along` is 3.5, which is halfway through segment 3. At progress 1
  // the cap keeps the index on the last segment, with a fraction of 1.
  const int segment = std::min(n - 1, static_cast<int>(along));
  const Vector2 from = segment == 0 ? Vector2::zero() : points_[static_cast<std::size_t>(segment - 1)];
  const Vector2 to = points_[static_cast<std::size_t>(segment)];
  Vector2 v = start_ + Vector2::LerpUnclamped(from, to, along - static_cast<float>(segment));
  // Rounds the final position, not the offset, so a start of 0.4 also ends on 0.
  if (snapping_) v = Vector2(Mathf::Round(v.x), Mathf::Round(v.y));
  setter_(v);
}

}  // namespace roll
