// The worlds with height, sideways shifts and gaps, as the generator writes them: a bot rolled
// along each of their racing lines finds a floor under every one of its ground rays, but where
// the line crosses a gap on purpose (from a point named "Gap ..." or "Jump ..." to the next),
// a racer at the usual speed clears every jump, and the parts of each ferry keep time with each
// other.
#include "game/Core/GameState.h"
#include "game/Obstacles/Mover.h"
#include "game/Obstacles/RotatingPlatform.h"
#include "game/Progress/LevelsSO.h"
#include "game/Racers/BotMechanic.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace roll;

namespace {

// The worlds before this one are flat and straight and have no racing lines.
constexpr std::size_t kFirstCourse = 3;
constexpr float kStep = 0.25f;
constexpr float kBallRadius = 0.5f;
// How far ahead of the ball its front ground rays look, and a little more.
constexpr float kFrontReach = 1.25f;

class CourseContentTest : public ::testing::Test {
protected:
  CourseContentTest() {
    ResetGameState();
    ContentLoader::Init(ROLL_CONTENT_DIR);
  }
  ~CourseContentTest() override {
    ResetGameState();
    ContentLoader::Shutdown();
  }
};

/// A point from which the racing line crosses a gap, up to the next point: the edge of a gap
/// a ferry carries racers over, or the lip of a jump.
bool LeavesTheGround(const Transform* point) {
  const std::string& name = point->gameObject()->name();
  return name.rfind("Gap", 0) == 0 || name.rfind("Jump", 0) == 0;
}

/// The rays of one sensor group that find no ground.
int Misses(const BotMechanic& bot, const std::vector<Ref<Transform>>& group) {
  int misses = 0;
  for (const auto& sensor : group) {
    RaycastHit hit;
    if (!Physics::Raycast(sensor->position(), sensor->forward(), hit, bot.groundSensorDistance, bot.groundMask))
      ++misses;
  }
  return misses;
}

}  // namespace

TEST_F(CourseContentTest, EveryGroundRayAlongTheRacingLinesFindsAFloor) {
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  ASSERT_GT(levels->levels.size(), kFirstCourse);
  for (std::size_t n = kFirstCourse; n < levels->levels.size(); ++n) {
    SCOPED_TRACE("world " + std::to_string(n + 1));
    ResetGameState();
    Scene* scene = World::Get().CreateScene("test", "test.json", -1);
    World::Get().SetActiveScene(scene);
    GameObject* world = Instantiate(*levels->levels[n].WorldTemplate());
    GameObject* botObject = Instantiate(*ContentLoader::Get().LoadTemplate("templates/racers/bot.json"));
    auto* bot = botObject->GetComponent<BotMechanic>();
    ASSERT_NE(bot, nullptr);
    botObject->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Transform* lines = world->transform()->Find("Racing Lines");
    ASSERT_NE(lines, nullptr);
    ASSERT_GT(lines->childCount(), 0);

    for (int l = 0; l < lines->childCount(); ++l) {
      Transform* line = lines->GetChild(l);
      SCOPED_TRACE(line->gameObject()->name());
      ASSERT_GE(line->childCount(), 2);
      float length = 0;
      for (int p = 0; p + 1 < line->childCount(); ++p) {
        Transform* from = line->GetChild(p);
        if (LeavesTheGround(from)) continue;
        const Vector3 a = from->position();
        const Vector3 b = line->GetChild(p + 1)->position();
        const float d = (b - a).magnitude();
        length += d;
        // Before an edge the front rays reach over it.
        const float end = LeavesTheGround(line->GetChild(p + 1)) ? d - kFrontReach : d;
        for (float t = 0; t < end; t += kStep) {
          botObject->transform()->SetPosition(Vector3::Lerp(a, b, t / d) + Vector3(0, kBallRadius, 0));
          Physics::SyncTransforms();
          const int left = Misses(*bot, bot->leftGroundSensors);
          const int front = Misses(*bot, bot->frontGroundSensors);
          const int right = Misses(*bot, bot->rightGroundSensors);
          const Vector3 at = botObject->transform()->position();
          ASSERT_EQ(left + front + right, 0)
              << "at (" << at.x << ", " << at.y << ", " << at.z << "): " << left << " left, " << front << " front and "
              << right << " right rays find no floor";
        }
      }
      EXPECT_GT(length, 20.0f);
    }
  }
}

