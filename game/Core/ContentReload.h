#pragma once

#include "engine/content/ContentError.h"
#include "engine/core/PlayerLoop.h"

#include <string>

/// The developer's content reload. In a game started with `--dev` (and in a debug build) F5
/// reads every content file again and starts the scene on screen anew, from the boot scene's
/// persistent services on, as a fresh launch at that scene would. A content fault, met by the
/// reload or by a scene loaded later, does not end the game: the scenes are dropped, the fault
/// shows on screen over everything and goes to the log, and the game keeps running until the
/// file is fixed and F5 pressed again.
///
/// What outlives a reload: the window, the sound and input backends, the store.
class ContentReload {
public:
  static void SetEnabled(bool enabled) { enabled_ = enabled; }
  static bool enabled() { return enabled_; }

  /// One frame of the loop. When enabled, a content fault thrown by the frame is shown instead
  /// of passed on, and F5 pressed in the frame reloads once the frame is done. When disabled
  /// it is just `loop.RunFrame()`.
  static void RunFrame(roll::PlayerLoop& loop);

  /// Empties the world, starts the content loader over and loads the scene that was on screen
  /// (or that failed to load). True when the reload found no fault; the scene itself finishes
  /// loading in the frames after.
  static bool Reload();
  /// The scene a reload starts when none is on screen yet (the game's first scene failed to
  /// load): a build index, or -1 and a scene file.
  static void Remember(int sceneIndex, std::string scenePath = {});
  /// Drops the scenes and shows `error` on the overlay, logged.
  static void ShowError(const roll::ContentError& error);

  /// The fault on screen, empty while none is.
  static const std::string& shownError() { return shownError_; }

  /// Forgets the scene to restart and the fault shown (tests).
  static void Reset();

private:
  static void StartOver();
  static void LoadRememberedScene();

  static inline bool enabled_ = false;
  static inline std::string shownError_;
  /// The scene a reload starts: a build index, or -1 with the scene file's path.
  static inline int sceneIndex_ = -1;
  static inline std::string scenePath_;
};
