#include "game/Core/GameState.h"
#include "game/Race/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace roll;

namespace {

/// A weightless ball and a race camera following it, tuned as in the race scene, stepped at
/// one physics step per 0.02 s frame. The test sets the ball's velocity directly.
class CameraFollowTest : public ::testing::Test {
protected:
  static constexpr float kPitch = 36;
  static constexpr float kDistance = 14;

  CameraFollowTest() { Build(); }
  ~CameraFollowTest() override { Clean(); }
  static void Clean() { ResetGameState(); }

  /// A fresh ball and camera in a clean world; the camera is inactive until `Begin`.
  void Build() {
    Clean();
    auto* ball = GameObject::Create("Ball");
    body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetSleepingEnabled(false);
    ball->AddComponent<SphereCollider>();
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->SetActive(false);
    follow = cameraObject->AddComponent<CameraFollow>();
    follow->target = ball->transform();
    follow->rb = body;
    follow->minVelocity = 1.5f;
    follow->min = 1.5f;
    follow->max = 8;
    follow->cameraX = kPitch;
    follow->_distanceFromTarget = kDistance;
  }

  /// Heading +z taken at once by a first step, then one step at `velocity`.
  void TurnOnce(Vector3 velocity) {
    Begin();
    body->SetVelocity({0, 0, 3});
    loop.RunFrame();
    ASSERT_NEAR(Mathf::DeltaAngle(0, Yaw()), 0, 1e-3f);
    body->SetVelocity(velocity);
    loop.RunFrame();
  }

  void Begin() { follow->gameObject()->SetActive(true); }
  Transform* camera() const { return follow->transform(); }
  float Yaw() const { return camera()->eulerAngles().y; }

