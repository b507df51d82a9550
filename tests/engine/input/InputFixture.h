#pragma once

#include "engine/EngineState.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

/// A clean world, clean input fed by a script, and a loop stepped at 1/60 s per frame.
/// Frame n of the script is the n-th `Step()`.
class InputTest : public ::testing::Test {
protected:
  InputTest() {
    Clean();
    roll::Input::SetSource(&script);
  }
  ~InputTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }

  void Step(int frames = 1) { loop.RunFrames(frames); }

  roll::ScriptedInputSource script;
  roll::FixedStepClock clock;
  roll::PlayerLoop loop{clock};
};
