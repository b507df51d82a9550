#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>
#include <vector>

using namespace roll;

namespace {

// Notes where the transform stands in each physics step, as the fixed hooks see it.
class StepProbe : public Component {
public:
  Rigidbody* body = nullptr;
  std::vector<float> transformX;
  std::vector<float> bodyX;
  void FixedUpdate() override {
    transformX.push_back(transform()->position().x);
    bodyX.push_back(body->position().x);
  }
};

class Interpolation : public PhysicsTest {
protected:
  // A ball gliding along +x at 3 m/s with no gravity and no drag, drawn at 60 frames a
  // second while the physics steps at 50.
  Rigidbody* Glider(RigidbodyInterpolation mode) {
    clock.SetStep(1.0 / 60.0);
    Rigidbody* rb = Ball("Glider", Vector3::zero());
    rb->SetUseGravity(false);
    rb->SetInterpolation(mode);
    rb->SetVelocity(Vector3(3, 0, 0));
    return rb;
  }
  // The x of the transform after each of `frames` frames.
  std::vector<float> Track(Rigidbody* rb, int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      loop.RunFrame();
      xs.push_back(rb->transform()->position().x);
    }
    return xs;
  }
};

}  // namespace

TEST_F(Interpolation, MotionDrawsEvenlyAtSixtyFramesFromFiftySteps) {
  Rigidbody* rb = Glider(RigidbodyInterpolation::Interpolate);
  std::vector<float> xs = Track(rb, 60);
  // From the third frame on every frame moves 3 m/s × 1/60 s, and the drawing is one step
  // behind the simulation at most.
  for (std::size_t i = 3; i < xs.size(); ++i) {
    EXPECT_NEAR(xs[i] - xs[i - 1], 0.05f, 1e-3f) << "frame " << i;
    EXPECT_LE(xs[i], rb->position().x + 1e-4f);
  }
  EXPECT_NEAR(xs.back(), 3.0f * (Time::time() - 0.02f), 1e-3f);
}

TEST_F(Interpolation, WithoutItTheFramesJudder) {
  Rigidbody* rb = Glider(RigidbodyInterpolation::None);
  std::vector<float> xs = Track(rb, 60);
  int still = 0;
  for (std::size_t i = 3; i < xs.size(); ++i) still += std::fabs(xs[i] - xs[i - 1]) < 1e-4f;
  EXPECT_GE(still, 8);  // one frame in six has no step
}

TEST_F(Interpolation, FixedHooksAndTheStepSeeTheSimulationsPose) {
  Rigidbody* rb = Glider(RigidbodyInterpolation::Interpolate);
  auto* probe = rb->gameObject()->AddComponent<StepProbe>();
  probe->body = rb;
  Track(rb, 60);
  ASSERT_GE(probe->transformX.size(), 40u);
  for (std::size_t i = 0; i < probe->transformX.size(); ++i)
    EXPECT_NEAR(probe->transformX[i], probe->bodyX[i], 1e-5f) << "step " << i;
}

TEST_F(Interpolation, AMoveByTheGameIsKeptAndNotGlidedTo) {
  Rigidbody* rb = Glider(RigidbodyInterpolation::Interpolate);
  Track(rb, 20);
  rb->SetVelocity(Vector3::zero());
  rb->transform()->SetPosition(Vector3(-10, 0, 0));
  std::vector<float> xs = Track(rb, 10);
  for (float x : xs) EXPECT_NEAR(x, -10.0f, 1e-3f);
  EXPECT_NEAR(rb->position().x, -10.0f, 1e-3f);
}

TEST_F(Interpolation, ABodyOnAMovingParentIsStillCarried) {
  clock.SetStep(1.0 / 60.0);
  GameObject* platform = GameObject::Create("Platform");
  Rigidbody* rb = Ball("Rider", Vector3::zero(), platform->transform());
  rb->SetUseGravity(false);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  for (int i = 0; i < 60; ++i) {
    platform->transform()->SetPosition(Vector3(0, 0, i * 0.05f));
    loop.RunFrame();
  }
  EXPECT_NEAR(rb->position().z, 59 * 0.05f, 0.06f);
}

namespace {
// Turns a kinematic body about +y at 90°/s through the physics step, as body rotation tweens do.
class Turner : public Component {
public:
  Rigidbody* body = nullptr;
  float angle = 0;
  void FixedUpdate() override {
    angle += 90 * Time::fixedDeltaTime();
    body->MoveRotation(Quaternion::Euler(0, angle, 0));
  }
};
}  // namespace

TEST_F(Interpolation, AKinematicTurnDrawsEvenlyToo) {
  clock.SetStep(1.0 / 60.0);
  GameObject* arm = Box("Arm", Vector3::zero(), Vector3(4, 1, 1));
  auto* rb = arm->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
  arm->AddComponent<Turner>()->body = rb;
  std::vector<float> angles;
  for (int i = 0; i < 40; ++i) {
    loop.RunFrame();
    angles.push_back(arm->transform()->eulerAngles().y);
  }
  for (std::size_t i = 4; i < angles.size(); ++i) EXPECT_NEAR(angles[i] - angles[i - 1], 1.5f, 0.02f) << "frame " << i;
}
