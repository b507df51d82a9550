#pragma once

#include "engine/tween/TweenBase.h"

#include <functional>
#include <memory>
#include <vector>

namespace roll {

/// A timeline of nested tweens and callbacks. It owns what it holds and moves each nested tween
/// to (its own time − the item's start) as the sequence's clock moves; a nested tween reads its
/// start values when the sequence first reaches it. Loops restart (incremental counts as
/// restart) or yoyo; the delay acts once, before the first loop.
class SequenceTween final : public TweenBase {
public:
  SequenceTween();

  /// Start of the item added last (where `Join` places the next tween).
  double lastStart() const { return lastStart_; }
  std::size_t itemCount() const { return items_.size(); }

  /// Places an owned tween at `start` seconds; the layout grows to cover it.
  void AddTween(double start, std::unique_ptr<TweenBase> tween);
  void AddCallback(double at, std::function<void()> callback);
  /// A hold of `seconds` at the end.
  void AppendInterval(double seconds);
  /// A hold of `seconds` at the start: everything placed so far moves later.
  void PrependInterval(double seconds);

protected:
  void Startup() override;
  void Apply(std::int64_t loop, double eased, bool fire) override;
  void ApplyFrom(bool) override;
  void ResetToStart() override;
  void ReleaseNested() override;

private:
  struct Item {
    double start;
    double length;
    std::unique_ptr<TweenBase> tween;
    std::function<void()> callback;
  };

  /// Moves every item from sequence time `from` to `to` (−1: before everything), in time order
  /// going forward and in reverse going back; callbacks crossed fire when `fire`.
  void Drive(double from, double to, bool fire);
  /// Puts every nested tween back to its start, last first.
  void Rewind();

  std::vector<Item> items_;
  double lastStart_ = 0;
  std::int64_t lastLoop_ = 0;
  double lastLocal_ = -1;
};

}  // namespace roll
