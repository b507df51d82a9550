#pragma once

#include "engine/EngineState.h"
#include "engine/platform/Screen.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/core/CoreFixture.h"

/// A clean world, loop and screen, with render settings at their defaults.
class RenderTest : public CoreTest {
protected:
  RenderTest() { Clean(); }
  ~RenderTest() override { Clean(); }

  static void Clean() { roll::ResetEngineState(); }
};
