#include "OpeningScene.h"

#include "game/Progress/LevelsSO.h"
#include "game/Race/CameraStartAnimation.h"
#include "game/Race/LevelManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"

using namespace roll;

namespace {

/// A world that brings its own opening path: three points under the tagged parent, the first
/// at `origin` + (0, 10, -10).
class PathWorld final : public ObjectTemplate {
public:
  PathWorld(std::string name, Vector3 origin) : name_(std::move(name)), origin_(origin) {}

  GameObject* Build(Transform* parent) const override {
    auto* root = GameObject::Create(name_, parent);
    root->transform()->SetLocalPosition(origin_);
    auto* path = GameObject::Create("Path", root->transform());
    path->SetTag("AnimationPointsParent");
    for (int i = 0; i < 3; ++i) {
      auto* p = GameObject::Create("Point" + std::to_string(i), path->transform());
      // The points come out at (0, 10, -10), (0, 8, -5) and (0, 6, 0), which gives the flight two
      // legs and an end at (0, 6, 0) from the world's origin.
      p->transform()->SetLocalPosition({0, 10.0f - 2 * i, -10.0f + 5 * i});
    }
    return root;
  }

private:
  std::string name_;
  Vector3 origin_;
};

/// A race scene's opening with three worlds: the level manager, the flight and its camera.
class LevelManagerTest : public OpeningScene {
protected:
  LevelManagerTest() {
    for (int i = 0; i < 3; ++i)
      worlds.push_back(std::make_unique<PathWorld>("World" + std::to_string(i), Vector3(100.0f * i, 0, 0)));
    NewRun();
  }

  /// The level list as a fresh run loads it.
  void NewRun() {
    levels = std::make_unique<LevelsSO>();
    for (const auto& world : worlds) {
      Level level;
      level.levelWorldTemplate = world.get();
      levels->levels.push_back(level);
    }
  }

  void Build() {
    recorder = GameObject::Create("Recorder")->AddComponent<OpeningRecorder>();
    auto* cameraObject = GameObject::Create("FlightCamera");
    flight = cameraObject->AddComponent<CameraStartAnimation>();
    flight->cameraTransform = cameraObject->transform();
    auto* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    manager->levelSo = levels.get();
    manager->cameraStartAnimation = flight;
  }

  /// Root objects whose name starts with "World".
  static std::vector<std::string> PlacedWorlds() {
    std::vector<std::string> out;
    for (GameObject* go : World::Get().objects())
      if (!go->transform()->parent() && go->name().rfind("World", 0) == 0) out.push_back(go->name());
    return out;
  }

  std::vector<std::unique_ptr<PathWorld>> worlds;
  std::unique_ptr<LevelsSO> levels;
  CameraStartAnimation* flight = nullptr;
};

}  // namespace

TEST_F(LevelManagerTest, FirstFramePlacesTheStoredLevelsWorldAndFliesItsOwnPath) {
  struct Case {
    int stored;  // -1: no key yet
    int world;
  };
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 1}, {5, 2}, {9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.stored));
    Clean();
    store->DeleteAll();
    NewRun();
    if (c.stored >= 0) Prefs::SetInt("CurrentLevel", c.stored);
    levels->currentLevel = 7;  // what the store says wins
    Build();
    EXPECT_TRUE(PlacedWorlds().empty());  // nothing before the first frame

    loop.RunFrame();
    EXPECT_EQ(PlacedWorlds(), std::vector<std::string>{"World" + std::to_string(c.world)});
    EXPECT_EQ(levels->currentLevel, c.stored < 0 ? 0 : c.stored);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", -1), c.stored < 0 ? 0 : c.stored);
    const Vector3 origin(100.0f * c.world, 0, 0);
    EXPECT_LT(Vector3::Distance(flight->cameraTransform->position(), origin + Vector3(0, 10, -10)), 1e-4f);

    RunTo(4.5);
    EXPECT_EQ(recorder->Count("StartCountDown"), 1);
    EXPECT_NEAR(recorder->TimeOf("StartCountDown"), 4.5, 1e-4);  // 0.5 + 2 legs × 2 s
    EXPECT_LT(Vector3::Distance(flight->cameraTransform->position(), origin + Vector3(0, 6, 0)), 1e-4f);
  }
}

// The flight shows a world the first time it is raced in a run: raced again at the same level
// (a restart, a race after a loss) the race goes straight to the countdown; a new level flies.
TEST_F(LevelManagerTest, ALevelRacedAgainInTheRunGoesStraightToTheCountdown) {
  struct Race {
    const char* what;
    int stored;
    bool flies;
  };
  const Race races[] = {{"the first race", 1, true},
                        {"a restart", 1, false},
                        {"after a loss", 1, false},
                        {"after a win", 2, true},
                        {"a restart after it", 2, false}};
  for (const Race& r : races) {
    SCOPED_TRACE(r.what);
    Clean();
    Prefs::SetInt("CurrentLevel", r.stored);
    Build();
    loop.RunFrame();
    const Vector3 origin(100.0f * r.stored, 0, 0);
    if (r.flies) {
      EXPECT_LT(Vector3::Distance(flight->cameraTransform->position(), origin + Vector3(0, 10, -10)), 1e-4f);
      EXPECT_EQ(recorder->Count("StartCountDown"), 0);
      RunTo(Time::timeAsDouble() + 4.5);
      EXPECT_EQ(recorder->Count("StartCountDown"), 1);
    } else {
      EXPECT_EQ(recorder->Count("StartCountDown"), 1) << "at the first frame";
      EXPECT_LT(Vector3::Distance(flight->cameraTransform->position(), origin + Vector3(0, 6, 0)), 1e-4f);
      EXPECT_FALSE(flight->gameObject()->activeSelf());
    }
  }
}
