#pragma once

#include "engine/EngineState.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// A clean world, clock and tween manager, and a loop stepped at 1/60 s per frame.
class TweenTest : public ::testing::Test {
protected:
  TweenTest() { Clean(); }
  ~TweenTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  /// A linear float tween of `value` (by reference) to `end`.
  static roll::TweenHandle Linear(float& value, float end, float duration) {
    return roll::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(roll::Ease::Linear);
  }

  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
};
