/*
 * Checks that one DebugTest call logs a single record reading "Test", resetting the world before
 * and after so the probe meets no other test's objects.
 */
#include "game/Obstacles/CollisionTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace roll;

TEST(CollisionTestTest, DebugTestWritesToTheLog) {
  World::Get().Reset();
  auto* probe = GameObject::Create("Probe")->AddComponent<CollisionTest>();
  log::Capture capture;
  probe->DebugTest();
  ASSERT_EQ(capture.records().size(), 1u);
  EXPECT_EQ(capture.records()[0].text, "Test");
  World::Get().Reset();
}
