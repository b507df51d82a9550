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

  static void Reflect(roll::TypeBuilder<GameManager>& t);

private:
  void Settings();
};
