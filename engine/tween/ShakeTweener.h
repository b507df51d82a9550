#pragma once

#include "engine/math/Vector2.h"
#include "engine/tween/TweenBase.h"

#include <functional>
#include <vector>

namespace roll {

/// A 2D shake around the start position: a path of linear segments of equal length in time,
/// through random points that alternate sides, ending back at the start.
class ShakeTweener final : public TweenBase {
public:
  /// `vibrato` sets the number of segments, max(2, ⌊vibrato × duration⌋); each segment turns
  /// by 180° ± `randomness` degrees from the one before (the first direction is random); with
  /// `fadeOut` the points come in linearly toward the start, otherwise all lie at `strength`.
  /// `snapping` rounds every value to whole units.
  ShakeTweener(std::function<Vector2()> getter, std::function<void(Vector2)> setter, double duration, Vector2 strength,
               int vibrato, float randomness, bool snapping, bool fadeOut);

  /// The path's points as offsets from the start, one per segment end; the last is zero.
  const std::vector<Vector2>& points() const { return points_; }

  /// Number of segments for a duration and vibrato.
  static int SegmentCount(double duration, int vibrato);

protected:
  void Startup() override;
  void Apply(std::int64_t loop, double eased, bool fire) override;
  void ApplyFrom(bool) override;

private:
  std::function<Vector2()> getter_;
  std::function<void(Vector2)> setter_;
  std::vector<Vector2> points_;
  Vector2 start_;
  bool snapping_;
};

}  // namespace roll