// A ferry's platform, the walls on it and the barrier before it move on one timetable: with
// another period they drift apart, and the barrier would open while the platform is away.
TEST_F(CourseContentTest, EveryFerryKeepsOneTimetable) {
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  auto period = [](const Mover& m) {
    return 2 * std::fabs(m.moveVector.y) / m.moveSpeed + m.openGateWaitTime + m.closeGateWaitTime;
  };
  int ferries = 0;
  for (std::size_t n = kFirstCourse; n < levels->levels.size(); ++n) {
    SCOPED_TRACE("world " + std::to_string(n + 1));
    ResetGameState();
    World::Get().SetActiveScene(World::Get().CreateScene("test", "test.json", -1));
    GameObject* world = Instantiate(*levels->levels[n].WorldTemplate());
    for (const RotatingPlatform* platform : world->GetComponentsInChildren<RotatingPlatform>(true)) {
      const Mover* ferry = platform->GetComponent<Mover>();
      if (!ferry) continue;  // a turntable
      SCOPED_TRACE(platform->gameObject()->name());
      ++ferries;
      std::vector<const Mover*> movers;
      for (const Mover* m : platform->gameObject()->GetComponentsInChildren<Mover>(true)) movers.push_back(m);
      Transform* barrier = platform->transform()->parent()->Find(platform->gameObject()->name() + " Barrier");
      ASSERT_NE(barrier, nullptr);
      movers.push_back(barrier->GetComponent<Mover>());
      ASSERT_EQ(movers.size(), 4u) << "the platform, its front and back walls and the barrier";
      for (const Mover* m : movers) {
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(period(*m), period(*ferry), 1e-3f) << m->gameObject()->name();
      }
    }
  }
  EXPECT_GT(ferries, 0);
}

// A ball coming off each jump's lip at a bot's usual speed there clears the pit and lands on
// the far side; a slow one falls in: the jump is a gap, not a step.
TEST_F(CourseContentTest, ARacerAtTheUsualSpeedClearsEveryJumpAndASlowOneFallsIn) {
  struct Case {
    const char* name;
    float speed;
    bool lands;
  };
  // A bot comes up a jump's ramp at 4 to 6 units a second (its top speed less the climb).
  const Case cases[] = {{"at the usual speed", 4.5f, true}, {"rolling slowly", 2.0f, false}};
  auto* levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  int jumps = 0;
  for (std::size_t n = kFirstCourse; n < levels->levels.size(); ++n) {
    for (const Case& c : cases) {
      SCOPED_TRACE("world " + std::to_string(n + 1) + ", " + c.name);
      ResetGameState();
      World::Get().SetActiveScene(World::Get().CreateScene("test", "test.json", -1));
      GameObject* world = Instantiate(*levels->levels[n].WorldTemplate());
      Transform* line = world->transform()->Find("Racing Lines/Main");
      ASSERT_NE(line, nullptr);
      for (int p = 1; p + 1 < line->childCount(); ++p) {
        Transform* lip = line->GetChild(p);
        if (lip->gameObject()->name().rfind("Jump", 0) != 0) continue;
        SCOPED_TRACE(lip->gameObject()->name());
        jumps += c.lands;
        const Vector3 foot = line->GetChild(p - 1)->position();
        const Vector3 landing = line->GetChild(p + 1)->position();
        const Vector3 up = (lip->position() - foot).normalized();
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(lip->position() - up * 1.0f + Vector3(0, kBallRadius / up.z, 0));
        auto* body = ball->AddComponent<Rigidbody>();
        // As the racers' bodies are.
        body->SetDrag(0.6f);
        body->SetMaxAngularVelocity(40);
        ball->AddComponent<SphereCollider>();
        Physics::SyncTransforms();
        // Rolling, not sliding: a sliding ball would lose a third of its speed to its spin.
        body->SetVelocity(up * c.speed);
        body->SetAngularVelocity(Vector3(c.speed / kBallRadius, 0, 0));
        // The point after the lip lies a metre onto the landing.
        const float edge = landing.z - 1.0f;
        for (int step = 0; step < 120; ++step) {
          Physics::Simulate(1.0f / 60);
          if (ball->transform()->position().y < landing.y - 1.0f) break;
        }
        const Vector3 at = ball->transform()->position();
        EXPECT_EQ(at.z > edge && at.y > landing.y, c.lands) << "the ball is at z " << at.z << ", y " << at.y;
        Object::DestroyImmediate(ball);
      }
    }
  }
  EXPECT_GT(jumps, 0);
}