  /// The camera's pitch, roll, distance and aim after a step.
  void ExpectFraming(const std::string& where) const {
    SCOPED_TRACE(where);
    const Vector3 e = camera()->eulerAngles();
    EXPECT_NEAR(e.x, kPitch, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 0, 1e-3f);
    const Vector3 toTarget = follow->target->position() - camera()->position();
    EXPECT_NEAR(toTarget.magnitude(), kDistance, 1e-3f);
    EXPECT_NEAR(-toTarget.y, kDistance * std::sin(kPitch * Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(Vector3::Angle(toTarget, camera()->forward()), 0, 0.05f);
  }

  FixedStepClock clock{0.02};
  PlayerLoop loop{clock};
  Rigidbody* body = nullptr;
  CameraFollow* follow = nullptr;
};

}  // namespace

TEST_F(CameraFollowTest, PitchAndDistanceHoldAfterEveryStepWhateverTheMotion) {
  const Vector3 motions[] = {{0, 0, 0},  {0, 0, 6},    {7, 0, 0},   {0, 0, -9}, {-4, 0, 4},
                             {0, -9, 0}, {0.3f, 0, 0}, {12, 3, -1}, {0, 0, 0}};
  Begin();
  for (const Vector3& v : motions)
    for (int frame = 0; frame < 40; ++frame) {
      body->SetVelocity(v);
      loop.RunFrame();
      ExpectFraming("velocity (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
                    "), frame " + std::to_string(frame));
    }
}

TEST_F(CameraFollowTest, StandingRacerLeavesTheCameraLookingAlongWorldForward) {
  follow->min = 0;  // no turning at all: the first blend has a factor of 0
  Begin();
  loop.RunFrames(3);
  EXPECT_EQ(follow->CurrentRotation(), Quaternion::identity());
  EXPECT_NEAR(Mathf::DeltaAngle(0, Yaw()), 0, 1e-3f);
  EXPECT_LT(camera()->position().z, follow->target->position().z);  // behind the racer
  ExpectFraming("standing");
}

TEST_F(CameraFollowTest, FirstMovingStepTakesTheHeadingAtOnceThenTurnsSmoothly) {
  Begin();
  body->SetVelocity({5, 0, 0});
  loop.RunFrame();
  EXPECT_NEAR(Yaw(), 90, 1e-3f);  // +x

  // A quarter turn to −z: eased toward, never past, and reached in the end.
  float previous = Yaw();
  for (int frame = 0; frame < 400; ++frame) {
    body->SetVelocity({0, 0, -5});
    loop.RunFrame();
    const float yaw = Yaw();
    EXPECT_GE(yaw, previous - 1e-3f);
    EXPECT_LE(yaw, 180 + 1e-3f);
    previous = yaw;
  }
  EXPECT_NEAR(previous, 180, 0.5f);
}

TEST_F(CameraFollowTest, OnlyHorizontalSpeedAboveTheThresholdTakesANewHeading) {
  struct Case {
    const char* name;
    Vector3 velocity;
    bool turns;
  };
  const Case cases[] = {
      {"exactly minVelocity", {1.5f, 0, 0}, false},         {"just above minVelocity", {1.51f, 0, 0}, true},
      {"diagonal at minVelocity", {0.9f, 0, -1.2f}, false}, {"falling straight down", {0, -20, 0}, false},
      {"falling and drifting", {0, -20, -1.6f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    follow->speed = 1000;  // any turn completes in one step
    TurnOnce(c.velocity);
    const float expected =
        c.turns ? Vector3::SignedAngle(Vector3::forward(), Vector3(c.velocity.x, 0, c.velocity.z), Vector3::up()) : 0;
    EXPECT_NEAR(Mathf::DeltaAngle(expected, Yaw()), 0, 1e-2f);
  }
}

namespace {

/// Yaw, in degrees, after one blend by factor t from heading +z toward heading +x.
float QuarterTurnBlendYaw(float t) {
  t = Mathf::Clamp01(t);
  const float h = std::sqrt(0.5f);
  return 2 * std::atan2(t * h, (1 - t) + t * h) * Mathf::Rad2Deg;
}

}  // namespace

TEST_F(CameraFollowTest, TurningRateIsTheSpeedClampedBetweenMinAndMax) {
  struct Case {
    float min, max, speed, rate;
  };
  const Case cases[] = {
      {2, 8, 3, 3},                   // within the bounds: the speed itself
      {2, 8, 1, 2},                   // slower than min
      {2, 8, 20, 8},                  // faster than max
      {2, 4, 20, 4},                  // a fast racer still turns at max
      {5, 1, 0.8f, 5},                // min above max: below min gives min...
      {5, 1, 3, 5},    {5, 1, 5, 1},  // ...and every other speed gives max
      {5, 1, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("min " + std::to_string(c.min) + ", max " + std::to_string(c.max) + ", speed " +
                 std::to_string(c.speed));
    Build();
    follow->min = c.min;
    follow->max = c.max;
    follow->minVelocity = 0.5f;  // every speed of the table takes the new heading
    follow->speed = 10;          // blend factor 0.02 × 10 × rate
    TurnOnce({c.speed, 0, 0});
    EXPECT_NEAR(Yaw(), QuarterTurnBlendYaw(0.2f * c.rate), 1e-2f);
    ExpectFraming("after the turn");
  }
}

TEST_F(CameraFollowTest, ALongFrameOrALargeFactorPutsTheCameraOnTheHeadingInOneStep) {
  follow->speed = 0.5f;
  TurnOnce({8, 0, 0});  // factor 0.02 × 0.5 × 8 = 0.08
  EXPECT_LT(Yaw(), 30);

  Build();
  follow->speed = 0.5f;
  clock.SetStep(1.0);  // capped to a third of a second: factor 1/3 × 0.5 × 8 > 1
  TurnOnce({8, 0, 0});
  EXPECT_NEAR(Yaw(), 90, 1e-3f);
  ExpectFraming("long frame");
}

TEST_F(CameraFollowTest, StoppedRacerKeepsTheLastHeadingAndTurnsOnAtTheMinimumRate) {
  for (float min : {0.0f, 1.5f}) {
    SCOPED_TRACE("min " + std::to_string(min));
    Build();
    follow->min = min;
    TurnOnce({3, 0, 0});  // heading +x, reached only partly
    const float partial = Yaw();
    ASSERT_GT(partial, 0.5f);
    ASSERT_LT(partial, 10);
    for (int frame = 0; frame < 1500; ++frame) {
      body->SetVelocity(Vector3::zero());
      loop.RunFrame();
    }
    if (min == 0)
      EXPECT_NEAR(Yaw(), partial, 1e-3f);  // frozen where it was
    else
      EXPECT_NEAR(Yaw(), 90, 0.5f);  // still turning toward the last direction of travel
    ExpectFraming("stopped");
  }
}

TEST_F(CameraFollowTest, AKnockBackwardsNeverTurnsTheHeadingPastItsBoundOfTheCourse) {
  struct Case {
    const char* name;
    Vector3 course;
    Vector3 knock;
  };
  const Case cases[] = {
      {"straight back", {0, 0, 1}, {0, 0, -7}},
      {"back and to the left", {0, 0, 1}, {-5, 0, -5}},
      {"square to the side", {0, 0, 1}, {8, 0, 0}},
      {"back along a course that runs along x", {1, 0, 0}, {-6, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    follow->maxHeadingOffset = 50;
    follow->courseForward = c.course;
    follow->speed = 2;  // turns fast: it would reach the knock's direction well within the run
    const float courseYaw = std::atan2(c.course.x, c.course.z) * Mathf::Rad2Deg;
    Begin();
    for (int frame = 0; frame < 200; ++frame) {
      body->SetVelocity(frame < 20 ? c.course * 3 : c.knock);
      loop.RunFrame();
      ASSERT_LE(std::fabs(Mathf::DeltaAngle(courseYaw, Yaw())), 50 + 1e-2f) << "frame " << frame;
      ExpectFraming("bounded");
    }
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(courseYaw, Yaw())), 50, 0.5f) << "it waits at the bound";
    follow->FaceHeading(-c.course);  // put back facing the start: the bound holds there too
    loop.RunFrame();
    EXPECT_LE(std::fabs(Mathf::DeltaAngle(courseYaw, Yaw())), 50 + 1e-2f);
  }

  // Unbounded, as a new camera is, the same knock turns it right round.
  Build();
  follow->speed = 2;
  TurnOnce({0, 0, -7});
  loop.RunFrames(200);
  EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(0, Yaw())), 180, 0.5f);
}

TEST_F(CameraFollowTest, WithAReferenceRateTheTurnTakesTheSameTimeAtEveryFrameRate) {
  // A quarter turn at rate 8 and speed 3 (a factor of 0.4 per sixtieth of a second), looked at
  // 0.1 s in, at several frame rates.
  auto yawAfter = [&](double step, float referenceRate) {
    Build();
    clock.SetStep(step);
    follow->speed = 3;
    follow->smoothingFrameRate = referenceRate;
    Begin();
    body->SetVelocity({0, 0, 8});
    loop.RunFrame();
    body->SetVelocity({8, 0, 0});
    const int frames = static_cast<int>(std::lround(0.1 / step));
    for (int i = 0; i < frames; ++i) loop.RunFrame();
    return Yaw();
  };
  const float at60 = yawAfter(1.0 / 60, 60);
  EXPECT_NEAR(at60, yawAfter(1.0 / 60, 0), 1e-3f) << "at the reference rate it is the per-frame blend";
  ASSERT_GT(at60, 60);
  ASSERT_LT(at60, 89);
  for (double step : {1.0 / 30, 1.0 / 144, 1.0 / 240}) {
    SCOPED_TRACE(step);
    EXPECT_NEAR(yawAfter(step, 60), at60, 0.5f);
  }
  // The per-frame blend of a new camera turns faster at a lower frame rate.
  EXPECT_GT(yawAfter(1.0 / 30, 0) - yawAfter(1.0 / 240, 0), 4);
}

TEST_F(CameraFollowTest, AnUprightWindowWidensTheViewAndSetsTheRacerLowInTheFrame) {
  struct Case {
    int width, height;
    bool upright;
  };
  for (const Case c : {Case{1080, 1920, true}, Case{1920, 1080, false}}) {
    SCOPED_TRACE(c.width);
    Build();
    Screen::SetSize(c.width, c.height);
    auto* view = follow->gameObject()->AddComponent<Camera>();
    view->fieldOfView = 66;
    follow->minHorizontalFov = 58;
    follow->uprightTilt = 12;
    Begin();
    body->SetVelocity({0, 0, 4});
    loop.RunFrames(3);
    const float across =
        2 * std::atan(std::tan(view->fieldOfView * 0.5f * Mathf::Deg2Rad) * view->aspect()) * Mathf::Rad2Deg;
    const Vector3 onScreen = view->WorldToViewportPoint(follow->target->position());
    const float pitch = camera()->eulerAngles().x;
    if (c.upright) {
      EXPECT_NEAR(across, 58, 0.1f);
      EXPECT_NEAR(pitch, kPitch - 12, 1e-3f);
      EXPECT_LT(onScreen.y, 0.4f) << "more of the way ahead is in sight";
      EXPECT_GT(onScreen.y, 0.15f);
    } else {
      EXPECT_NEAR(view->fieldOfView, 66, 1e-3f) << "a wide window is wide enough already";
      ExpectFraming("landscape");
      EXPECT_NEAR(onScreen.y, 0.5f, 1e-3f);
    }
    EXPECT_NEAR(onScreen.x, 0.5f, 1e-3f);
    EXPECT_NEAR((follow->target->position() - camera()->position()).magnitude(), kDistance, 1e-3f);
  }
  Screen::Reset();
}
