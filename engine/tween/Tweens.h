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
  /// Forgets every tween at once, without callbacks (tests). Handles to them test inactive;
  /// reduced motion goes off.
  static void Reset();

  /// Reduced motion, for players whom movement on the screen troubles: from the next tween
  /// made on, eases that overshoot are set as plain ones (`Easing::WithoutOvershoot`), shakes
  /// stay still (they still take their time and call back), and slides take half as long
  /// (`SlideDuration`).
  static void SetReducedMotion(bool reduced);
  static bool reducedMotion();
  /// How long a slide of `seconds` takes: half as long with reduced motion.
  static float SlideDuration(float seconds);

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
