#pragma once

#include "engine/content/TypeBuilder.h"
#include "game/Core/StaticInstance.h"

/// Fixes the frame settings at start: no vertical sync and 60 frames per second. One instance
/// for the run, in the boot scene.
class GameManager : public Utility::PersistentSingleton<GameManager> {
public:
  static constexpr int kTargetFrameRate = 60;

  void Awake() override;

  /// Global time scale 1.
  void StartGame();
  /// Global time scale 0.
  void StopGame();

  /// The frame settings; the app applies them too, so a run that starts past the boot scene
  /// paces its frames like a normal launch.
  static void Settings();

  static void Reflect(roll::TypeBuilder<GameManager>& t);
};
