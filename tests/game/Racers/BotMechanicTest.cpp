#include "RacerScene.h"

#include "game/Racers/BotMechanic.h"

#include "engine/core/Random.h"

using namespace roll;

namespace {

// The using-declarations only make these inherited members public; behaviour stays that of
// `BotMechanic`, so the tests exercise the real stages.
class TestBot : public BotMechanic {
public:
  using BotMechanic::DecideInputs;
  using BotMechanic::frontGap;
  using BotMechanic::GroundSensorController;
  using BotMechanic::horizontalInput;
  using BotMechanic::inputTimer;
  using BotMechanic::isOnGround;
  using BotMechanic::leftGap;
  using BotMechanic::leftObstacle;
  using BotMechanic::ObstacleSensorController;
  using BotMechanic::rightGap;
  using BotMechanic::rightObstacle;
  using BotMechanic::sidePriority;
  using BotMechanic::verticalInput;
};

constexpr int kObstacleLayer = 9;
// A layer mask holds one bit per layer, so layer 9 is bit 9. A collider on another layer is not
// seen by the obstacle rays.
constexpr LayerMask kObstacles{1u << kObstacleLayer};

class BotMechanicTest : public RacerScene {
protected:
  /// A bot at the origin with five obstacle rays 1 unit apart along x, looking down +z.
  TestBot* MakeSensingBot() {
    auto* bot = MakeRacer<TestBot>({0, 0.5f, 0});
    for (int i = 0; i < 5; ++i) {
      auto* sensor = GameObject::Create("Obstacle sensor", bot->transform());
      // Local x runs from -2 to 2, so index 2 is the middle ray, the one that belongs to neither
      // side.
      sensor->transform()->SetLocalPosition({static_cast<float>(i - 2), 0, 0});
      bot->obstacleSensors.push_back(sensor->transform());
    }
    bot->obstacleMask = kObstacles;
    // Reaches well past the walls at z = 5.
    bot->obstacleSensorDistance = 10;
    bot->groundMask = kGround;
    bot->groundSensorDistance = 2;
    return bot;
  }

  /// A 1-wide wall across the track at z = 5, centred on x.
  GameObject* MakeWall(float x) {
    auto* wall = GameObject::Create("Wall");
    wall->SetLayer(kObstacleLayer);
    wall->transform()->SetPosition({x, 1, 5});
    wall->transform()->SetLocalScale({1, 2, 1});
    wall->AddComponent<BoxCollider>();
    return wall;
  }

  /// A ray pointing down from `local` under the bot.
  static Ref<Transform> DownSensor(BotMechanic* bot, Vector3 local) {
    auto* sensor = GameObject::Create("Ground sensor", bot->transform());
    sensor->transform()->SetLocalPosition(local);
    // A pitch of 90° turns the forward axis to point straight down. It is set as a world rotation,
    // so the parent's rotation at this moment does not tilt the ray.
    sensor->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    return sensor->transform();
  }
};

}  // namespace

TEST_F(BotMechanicTest, DecisionTable) {
  auto* bot = MakeRacer<TestBot>({0, 0.5f, 0});
  bot->gameObject()->SetActive(true);
  bot->StopAllRoutines();
  enum Obstacle { none, left, right };
  struct Case {
    Obstacle obstacle;
    bool leftGap, frontGap, rightGap;
    float x, y;
  };
  const Case cases[] = {
      {none, false, false, false, 0, 1},          {none, true, false, false, 2, 1},
      {none, false, false, true, -2, 1},          {none, true, false, true, 0, 1},
      {left, false, false, false, 0.8f, -0.2f},   {left, true, false, false, 2, -0.2f},
      {left, false, false, true, -2, -0.2f},      {left, true, false, true, 0.8f, -0.2f},
      {right, false, false, false, -0.8f, -0.2f}, {right, true, false, false, 2, -0.2f},
      {right, false, false, true, -2, -0.2f},     {right, true, false, true, -0.8f, -0.2f},
      {none, false, true, false, 0, -1},          {none, true, true, false, 2, -1},
      {left, false, true, false, 0.8f, -1},       {right, true, true, true, -0.8f, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "obstacle " << c.obstacle << " gaps L" << c.leftGap << " F" << c.frontGap << " R"
                                    << c.rightGap);
    bot->sidePriority = SidePriorityType::left;
    bot->leftObstacle = c.obstacle == left;
    bot->rightObstacle = c.obstacle == right;
    bot->leftGap = c.leftGap;
    bot->frontGap = c.frontGap;
    bot->rightGap = c.rightGap;
    bot->DecideInputs();
    EXPECT_FLOAT_EQ(bot->horizontalInput, c.x * 1.2f);
    EXPECT_FLOAT_EQ(bot->verticalInput, c.y * 1.2f);
  }
}

