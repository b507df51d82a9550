#include "engine/tween/RotationTweener.h"

#include "engine/math/Mathf.h"

namespace roll {
namespace {

bool AddsToStart(RotateMode mode) { return mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd; }

// Each axis brought into [−180, 180].
Vector3 Shortest(Vector3 change) {
  return {Mathf::DeltaAngle(0, change.x), Mathf::DeltaAngle(0, change.y), Mathf::DeltaAngle(0, change.z)};
}

}  // namespace

RotationTweener::RotationTweener(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                 Vector3 endEuler, double duration, RotateMode mode)
    : TweenBase(duration, Ease::OutQuad),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      endEuler_(endEuler),
      mode_(mode) {}

Quaternion RotationTweener::RotationAt(Vector3 euler) const {
  switch (mode_) {
    case RotateMode::WorldAxisAdd: return Quaternion::Euler(euler) * base_;
    case RotateMode::LocalAxisAdd: return base_ * Quaternion::Euler(euler);
    default: return Quaternion::Euler(euler);
  }
}

void RotationTweener::Startup() {
  if (fromApplied_) return;
  const Quaternion current = getter_();
  if (AddsToStart(mode_)) {
    // The add modes are relative by nature: the angles are a turn away from the start.
    base_ = current;
    startEuler_ = Vector3::zero();
    change_ = endEuler_;
    return;
  }
  startEuler_ = current.eulerAngles();
  change_ = relative_ ? endEuler_ : endEuler_ - startEuler_;
  // The shortest way never turns more than half a circle, whether the end is given as angles
  // or as a turn away from the start.
  if (mode_ == RotateMode::Fast) change_ = Shortest(change_);
}

void RotationTweener::Apply(std::int64_t loop, double eased, bool) {
  const double offset = loopType_ == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
  setter_(RotationAt(startEuler_ + change_ * static_cast<float>(offset + eased)));
}

void RotationTweener::ApplyFrom(bool relative) {
  const Quaternion current = getter_();
  if (AddsToStart(mode_)) {
    // Turned away by the angles now, back to the current rotation at the end.
    base_ = current;
    startEuler_ = endEuler_;
    change_ = -endEuler_;
  } else {
    const Vector3 now = current.eulerAngles();
    startEuler_ = relative ? now + endEuler_ : endEuler_;
    change_ = now - startEuler_;
    if (mode_ == RotateMode::Fast) change_ = Shortest(change_);
  }
  setter_(RotationAt(startEuler_));
}

}  // namespace roll
