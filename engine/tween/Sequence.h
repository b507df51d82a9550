#pragma once

#include "engine/tween/TweenHandle.h"

#include <functional>

namespace roll {

class SequenceTween;

/// A handle to a sequence: a timeline of tweens, nested sequences and callbacks that plays as
/// one tween (linear ease by default). Build it before it starts playing (at its first update):
/// tweens added to it must be fresh top-level tweens, which it then owns and drives.
///
///   Sequence s = Sequence::Create();
///   s.Append(tween::DOMoveY(t, 2, 0.3f)).Join(tween::DOScale(t, 1.2f, 0.3f)).AppendInterval(0.5f)
///    .Append(tween::DOMoveY(t, 0, 0.3f)).SetLoops(-1, LoopType::Yoyo);
class Sequence final : public TweenSettings<Sequence> {
public:
  Sequence() = default;

  /// A new, empty sequence; it plays from the next tween update like any tween.
  static Sequence Create();

  /// At the current end.
  Sequence& Append(const TweenRef& tween);
  /// At the start of the item added last (tween or interval).
  Sequence& Join(const TweenRef& tween);
  /// At `atPosition` seconds from the sequence's start.
  Sequence& Insert(float atPosition, const TweenRef& tween);
  /// A hold of `seconds` at the end.
  Sequence& AppendInterval(float seconds);
  /// A hold of `seconds` at the start; what is already placed moves later.
  Sequence& PrependInterval(float seconds);
  /// Called when the sequence reaches its current end (in either direction).
  Sequence& AppendCallback(std::function<void()> callback);
  /// Called when the sequence passes `atPosition` seconds (in either direction).
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

private:
  explicit Sequence(TweenId id) : TweenSettings(id) {}
  /// The sequence if it may still be built, else null (with a warning).
  SequenceTween* Editable(const char* what) const;
  void Place(const char* what, float at, bool atEnd, bool join, const TweenRef& tween);
};

}  // namespace roll
