#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenBase.h"

#include <functional>

namespace roll {

/// A rotation tween by Euler angles (degrees). The angles are interpolated per axis and turned
/// into a rotation each update: directly (Fast, FastBeyond360) or added to the start rotation
/// about the world or the local axes.
class RotationTweener final : public TweenBase {
public:
  RotationTweener(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 endEuler,
                  double duration, RotateMode mode);

  RotateMode mode() const { return mode_; }

protected:
  void Startup() override;
  void Apply(std::int64_t loop, double eased, bool fire) override;
  void ApplyFrom(bool relative) override;

private:
  Quaternion RotationAt(Vector3 euler) const;

  std::function<Quaternion()> getter_;
  std::function<void(Quaternion)> setter_;
  Vector3 endEuler_;
  RotateMode mode_;
  Vector3 startEuler_;
  Vector3 change_;
  Quaternion base_;  // the start rotation of the add modes
};

}  // namespace roll
