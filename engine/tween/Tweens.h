#pragma once

#include "engine/tween/TweenTypes.h"

#include <memory>

namespace roll {

class Object;
class TweenBase;

/// The tween manager: owns every top-level tween and sequence and runs them each frame. On
/// first use it adds two systems to the player loop: the frame's tween pass (normal and
/// unscaled tweens) and the fixed-step tween pass (fixed tweens, before each physics step).
/// Tweens made during a pass start at the next one.
class Tweens {
public:
  /// Ends every tween and sequence; with `complete` each first jumps to its end, callbacks
  /// included (endless ones just end).
  static void KillAll(bool complete = false);
  /// Ends the top-level tweens and sequences linked to `target`; returns how many.
  static int Kill(const Object* target, bool complete = false);
  /// Live top-level tweens and sequences (a sequence counts once, with what it holds).
  static int activeCount();
  /// Forgets every tween at once, without callbacks (tests). Handles to them test inactive.
  static void Reset();

  /// The live tween behind an id (top-level or nested), or null.
  static TweenBase* Find(TweenId id);
  /// Takes ownership of a new top-level tween (the factories in `Tween` use it); it plays from
  /// the next pass of its kind.
  static TweenId Add(std::unique_ptr<TweenBase> tween);

private:
  friend class TweenBase;
  friend class SequenceTween;
  friend class Sequence;

  /// Gives a top-level tween to a sequence.
  static std::unique_ptr<TweenBase> Detach(TweenBase* tween);
  /// Marks a tween (and what it holds) ended and frees its id; the object itself is freed
  /// after the pass, so code on the stack that still uses it stays safe.
  static void Release(TweenBase* tween);
  static void NoteRootKilled();
  static void RunPass(bool fixed);
};

}  // namespace roll
