#pragma once

#include "engine/core/Event.h"

namespace roll {

/// The app's life as a player expects it on a phone and a desktop: while the window has lost
/// the focus, is minimised, or the app is in the background, the game holds still — time scale
/// 0 (no physics steps, no scaled time, no scaled tweens) and `OnPauseChanged` raised, on which
/// the audio layer pauses every sound — and when all
/// of those are over it goes on exactly where it was. The frame after the resume counts as one
/// short frame, not as the whole pause, so nothing jumps and no burst of physics steps follows.
///
/// The window reports what SDL tells it; tests report the same events themselves.
class AppLifecycle {
public:
  enum class Event { FocusLost, FocusGained, Minimized, Restored, EnteredBackground, EnteredForeground };

  static void Notify(Event event);
  /// True while any reason to hold still lasts.
  static bool paused() { return reasons_ != 0; }
  /// Raised with true when the game starts holding still and with false when it goes on.
  static inline constinit roll::Event<bool> OnPauseChanged;

  /// Not paused, nothing held (tests).
  static void Reset();

private:
  static void Hold();
  static void Resume();

  static inline unsigned reasons_ = 0;
  static inline float heldTimeScale_ = 1;
};

}  // namespace roll
