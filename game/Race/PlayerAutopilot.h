#pragma once

#include "game/Race/AutopilotRig.h"

#include "engine/content/Reflection.h"

/// Drives the player's racer for headless races and demos: it senses and decides exactly like a
/// bot, and turns each decision into a swipe on the scripted input source, so the push goes
/// through the player's own swipe detection and camera-relative steering.
///
/// It sits on an object under the player's gyroscope (which stands upright every frame) with the
/// bot's sensor transforms below it, and pushes nothing itself. It starts once the player's racer
/// is released at race start and stops when that racer has finished. Without a scripted input
/// source installed it does nothing.
class PlayerAutopilot : public AutopilotRig {
public:
  /// Length of each swipe along each screen axis, pixels.
  float swipeLength = 160;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  /// Swipes made so far.
  int SwipeCount() const { return swipes; }

  static void Reflect(roll::TypeBuilder<PlayerAutopilot>& t);

private:
  roll::Routine AutopilotRoutine();
  /// Schedules a stroke over the next frames (about 1/15 s in all) whose screen direction gives
  /// the push along the world direction (x, 0, y) as seen from the main camera.
  void Swipe(float x, float y);

  int swipes = 0;
  bool alternate = false;
};
