#pragma once

#include "engine/tween/TweenBase.h"

#include <functional>
#include <utility>

namespace roll {

/// A tween of one value (float, Vector2, Vector3 or Color) through a getter/setter pair: the
/// value goes from the getter's reading (taken at the first update after the delay) to the end
/// value, start + change × eased progress.
template <class T>
class Tweener final : public TweenBase {
public:
  Tweener(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration)
      : TweenBase(duration, Ease::OutQuad), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

  T startValue() const { return start_; }
  T endValue() const { return end_; }

protected:
  void Startup() override {
    if (!fromApplied_) {
      start_ = getter_();
      if (relative_) end_ = start_ + end_;
    }
    change_ = end_ - start_;
  }

  void Apply(std::int64_t loop, double eased, bool) override {
    const double offset = loopType_ == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    setter_(start_ + change_ * static_cast<float>(offset + eased));
  }

  void ApplyFrom(bool relative) override {
    const T current = getter_();
    start_ = relative ? current + end_ : end_;
    end_ = current;
    setter_(start_);
  }

private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
  T change_{};
};

}  // namespace roll
