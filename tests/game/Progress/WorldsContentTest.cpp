// The worlds of the game's level list, each built on its own: what a race needs of a world,
// what makes the three differ, and an opening flight that keeps its distance from obstacles.
#include "game/Core/GameState.h"
#include "game/Obstacles/BodyRotator.h"
#include "game/Obstacles/Bouncer.h"
#include "game/Obstacles/Bridge.h"
#include "game/Obstacles/ConveyorBelt.h"
#include "game/Obstacles/FakeTile.h"
#include "game/Obstacles/Fan.h"
#include "game/Obstacles/GateWarning.h"
#include "game/Obstacles/Mover.h"
#include "game/Obstacles/PendulumRotator.h"
#include "game/Obstacles/RotatingPlatform.h"
#include "game/Progress/LevelsSO.h"
#include "game/Progress/WorldLook.h"
#include "game/Race/Checkpoint.h"
#include "game/Race/FinishLine.h"

#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace roll;

namespace {

class WorldsContentTest : public ::testing::Test {
protected:
  WorldsContentTest() {
    ResetGameState();
    ContentLoader::Init(ROLL_CONTENT_DIR);
    levels = ContentLoader::Get().LoadAsset<LevelsSO>("assets/levels.json");
  }
  ~WorldsContentTest() override {
    ResetGameState();
    ContentLoader::Shutdown();
  }

  // Empties the world first, so one course exists at a time and pointers into the previous one
  // must not be used after this call. The index is not checked and has to be below
  // levels->levels.size().
  GameObject* Build(std::size_t i) {
    World::Get().Reset();
    return Instantiate(*levels->levels[i].WorldTemplate());
  }

  template <class T>
  static bool Has(GameObject* root) {
    return !root->GetComponentsInChildren<T>(true).empty();
  }

  LevelsSO* levels = nullptr;
};

// Distance from p to the segment a-b.
float ToSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  // t is how far along a-b the nearest point lies, 0 at a and 1 at b; clamping makes a point
  // beyond an end measure to that end. The floor of 1e-6 avoids 0 / 0 when a and b coincide,
  // giving t = 0. For p (0, 3, 5) and a segment from the origin to (0, 0, 10), t = 50 / 100 = 0.5,
  // the nearest point is (0, 0, 5) and the distance 3.
  const float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
  return Vector3::Distance(p, a + ab * t);
}

}  // namespace

TEST_F(WorldsContentTest, EveryWorldCarriesARaceOverItsOwnCourse) {
  ASSERT_GE(levels->levels.size(), 4u);
  std::set<std::string> roots;
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    SCOPED_TRACE("world " + std::to_string(i + 1));
    GameObject* world = Build(i);
    Transform* t = world->transform();
    roots.insert(world->name());

    Transform* spawns = t->Find("Spawn Points");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(spawns->childCount(), 9);
    EXPECT_GE(levels->Rewards().size(), static_cast<std::size_t>(spawns->childCount()));

    Transform* checkpoints = t->Find("Checkpoints");
    ASSERT_NE(checkpoints, nullptr);
    EXPECT_GE(checkpoints->childCount(), 5);
    float previous = -1e9f;
    for (int c = 0; c < checkpoints->childCount(); ++c) {
      auto* checkpoint = checkpoints->GetChild(c)->GetComponent<Checkpoint>();
      ASSERT_NE(checkpoint, nullptr);
      EXPECT_EQ(checkpoint->gameObject()->layer(), LayerMask::NameToLayer("Checkpoint"));
      ASSERT_TRUE(checkpoint->spawnLocation);
      EXPECT_GT(checkpoint->transform()->position().z, previous) << "checkpoints in track order";
      previous = checkpoint->transform()->position().z;
    }

    Transform* line = t->Find("Finish/Line");
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->GetComponent<FinishLine>(), nullptr);
    EXPECT_GT(line->position().z, previous);
    // The first three worlds are the short ones; the later ones are longer and have at least
    // seven checkpoints.
    EXPECT_GE(line->position().z, i < 3 ? 150.0f : 180.0f);
    EXPECT_LE(line->position().z, i < 3 ? 250.0f : 300.0f);
    if (i >= 3) {
      EXPECT_GE(checkpoints->childCount(), 7);
    }
    ASSERT_NE(t->Find("Final Line"), nullptr);
    ASSERT_NE(t->Find("Kill Floor"), nullptr);
    EXPECT_EQ(t->Find("Kill Floor")->gameObject()->layer(), LayerMask::NameToLayer("Kill"));

    const int kinds = Has<BodyRotator>(world) + Has<Mover>(world) + Has<PendulumRotator>(world) + Has<Bouncer>(world) +
                      Has<Bridge>(world) + Has<ConveyorBelt>(world) + Has<RotatingPlatform>(world) + Has<Fan>(world) +
                      Has<FakeTile>(world);
    // A later world is built round its shape (ramps, forks, bridges, gaps) and needs fewer.
    EXPECT_GE(kinds, i < 3 ? 5 : 3);
    int fakes = 0;
    for (auto* tile : world->GetComponentsInChildren<FakeTile>(true)) fakes += tile->isFake;
    EXPECT_GE(fakes, 2) << "tiles to fall through";
    for (auto* pendulum : world->GetComponentsInChildren<PendulumRotator>(true)) {
      EXPECT_GE(pendulum->startPosition, 0.0f) << "a pendulum starts inside its swing";
      EXPECT_LE(pendulum->startPosition, pendulum->rotateVector.z);
    }
  }
  EXPECT_EQ(roots.size(), levels->levels.size()) << "each world has a root name of its own";
}

