#include "PhysicsFixture.h"

#include <cmath>
#include <numbers>
#include "engine/EngineState.h"

using namespace roll;

namespace {

// Throws a sphere at 60 m/s at a 0.05 m thick floor (top at y = 0) from one of 40 starts and
// angles; true when its centre ever ends a step below the floor's middle.
bool PassesThrough(int i, CollisionDetectionMode mode) {
  roll::ResetEngineState();
  auto* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition(Vector3(0, -0.025f, 0));
  floor->AddComponent<BoxCollider>()->SetSize(Vector3(200, 0.05f, 200));

  const float height = 0.3f + 0.137f * static_cast<float>(i);  // the last step before impact varies
  const float tilt = 0.9f * static_cast<float>(i % 8) / 8.0f;  // radians from straight down
  const float heading = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 40.0f;
  auto* go = GameObject::Create("Ball");
  go->transform()->SetPosition(Vector3(0.31f * static_cast<float>(i % 5), height, -0.17f * static_cast<float>(i % 7)));
  go->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetCollisionDetectionMode(mode);
  rb->SetVelocity(Vector3(std::sin(tilt) * std::cos(heading), -std::cos(tilt), std::sin(tilt) * std::sin(heading)) *
                  60.0f);

  for (int s = 0; s < 20; ++s) {
    roll::Physics::Simulate(0.02f);
    if (rb->position().y < -0.025f) return true;
  }
  return false;
}

}  // namespace

TEST_F(PhysicsTest, ContinuousBodiesNeverPassThroughAThinFloorAt60MetresPerSecond) {
  int discreteTunnels = 0;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(PassesThrough(i, CollisionDetectionMode::ContinuousDynamic));
    EXPECT_FALSE(PassesThrough(i, CollisionDetectionMode::Continuous));
    discreteTunnels += PassesThrough(i, CollisionDetectionMode::Discrete);
  }
  // Without the sweep the same throws go through: the setup is a real test of it.
  EXPECT_GT(discreteTunnels, 20);
}
