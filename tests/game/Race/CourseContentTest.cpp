// The worlds with height, sideways shifts and gaps, as the generator writes them: a bot rolled
// along each of their racing lines finds a floor under every one of its ground rays, but where
// the line crosses a gap on purpose (a point named "Gap ..." starts such a stretch), and the
// parts of each ferry keep time with each other.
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

/// The rays of one sensor group that find no ground, as "left", "front" or "right".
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
        if (from->gameObject()->name().rfind("Gap", 0) == 0) continue;
        const Vector3 a = from->position();
        const Vector3 b = line->GetChild(p + 1)->position();
        const float d = (b - a).magnitude();
        length += d;
        for (float t = 0; t < d; t += kStep) {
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
