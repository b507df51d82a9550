#include "RacerScene.h"

#include "game/Racers/GameMechanic.h"
#include "game/Racers/MassCenter.h"

#include <cmath>

using namespace roll;

namespace {

/// A driver whose inputs the test sets, steering on a chosen reference frame; it pushes and
/// caps the speed like the player's racer.
class TestRacer : public GameMechanic {
public:
  float h = 0;
  float v = 0;
  Ref<Transform> reference;

  using GameMechanic::CalculateRelativeInput;
  using GameMechanic::isOnGround;
  using GameMechanic::SpeedLimit;

protected:
  void HandleInputs() override {
    horizontalInput = h;
    verticalInput = v;
    // With no reference set, the gyroscope is the frame. It stands upright in world space, so h =
    // 1 means world +x however the racer itself has rolled.
    CalculateRelativeInput(reference ? reference.get() : gyroscope.get());
  }
  void Move() override {
    ApplyPush();
    SpeedLimit();
  }
};

using GameMechanicTest = RacerScene;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST_F(GameMechanicTest, SpeedLimitCapsOnlyStrictlyFasterVelocities) {
  auto* racer = MakeRacer<TestRacer>({0, 5, 0});
  racer->maxVelocity = 10;
  racer->gameObject()->SetActive(true);
  struct Case {
    Vector3 before;
    Vector3 after;
  };
  const Case cases[] = {
      {{6, 8, 0}, {6, 8, 0}},                          // exactly maxVelocity: unchanged
      {{0, -10, 0}, {0, -10, 0}},                      // exactly, straight down
      {{0, -20, 0}, {0, -10, 0}},                      // falling too fast: the cap covers y
      {{3, 4, 12}, Vector3(3, 4, 12) * (10.0f / 13)},  // same direction, length 10
      {{0.5f, 0, 0}, {0.5f, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    racer->myBody->SetVelocity(c.before);
    racer->SpeedLimit();
    ExpectNear(racer->myBody->velocity(), c.after);
  }
  racer->myBody->SetVelocity({6, 8, 0});
  racer->SpeedLimit();
  EXPECT_EQ(racer->myBody->velocity().x, 6.0f);
  EXPECT_EQ(racer->myBody->velocity().y, 8.0f);
}

TEST_F(GameMechanicTest, FallingRacerIsSlowedToMaxVelocity) {
  auto* racer = MakeRacer<TestRacer>({0, 500, 0});
  // MakeRacer switches gravity off, so a falling test has to switch it back on.
  racer->myBody->SetUseGravity(true);
  racer->maxVelocity = 4;
  racer->gameObject()->SetActive(true);
  // 100 steps of 0.02 s are 2 s of falling, which without a cap would reach about 19.6, far above
  // the limit of 4.
  Run(100);
  // Capped before each step, then the step adds one step of gravity.
  const float fallSpeed = -racer->myBody->velocity().y;
  // The lower bound shows that gravity really acts after the cap; the upper one allows a single
  // step of it: 4 + 0.1962, plus 0.001 for rounding.
  EXPECT_GT(fallSpeed, 4.0f);
  EXPECT_LE(fallSpeed, 4.0f + 9.81f * 0.02f + 1e-3f);
}

TEST_F(GameMechanicTest, RelativeInputIsTheFlattenedNormalisedDirection) {
  auto* racer = MakeRacer<TestRacer>({0, 0.5f, 0});
  racer->gameObject()->SetActive(true);
  auto* frame = GameObject::Create("Frame")->transform();
  const float d = std::sqrt(0.5f);
  struct Case {
    const char* name;
    Vector3 euler;
    float h, v;
    Vector3 expected;
  };
  // Pitch must not weaken the steering: at 35° down and turned to +x, forward is about {0.82,
  // -0.57, 0}; dropping y leaves {0.82, 0, 0}, which normalises to {1, 0, 0}. Looking straight
  // down, forward has no horizontal part left, so only the right axis contributes and a zero
  // result has to stay zero instead of being divided by its length.
  const Case cases[] = {
      {"diagonal", {0, 0, 0}, 1, 1, {d, 0, d}},
      {"a common factor changes nothing", {0, 0, 0}, 0.5f, 0.5f, {d, 0, d}},
      {"left", {0, 0, 0}, -1, 0, {-1, 0, 0}},
      {"no input", {0, 0, 0}, 0, 0, {0, 0, 0}},
      {"turned to +x", {0, 90, 0}, 0, 1, {1, 0, 0}},
      {"pitched view, turned to +x", {35, 90, 0}, 0, 1, {1, 0, 0}},
      {"pitched view, right is -z", {35, 90, 0}, 1, 0, {0, 0, -1}},
      {"looking straight down: vertical input is lost", {90, 0, 0}, 0, 1, {0, 0, 0}},
      {"looking straight down: horizontal input steers", {90, 0, 0}, 1, 1, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frame->SetRotation(Quaternion::Euler(c.euler));
    racer->h = c.h;
    racer->v = c.v;
    racer->reference = frame;
    // Called directly, so no physics step runs between cases. No ground exists in this test
    // either: the direction is worked out in the air too, and only the push depends on the ground.
    racer->Update();
    ExpectNear(racer->RelativeInput(), c.expected);
  }
}

TEST_F(GameMechanicTest, PushesOnlyOnTheGroundAndOnlyWithInput) {
  MakeGround(true);
  struct Case {
    const char* name;
    float height;
    Vector3 checkerOffset;
    float h, v;
    bool grounded;
  };
  // In the last case the sphere's centre sits at 5 - 4 = 1, so with the default radius of 2 it
  // reaches below the ground's top at y = 0 although the racer itself is high up. Without the
  // offset its lowest point is at 3 and finds nothing.
  const Case cases[] = {
      {"on the ground", 0.5f, {}, 1, 0, true},
      {"on the ground without input", 0.5f, {}, 0, 0, true},
      {"airborne", 5, {}, 1, 0, false},
      {"airborne, sphere lowered onto the ground", 5, {0, -4, 0}, 1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* racer = MakeRacer<TestRacer>({0, c.height, 0});
    racer->checkerOffset = c.checkerOffset;
    racer->h = c.h;
    racer->v = c.v;
    racer->gameObject()->SetActive(true);
    Run(5);
    EXPECT_EQ(racer->isOnGround, c.grounded);
    const Vector3 velocity = racer->myBody->velocity();
    // Only the direction is compared, because the speed grows with the number of steps that
    // pushed.
    if (c.grounded && (c.h != 0 || c.v != 0)) {
      ExpectNear(velocity.normalized(), {1, 0, 0});
    } else {
      ExpectNear(velocity, Vector3::zero());
    }
    // Removed at once, since the next case may place its racer on the same spot, where the two
    // spheres would collide and spoil the velocity.
    Object::DestroyImmediate(racer->gameObject());
  }
}

TEST_F(GameMechanicTest, GyroscopeStandsUprightAfterEveryFrame) {
  auto* racer = MakeRacer<TestRacer>({0, 3, 0});
  racer->transform()->SetRotation(Quaternion::Euler(30, 45, 10));
  // The spin keeps the root turning, so its gyroscope child would be tilted along with it unless
  // it is set upright again in every frame.
  racer->myBody->SetAngularVelocity({2, 1, 3});
  racer->gameObject()->SetActive(true);
  for (int i = 0; i < 3; ++i) {
    Run(1);
    EXPECT_EQ(racer->gyroscope->rotation(), Quaternion::identity());
    // Guards the check above: if the root were upright too, the gyroscope would pass without any
    // correction.
    EXPECT_NE(racer->transform()->rotation(), Quaternion::identity());
  }
}

TEST_F(GameMechanicTest, FinishedRacerVanishesStopsAndNoLongerSteers) {
  MakeGround(true);
  auto* racer = MakeRacer<TestRacer>({0, 0.5f, 0});
  racer->h = 1;
  racer->gameObject()->SetActive(true);
  Run(3);
  ASSERT_EQ(racer->RelativeInput(), Vector3(1, 0, 0));
  EXPECT_EQ(racer->FinishRacePosition(), -1);

  racer->FinishRace(2);
  EXPECT_EQ(racer->FinishRacePosition(), 2);
  EXPECT_FALSE(racer->visual->activeSelf());
  EXPECT_TRUE(racer->myBody->isKinematic());
  EXPECT_FALSE(racer->gyroscope->gameObject()->activeSelf());
  EXPECT_FALSE(racer->enabled());
  // Passing true includes inactive children, so colliders below the hidden visual and gyroscope
  // are covered as well.
  for (Collider* c : racer->gameObject()->GetComponentsInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
  Run(1);
  // The racer is still at y = 0.5, so a radius of 0.1 stays clear of the ground trigger, whose top
  // is at y = 0, and a hit could only come from the racer.
  EXPECT_FALSE(Physics::CheckSphere(racer->transform()->position(), 0.1f));  // nothing solid left on the line

  const Vector3 where = racer->transform()->position();
  // The input is swapped so that a driver still being read would show: it would turn the direction
  // to {0, 0, 1}, while a finished one keeps the old {1, 0, 0}.
  racer->h = 0;
  racer->v = 1;
  Run(10);
  EXPECT_EQ(racer->RelativeInput(), Vector3(1, 0, 0));
  EXPECT_EQ(racer->transform()->position(), where);
}

TEST_F(GameMechanicTest, MassCenterMovesTheCentreOfMassToTheMarker) {
  auto* go = GameObject::Create("Body");
  go->SetActive(false);
  // Moved and turned on purpose, to tell local from world coordinates: the marker stands at {3.2,
  // 1.7, 1} in the world, but the centre of mass must come out in the body's own frame as {0,
  // -0.3, 0.2}.
  go->transform()->SetPosition({3, 2, 1});
  go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* body = go->AddComponent<Rigidbody>();
  go->AddComponent<SphereCollider>();
  auto* marker = GameObject::Create("Marker", go->transform());
  marker->transform()->SetLocalPosition({0, -0.3f, 0.2f});
  auto* massCenter = go->AddComponent<MassCenter>();
  massCenter->myRig = body;
  massCenter->centerOfMass = marker->transform();
  // Activated last, so that MassCenter finds both its references set when it wakes.
  go->SetActive(true);
  ExpectNear(body->centerOfMass(), {0, -0.3f, 0.2f});
}