TEST_F(BotMechanicTest, DecisionRevisesTheSidePreference) {
  auto* bot = MakeRacer<TestBot>({0, 0.5f, 0});
  bot->gameObject()->SetActive(true);
  bot->StopAllRoutines();
  struct Case {
    SidePriorityType before;
    bool leftObstacle, rightObstacle, leftGap, rightGap;
    SidePriorityType after;
  };
  // The preference flips when the obstacle is on the preferred side and the opposite side has a
  // gap. In the second row a further gap on the preferred side does not prevent this. In the other
  // rows where the obstacle is on the far side, or the gap is on the preferred side only, it
  // stays.
  const Case cases[] = {
      {SidePriorityType::left, true, false, false, true, SidePriorityType::right},
      {SidePriorityType::left, true, false, true, true, SidePriorityType::right},
      {SidePriorityType::left, true, false, true, false, SidePriorityType::left},
      {SidePriorityType::left, false, true, true, false, SidePriorityType::left},
      {SidePriorityType::right, false, true, true, false, SidePriorityType::left},
      {SidePriorityType::right, false, true, false, true, SidePriorityType::right},
      {SidePriorityType::right, true, false, true, false, SidePriorityType::right},
  };
  for (const auto& c : cases) {
    bot->sidePriority = c.before;
    bot->leftObstacle = c.leftObstacle;
    bot->rightObstacle = c.rightObstacle;
    bot->leftGap = c.leftGap;
    bot->rightGap = c.rightGap;
    bot->frontGap = false;
    bot->DecideInputs();
    EXPECT_EQ(bot->sidePriority, c.after);
  }
}

