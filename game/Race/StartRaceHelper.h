#pragma once

#include "engine/anim/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

/// Starts the countdown animation two seconds after the countdown event, and raises the
/// race start when the animation calls back. Lives on the countdown's object, beside its
/// animator, which stays disabled until the countdown starts.
class StartRaceHelper : public roll::Component {
public:
  /// Scaled seconds from the countdown event to the countdown animation.
  static constexpr float kCountDownDelay = 2;
  /// The same after a skipped flight: long enough for the loading screen to leave after a
  /// restart, short enough that the skip is felt.
  static constexpr float kSkippedCountDownDelay = 0.5f;

  roll::Ref<roll::Animator> animator;

  void OnEnable() override;
  void OnDisable() override;

  /// On the countdown event: schedules the countdown animation.
  void OnCameraAnimationEnd();
  /// On the flight's skip: the countdown then follows after the shorter delay.
  void OnCameraAnimationSkipped();
  /// Called by the countdown animation at the moment the race begins.
  void StartRace();
  /// Called by the countdown animation at its end: hides the countdown for good.
  void FinishStartRaceAnimation();

  static void Reflect(roll::TypeBuilder<StartRaceHelper>& t);

private:
  void StartCountDown();

  bool skipped = false;
};
