#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"

/// What the player feels of the race besides the camera, on the player's racer object:
/// - a push answers at once: a puff of dust behind the ball and a light tap of the haptics;
/// - a fall answers before the respawn: once the ball has dropped `fallDepth` below its
///   checkpoint's spawn point, the fall sound plays, the haptics give a firm pulse and the
///   screen dims under `fallCover` until the ball is back;
/// - a press in the last `earlyPressWindow` seconds before the start is kept and pushed at the
///   start, the way it would have pushed a moment later.
class RaceFeedback : public roll::Component {
public:
  /// Played behind the ball at each push; may be left empty.
  roll::Ref<roll::ParticleSystem> pushPuff;
  /// A full-screen dark cover shown while the ball falls; may be left empty.
  roll::Ref<roll::CanvasGroup> fallCover;
  roll::Ref<roll::AudioSource> audioSource;
  roll::Ref<roll::AudioClip> fallClip;
  /// World units below the checkpoint's spawn point at which a drop counts as a fall.
  float fallDepth = 1.5f;
  /// The cover's opacity during a fall, the seconds it takes to come, and the seconds it takes
  /// to clear once the ball is back (quickly: the race goes on at once).
  float fallCoverAlpha = 0.6f;
  float fallCoverTime = 0.35f;
  float fallClearTime = 0.12f;
  /// Seconds before the start within which a press is kept for the start.
  float earlyPressWindow = 0.5f;

  bool Falling() const { return falling; }
  /// Pushes answered so far.
  int PushCount() const { return pushes; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(roll::TypeBuilder<RaceFeedback>& t);

private:
  void RaceStarted();
  void WatchFall();
  void WatchPush();
  void KeepEarlyPress();

  bool falling = false;
  bool pushing = false;
  int pushes = 0;
  float earlyH = 0, earlyV = 0;
  float earlyAt = -1;
};