TEST_F(BotMechanicTest, CentredObstaclePassedOnTheSideWithTrackBeyondIt) {
  struct Case {
    const char* name;
    float groundCenter;
    bool leftObstacle, rightObstacle;
    SidePriorityType side;
    float x;
  };
  // The probe looks 3 units beyond the wall's right end (x = 3.5) for ground; the ground is
  // 8 wide, so only one of the two ends has ground beyond it.
  const Case cases[] = {
      {"ground beyond the right end only", 2, true, false, SidePriorityType::left, 0.8f},
      {"ground beyond the left end only", -2, false, true, SidePriorityType::right, -0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    MakeGround(false, {c.groundCenter, 0, 0}, {8, 1, 40});
    // The wall covers x = -0.5 to 0.5, so only the middle ray hits it, and that hit is booked on
    // the side the bot prefers after the probe.
    MakeWall(0);
    auto* bot = MakeSensingBot();
    bot->gameObject()->SetActive(true);
    bot->StopAllRoutines();
    bot->sidePriority = SidePriorityType::left;
    // No frame has run since the objects were placed, so their positions are handed to the physics
    // by hand before any ray is cast.
    Physics::SyncTransforms();
    bot->ObstacleSensorController();
    EXPECT_EQ(bot->leftObstacle, c.leftObstacle);
    EXPECT_EQ(bot->rightObstacle, c.rightObstacle);
    EXPECT_EQ(bot->sidePriority, c.side);
    bot->DecideInputs();
    EXPECT_FLOAT_EQ(bot->horizontalInput, c.x * 1.2f);
    EXPECT_FLOAT_EQ(bot->verticalInput, -0.2f * 1.2f);
  }
}

TEST_F(BotMechanicTest, WallEndProbeMeasuresFromTheArmThatWasHit) {
  // A turning arm: the body sits on the pivot 10 units to the right, the arm's collider on a
  // child spans x = -2 .. 2 across the rays. Ground lies beyond the arm's right end (x = 5)
  // but not beyond the pivot, so only a probe taken from the arm keeps the left priority.
  MakeGround(false, {2, 0, 0}, {8, 1, 40});
  auto* pivot = GameObject::Create("Pivot");
  pivot->SetLayer(kObstacleLayer);
  pivot->transform()->SetPosition({10, 1, 5});
  // With the body on the pivot, a hit can be read as the arm's collider or as the body that owns
  // it, and these stand 10 units apart. Kinematic keeps the arm from being moved by forces.
  pivot->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* arm = GameObject::Create("Arm", pivot->transform());
  arm->SetLayer(kObstacleLayer);
  // Puts the arm back at x = 0. Its right end is then at 2, and the probe 3 units further on lands
  // at 5, on ground that reaches to 6.
  arm->transform()->SetLocalPosition({-10, 0, 0});
  arm->transform()->SetLocalScale({4, 2, 1});
  arm->AddComponent<BoxCollider>();
  auto* bot = MakeSensingBot();
  bot->gameObject()->SetActive(true);
  bot->StopAllRoutines();
  bot->sidePriority = SidePriorityType::left;
  Physics::SyncTransforms();
  bot->ObstacleSensorController();
  EXPECT_EQ(bot->sidePriority, SidePriorityType::left);
  EXPECT_TRUE(bot->leftObstacle);
  EXPECT_FALSE(bot->rightObstacle);
}

TEST_F(BotMechanicTest, ObstacleHitsCountedOnBothSidesCancel) {
  struct Case {
    const char* name;
    std::vector<float> walls;
    SidePriorityType side;
    bool leftObstacle, rightObstacle;
  };
  // The middle hit counts for the preferred side. Walls at -2 and 0 give one hit on each side
  // under right priority, which cancels, but two on the left under left priority.
  const Case cases[] = {
      {"one hit on each side", {-2, 2}, SidePriorityType::left, false, false},
      {"middle and right under right priority", {0, 2}, SidePriorityType::right, false, true},
      {"middle and left under right priority", {-2, 0}, SidePriorityType::right, false, false},
      {"middle and left under left priority", {-2, 0}, SidePriorityType::left, true, false},
      {"nothing in front", {}, SidePriorityType::left, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clean();
    MakeGround(false);
    for (float x : c.walls) MakeWall(x);
    auto* bot = MakeSensingBot();
    bot->gameObject()->SetActive(true);
    bot->StopAllRoutines();
    bot->sidePriority = c.side;
    Physics::SyncTransforms();
    bot->ObstacleSensorController();
    EXPECT_EQ(bot->leftObstacle, c.leftObstacle);
    EXPECT_EQ(bot->rightObstacle, c.rightObstacle);
    // The preference must come out of the sensing unchanged in these cases.
    EXPECT_EQ(bot->sidePriority, c.side);
  }
}

TEST_F(BotMechanicTest, GroundRaysFindTheTrackEdges) {
  MakeGround(false, {}, {10, 1, 40});
  auto* bot = MakeSensingBot();
  bot->leftGroundSensors = {DownSensor(bot, {-2, 0, 0}), DownSensor(bot, {-4, 0, 0})};
  bot->frontGroundSensors = {DownSensor(bot, {0, 0, 3})};
  // The track covers x = -5 to 5, so the ray at 4 finds ground and the one at 6 does not. One miss
  // is enough to report a gap for the whole group.
  bot->rightGroundSensors = {DownSensor(bot, {4, 0, 0}), DownSensor(bot, {6, 0, 0})};
  bot->gameObject()->SetActive(true);
  bot->StopAllRoutines();
  Physics::SyncTransforms();
  bot->GroundSensorController();
  EXPECT_FALSE(bot->leftGap);
  EXPECT_FALSE(bot->frontGap);
  EXPECT_TRUE(bot->rightGap);  // x = 6 is off the 10-wide track

  // Emptied together with the zero ray length, so that the missing front gap can only come from
  // the group having no rays.
  bot->frontGroundSensors.clear();
  bot->groundSensorDistance = 0;
  bot->GroundSensorController();
  EXPECT_TRUE(bot->leftGap);    // rays of length 0 find nothing
  EXPECT_FALSE(bot->frontGap);  // an empty group never reports a gap
}

TEST_F(BotMechanicTest, OpenTrackPushesStraightDownTheTrack) {
  MakeGround(true);
  auto* bot = MakeSensingBot();
  bot->frontGroundSensors = {DownSensor(bot, {0, 0, 2})};
  // The push has to ignore this heading. If it turned along, sin 60° ≈ 0.87 of it would show up in
  // the x velocity.
  bot->gyroscope->parent()->SetRotation(Quaternion::Euler(0, 60, 0));
  bot->gameObject()->SetActive(true);
  Run(100);
  const Vector3 v = bot->myBody->velocity();
  EXPECT_GT(v.z, 1.0f);
  EXPECT_NEAR(v.x, 0, 1e-4f);
  EXPECT_NEAR(v.y, 0, 1e-4f);
}

TEST_F(BotMechanicTest, AirborneBotDecidesButGivesNoPush) {
  MakeGround(true);
  auto* bot = MakeSensingBot();
  // From a height of 8 the ground is out of reach of the bot's sensing, yet the decision routine
  // goes on running.
  bot->transform()->SetPosition({0, 8, 0});
  bot->gameObject()->SetActive(true);
  Run(100);
  EXPECT_FALSE(bot->isOnGround);
  EXPECT_FLOAT_EQ(bot->verticalInput, 1.2f);
  // The direction has length 1 although the vertical input is 1.2.
  EXPECT_EQ(bot->RelativeInput(), Vector3(0, 0, 1));
  // Exactly zero, so even a single push during the run would fail the test.
  EXPECT_EQ(bot->myBody->velocity(), Vector3::zero());
}

TEST_F(BotMechanicTest, DecisionIntervalIsChosenOnceWithinItsBounds) {
  // A fixed seed makes both draws repeatable, so the check that they differ cannot fail by chance
  // from run to run.
  Random::InitState(7);
  auto* a = MakeRacer<TestBot>({0, 0.5f, 0});
  auto* b = MakeRacer<TestBot>({3, 0.5f, 0});
  a->gameObject()->SetActive(true);
  b->gameObject()->SetActive(true);
  const float ta = a->inputTimer;
  const float tb = b->inputTimer;
  for (float t : {ta, tb}) {
    EXPECT_GE(t, 0.1f);
    EXPECT_LE(t, 0.5f);
  }
  EXPECT_NE(ta, tb);
  // Switching off and on must keep the interval already drawn. The second bot shows that merely
  // running does not draw a new one either.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Run(60);
  EXPECT_EQ(a->inputTimer, ta);
  EXPECT_EQ(b->inputTimer, tb);
}

TEST_F(BotMechanicTest, SetBotInputStartsAnotherRoutineAndStopsThemAll) {
  MakeGround(true, {}, {400, 1, 400});
  auto makeBot = [&](float x) {
    auto* bot = MakeRacer<TestBot>({x, 0.5f, 0});
    // Equal bounds leave nothing to chance, so both bots decide at the same interval and their
    // speeds can be compared.
    bot->minInputTime = bot->maxInputTime = 0.25f;
    // Set far out of reach, so that a speed limit cannot hide the extra pushes of the second
    // routine.
    bot->maxVelocity = 1000;
    bot->gameObject()->SetActive(true);
    return bot;
  };
  TestBot* single = makeBot(-5);
  TestBot* doubled = makeBot(5);
  // Activation has already started one routine; this call adds another beside it instead of
  // replacing it.
  doubled->SetBotInput(true);
  Run(150);
  // Every push after the first adds 1 along +z.
  const float singleSpeed = single->myBody->velocity().z;
  const float doubledSpeed = doubled->myBody->velocity().z;
  EXPECT_GE(singleSpeed, 8.0f);
  // The tolerance covers the first push, which may differ from the later ones, and pushes that
  // fall close to the end of the run. A single speed of 10 allows 18 to 22.
  EXPECT_NEAR(doubledSpeed, 2 * singleSpeed, 2.0f);

  // One call has to end both routines. The other bot is stopped by disabling the component, so
  // both ways of stopping are covered.
  doubled->SetBotInput(false);
  single->SetEnabled(false);
  Run(100);
  // Compared exactly: once the pushes stop, nothing else may change the speed.
  EXPECT_EQ(doubled->myBody->velocity().z, doubledSpeed);
  EXPECT_EQ(single->myBody->velocity().z, singleSpeed);
}