TEST_F(WorldsContentTest, WorldsTuneTheSharedObstaclesThroughTheirPlacements) {
  // The same gate, pendulum and fan templates, each world with its own timings and strengths.
  std::set<float> gateSpeeds, pendulumSpeeds, fanSpeeds;
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    GameObject* world = Build(i);
    for (auto* m : world->GetComponentsInChildren<Mover>(true)) gateSpeeds.insert(m->moveSpeed);
    for (auto* p : world->GetComponentsInChildren<PendulumRotator>(true)) pendulumSpeeds.insert(p->rotateSpeed);
    for (auto* f : world->GetComponentsInChildren<Fan>(true)) fanSpeeds.insert(f->fanSpeed);
  }
  EXPECT_GE(gateSpeeds.size(), 2u);
  EXPECT_GE(pendulumSpeeds.size(), 3u);
  EXPECT_GE(fanSpeeds.size(), 3u);
}

// The first three worlds grow longer; the later ones grow harder by their shape instead.
TEST_F(WorldsContentTest, WorldsGrowLongerAndEachHasItsOwnSky) {
  float previousLength = 0;
  std::set<std::string> skies;
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    SCOPED_TRACE("world " + std::to_string(i + 1));
    GameObject* world = Build(i);
    const float length = world->transform()->Find("Finish/Line")->position().z;
    if (i < 3) {
      EXPECT_GT(length, previousLength);
    }
    previousLength = length;
    auto looks = world->GetComponentsInChildren<WorldLook>(true);
    ASSERT_EQ(looks.size(), 1u);
    const Color c = looks[0]->skyColor;
    skies.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  }
  EXPECT_EQ(skies.size(), levels->levels.size());
}

TEST_F(WorldsContentTest, OpeningFlightKeepsClearOfEveryObstacle) {
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    SCOPED_TRACE("world " + std::to_string(i + 1));
    GameObject* world = Build(i);
    Transform* path = nullptr;
    // The path is found by its tag, wherever it sits in the world. The search runs to the end, so
    // with several tagged objects the last one found is used.
    for (auto* tr : world->GetComponentsInChildren<Transform>(true))
      if (tr->gameObject()->CompareTag("AnimationPointsParent")) path = tr;
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->childCount(), 2);
    Transform* obstacles = world->transform()->Find("Track/Obstacles");
    ASSERT_NE(obstacles, nullptr);
    // Each leg is flown in a straight line; it keeps well away from every part of every
    // obstacle, so that none passes by the lens or fills the view.
    for (auto* part : obstacles->gameObject()->GetComponentsInChildren<Transform>(true)) {
      // Leg n runs from point n - 1 to point n, so five points make four legs. The check above for
      // two points ensures that there is at least one.
      for (int leg = 1; leg < path->childCount(); ++leg) {
        const float d =
            ToSegment(part->position(), path->GetChild(leg - 1)->position(), path->GetChild(leg)->position());
        // The distance is taken to a part's origin, not its surface, so the 12 units have to cover
        // the part's own extent as well.
        EXPECT_GT(d, 12.0f) << part->gameObject()->name() << " beside leg " << leg;
      }
    }
  }
}

TEST_F(WorldsContentTest, BeltsShowTheWayTheyCarryAndEveryGateDoorHasItsLamp) {
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    SCOPED_TRACE("world " + std::to_string(i + 1));
    GameObject* world = Build(i);
    // The surface's picture scrolls toward the surface's own -z: that must be the way of carrying.
    for (auto* belt : world->GetComponentsInChildren<ConveyorBelt>(true)) {
      SCOPED_TRACE(belt->gameObject()->name());
      ASSERT_TRUE(belt->meshRenderer);
      EXPECT_GT(belt->beltSpeed, 0);
      EXPECT_GT(belt->movingSpeed, 0);
      const Vector3 scroll = -belt->meshRenderer->transform()->forward();
      EXPECT_LT(Vector3::Angle(scroll, belt->transform()->forward()), 1.0f);
    }
    std::set<const Mover*> lit;
    for (auto* lamp : world->GetComponentsInChildren<GateWarning>(true)) lit.insert(lamp->mover.get());
    for (auto* door : world->GetComponentsInChildren<Mover>(true))
      EXPECT_EQ(lit.count(door), 1u) << door->gameObject()->name();
  }
}
